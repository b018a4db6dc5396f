#pragma once

#include <optional>

// The command line of orbit. The program takes no arguments: it always works
// on input.txt and output.txt of the current directory. Arguments are only
// ever a question to the program, never a change of what a run does:
//   -h, --help   the usage on standard output; status 0
//   --version    "orbit <version>" on standard output; status 0
//   anything else (a file name, say, which a run would not read) the usage
//                on standard error; status 64 (EX_USAGE)
// In every such case nothing is read, created or rewritten.
//   argc, argv  as main receives them
// Returns the exit status when the arguments were such a question, nothing
// when there are no arguments and the run should start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);

// The usage text, without a final line end.
const char* UsageText();
