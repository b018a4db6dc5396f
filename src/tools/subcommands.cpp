#include "tools/subcommands.hpp"

// Each subcommand is defined in its own file, src/tools/<name>_command.cpp.
extern const Subcommand kCheckCommand;
extern const Subcommand kPlotCommand;
extern const Subcommand kResidualsCommand;
extern const Subcommand kPageCommand;
extern const Subcommand kErrorsCommand;
extern const Subcommand kPosteriorCommand;
extern const Subcommand kEphemerisCommand;
extern const Subcommand kCatalogueCommand;
extern const Subcommand kSummaryCommand;
extern const Subcommand kImportCommand;
extern const Subcommand kIndexCommand;
extern const Subcommand kUpdateCommand;
extern const Subcommand kCombineCommand;

const std::vector<const Subcommand*>& Subcommands() {
  // In the order the help lists them; a new subcommand is one line here.
  static const std::vector<const Subcommand*> all = {
      &kCheckCommand,
      &kPlotCommand,
      &kResidualsCommand,
      &kPageCommand,
      &kErrorsCommand,
      &kUpdateCommand,
      &kCombineCommand,
      &kPosteriorCommand,
      &kEphemerisCommand,
      &kCatalogueCommand,
      &kSummaryCommand,
      &kImportCommand,
      &kIndexCommand,
  };
  return all;
}
