/*
 * Binds -C to the caller's folder by reference, so it must outlive parsing.
 */
#include "tools/subcommand.hpp"

void AddFolderOption(CLI::App& command, PairFolder& folder) {
  command
      .add_option("-C,--directory", folder.directory,
                  "The pair's folder (default: the current directory)")
      ->type_name("DIR");
}
