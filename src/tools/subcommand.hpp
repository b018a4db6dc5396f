#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "pair/pair_folder.hpp"

// A subcommand of orbit-tools. Its file adds the subcommand's options to the
// command line and returns the action that runs it once the whole command
// line is parsed; the action calls the analysis with the parsed options,
// hands the result to an output module, and returns the exit status.
using SubcommandAction = std::function<int()>;

struct Subcommand {
  const char* name;     // the verb: "check"
  const char* summary;  // one line for the list of subcommands
  // Adds the options to `command` (already named and described).
  SubcommandAction (*addOptions)(CLI::App& command);
};

// Exit status of a subcommand that ran and found something to warn about.
inline constexpr int kStatusWarnings = 1;

// The option every subcommand that works on a pair's folder takes, spelled
// the same everywhere: -C DIR (--directory DIR), default the current
// directory. (Defined with the command line.)
void AddFolderOption(CLI::App& command, PairFolder& folder);

// The option of every subcommand that writes a result: -o FILE
// (--output FILE), standard output by default. (Defined with the command
// line.)
void AddOutputOption(CLI::App& command, std::string& path);

// Writes a subcommand's result where its -o option says: to standard
// output when `path` is empty or "-", otherwise whole or not at all to the file
// (WriteResultFile).
void WriteResult(const std::string& path, std::string_view result);
