#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "batch/batch_index.hpp"
#include "batch/batch_index_page.hpp"
#include "tools/subcommand.hpp"

namespace {

struct IndexOptions {
  std::string pairs = ".";
  std::string output;
};

SubcommandAction AddIndexOptions(CLI::App& command) {
  auto o = std::make_shared<IndexOptions>();
  // The folder of the pairs, not of one pair: a batch holds its lock while
  // it writes the index, and each pair's own files are not read here.
  command
      .add_option("-C,--directory", o->pairs,
                  "The folder of the pairs, with summary.csv (default: the current directory)")
      ->type_name("PAIRS");
  AddOutputOption(command, o->output);
  return [o] {
    WriteResult(o->output, BatchIndexHtml(ReadBatchIndex(o->pairs)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kIndexCommand{
    "index", "Write the index page of a batch of pairs from its summary.csv, linking their pages",
    AddIndexOptions};
