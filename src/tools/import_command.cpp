#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "imports/measure_table.hpp"
#include "pair/pair_folder.hpp"
#include "text/output_text.hpp"
#include "text/utf8_text.hpp"
#include "imports/wds_measures_file.hpp"
#include "imports/import_report.hpp"
#include "imports/imported_pair.hpp"
#include "platform/byte_file.hpp"
#include "platform/standard_streams.hpp"
#include "tools/subcommand.hpp"

namespace {

struct ImportOptions {
  std::string file;
  std::string directory;
  bool force = false;
  bool widePair = false;
  std::optional<std::string> name;
  // wds
  std::string components;
  std::vector<std::string> techniques;
  std::vector<std::string> excludedTechniques;
  std::vector<std::string> excludedFlags;
  // table
  std::vector<std::string> columns;
};

// The options both sources take.
void AddCommonOptions(CLI::App& source, ImportOptions& o) {
  source.add_option("FILE", o.file, "The file of measures")->required();
  source.add_option("-o,--output", o.directory, "The pair's folder (made when missing)")
      ->required()
      ->type_name("DIR");
  source.add_flag("--force", o.force, "Replace an existing input.txt and pair.txt");
  source.add_option("--name", o.name, "The pair's name in pair.txt (default: from the file)")
      ->type_name("TEXT")
      ->check(
          [](const std::string& name) -> std::string {
            for (char c : name)
              if (static_cast<unsigned char>(c) < 32 || c == 127)
                return "a name holds no control character";
            if (!IsUtf8(name)) return "a name is UTF-8 text";
            if (OutputText(name) != name)
              return "a name holds no control character (U+0080 ... U+009F) and neither U+FFFE "
                     "nor U+FFFF";
            if (CharacterCount(name) > kLongestName)
              return "a name is at most " + std::to_string(kLongestName) + " characters, not " +
                     std::to_string(CharacterCount(name));
            return "";
          },
          "TEXT");
  source.add_flag("--wide-pair", o.widePair,
                  "The pair is wider than 20 arcsec (else such separations are taken for "
                  "milliarcseconds and stop the import)");
}

int Import(const ImportOptions& o, const MeasureImport& measures, const std::string& pairInfo,
           const std::vector<std::string>& notes) {
  WriteImportedPair(o.directory, ObservationFileText(measures.used), pairInfo, o.force);
  const PairFolder folder{o.directory};
  WriteToStandardError(ImportReport(measures, notes, folder.PathOf(kObservationFileName),
                                    folder.PathOf(kPairInfoFileName)));
  return 0;
}

std::string Joined(const std::vector<std::string>& flags) {
  std::string joined;
  for (const std::string& flag : flags) joined += flag;
  return joined;
}

SubcommandAction AddImportOptions(CLI::App& command) {
  auto o = std::make_shared<ImportOptions>();
  command.require_subcommand(1);

  CLI::App* wds = command.add_subcommand(
      "wds", "A measures file of the double-star data service, read by its fixed columns");
  AddCommonOptions(*wds, *o);
  wds->add_option("--components", o->components,
                  "The pair's components (e.g. AB), when the file holds several pairs")
      ->type_name("TEXT");
  wds->add_option("--techniques", o->techniques,
                  "Keep only measures of these technique codes (S,Su,Hg; M* for every code "
                  "beginning with M)")
      ->delimiter(',')
      ->type_name("LIST");
  wds->add_option("--exclude-techniques", o->excludedTechniques,
                  "Drop measures of these technique codes (same notation)")
      ->delimiter(',')
      ->type_name("LIST");
  wds->add_option("--exclude-flags", o->excludedFlags,
                  "Drop measures that carry any of these flags (e.g. q or q,:)")
      ->delimiter(',')
      ->type_name("LIST")
      ->check([](const std::string& flag) -> std::string {
        return flag.size() == 1 ? "" : "a flag is one character: " + flag;
      });

  CLI::App* table =
      command.add_subcommand("table", "A table of measures (CSV, or columns separated by blanks)");
  AddCommonOptions(*table, *o);
  table
      ->add_option("--columns", o->columns,
                   "What the columns hold, in order: epoch, theta, rho, - for one not read "
                   "(default: the header line)")
      ->delimiter(',')
      ->type_name("LIST")
      ->check([](const std::string& name) -> std::string {
        return TableColumnOfName(name) ? "" : "not a column name (epoch, theta, rho, -): " + name;
      });

  return [o, wds] {
    const std::string bytes = ReadAllBytes(o->file);
    if (wds->parsed()) {
      const WdsImport import =
          ImportWdsMeasures(ParseWdsMeasuresFile(o->file, bytes),
                            {o->components, o->techniques, o->excludedTechniques,
                             Joined(o->excludedFlags), o->widePair});
      return Import(*o, import.measures,
                    PairInfoText(PairInfoOfWdsImport(import, SourceName(o->file), o->name)),
                    WdsImportNotes(import));
    }
    std::optional<std::vector<TableColumn>> columns;
    if (!o->columns.empty()) {
      columns.emplace();
      for (const std::string& name : o->columns) columns->push_back(*TableColumnOfName(name));
    }
    const MeasureImport measures = ParseMeasureTable(o->file, bytes, columns, o->widePair);
    ImportedPairInfo info;
    info.name = o->name;
    info.source = SourceName(o->file);
    return Import(*o, measures, PairInfoText(info), {});
  };
}

}  // namespace

extern const Subcommand kImportCommand{
    "import", "Make a pair's folder (input.txt, pair.txt) from a file of measures",
    AddImportOptions};
