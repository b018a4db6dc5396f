#pragma once

#include <string>
#include <vector>

// The command line of orbit-tools: `orbit-tools SUBCOMMAND [OPTIONS]`.
//   arguments  the arguments after the program's name
//   version    the text --version prints ("orbit-tools 1.0.0")
// Returns the exit status: the subcommand's own (0, or 1 when it warns),
// 0 after --help (of the program or of a subcommand) or --version, which
// print to standard output. Every other way it ends goes through the run's
// one error path: a command line it cannot take (no subcommand, an unknown
// one, an unknown option, a missing or surplus value) stops with the usage
// error (64) and one line on standard error; the subcommand's own errors
// with theirs.
int RunToolsCommandLine(const std::vector<std::string>& arguments, const std::string& version);
