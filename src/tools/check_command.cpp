/*
 * Provides the subcommand that checks a pair's input under a shared lock, writes the listing to
 * standard output and reports warnings through the exit status.
 */
#include <memory>

#include <CLI/CLI.hpp>

#include "check/input_check.hpp"
#include "check/check_listing.hpp"
#include "platform/directory_lock.hpp"
#include "platform/standard_streams.hpp"
#include "tools/subcommand.hpp"

namespace {

SubcommandAction AddCheckOptions(CLI::App& command) {
  // Parsing fills the folder after this function has returned, so the option's reference and the
  // action need an object that outlives it.
  auto folder = std::make_shared<PairFolder>();
  AddFolderOption(command, *folder);
  return [folder] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(folder->directory, LockMode::kShared);
    const InputCheck check = CheckPairInput(*folder);
    WriteStandardOutput(CheckListing(check));
    return check.warnings > 0 ? kStatusWarnings : 0;
  };
}

}  // namespace

extern const Subcommand kCheckCommand{
    "check", "Check input.txt and the weight tables before a run, changing nothing",
    AddCheckOptions};
