#pragma once

#include <optional>
#include <string>
#include <vector>

// What a finished child process left.
struct ProgramResult {
  int exitStatus = -1;   // exit status, or -1 when killed by a signal
  int signal = 0;        // the signal that ended it, or 0
  std::string out;       // standard output
  std::string err;       // standard error
};

// Runs a program in `directory` with `input` as its standard input (a pipe
// that is closed after the bytes; no input means /dev/null). Standard output
// and standard error are collected. The child is killed after
// `timeoutSeconds`. `environment` holds "NAME=value" entries set for the
// child on top of this process's environment ("NAME" alone unsets NAME).
ProgramResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory,
                         const std::optional<std::string>& input = std::nullopt,
                         int timeoutSeconds = 300,
                         const std::vector<std::string>& environment = {});

// The orbit program of this build, run the same way.
ProgramResult RunOrbit(const std::string& directory,
                       const std::optional<std::string>& input = std::nullopt,
                       int timeoutSeconds = 300,
                       const std::vector<std::string>& environment = {});
