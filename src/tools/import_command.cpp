/*
 * Makes a pair's folder from a file of measures in one of three formats, each a subcommand of its
 * own: wds, table and inp. AddImportOptions binds all three to one ImportOptions, and its action
 * reads the file and follows the source that was parsed. The wds and table sources both produce a
 * MeasureImport, get their weight codes and end in Import, which writes the files and the report.
 * The inp source brings its own weight tables and perhaps velocities, so it writes its folder
 * directly.
 */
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
#include "imports/inp_import.hpp"
#include "imports/measure_sigma.hpp"
#include "imports/technique_sigma.hpp"
#include "imports/weight_codes.hpp"
#include "platform/directories.hpp"
#include "platform/run_error.hpp"
#include "platform/byte_file.hpp"
#include "platform/standard_streams.hpp"
#include "tools/subcommand.hpp"

namespace {

// One struct serves the three sources, and a run fills just the fields of the source it names. The
// optional fields tell an option not given from one given, so that the reader of the file can
// apply its own default.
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
  bool noWeights = false;
  std::string sigmaTable;
  // table
  std::vector<std::string> columns;
  std::optional<std::string> sigmaColumn;
  std::optional<std::string> referenceColumn;
  std::optional<std::string> rhoUnit;
};

// The options both sources take.
void AddCommonOptions(CLI::App& source, ImportOptions& o) {
  // Called once for each source, with the same fields behind it: whichever source is parsed, the
  // action finds its file and folder here.
  source.add_option("FILE", o.file, "The file of measures")->required();
  source.add_option("-o,--output", o.directory, "The pair's folder (made when missing)")
      ->required()
      ->type_name("DIR");
  source.add_flag("--force", o.force, "Replace an existing input.txt and pair.txt");
  source.add_option("--name", o.name, "The pair's name in pair.txt (default: from the file)")
      ->type_name("TEXT")
      ->check(
          [](const std::string& name) -> std::string {
            // The cast matters where char is signed: the bytes of "é" in UTF-8, 0xC3 and 0xA9,
            // would be negative there, hence below 32, and be refused as control characters.
            for (char c : name)
              if (static_cast<unsigned char>(c) < 32 || c == 127)
                return "a name holds no control character";
            // Comes before the next two tests, which treat the bytes as characters.
            if (!IsUtf8(name)) return "a name is UTF-8 text";
            // OutputText alters a text that holds characters it does not let through, so any
            // difference means that the name has one.
            if (OutputText(name) != name)
              return "a name holds no control character (U+0080 ... U+009F) and neither U+FFFE "
                     "nor U+FFFF";
            // The limit counts characters, not bytes: "é" is one, although it takes two bytes.
            if (CharacterCount(name) > kLongestName)
              return "a name is at most " + std::to_string(kLongestName) + " characters, not " +
                     std::to_string(CharacterCount(name));
            return "";
          },
          "");
  source.add_flag("--no-weights", o.noWeights,
                  "Write no reference codes and no weight tables: every measure weighs the same");
  source.add_flag("--wide-pair", o.widePair,
                  "The pair is wider than 20 arcsec (else such separations are taken for "
                  "milliarcseconds and stop the import)");
}

// The common end of wds and table. notes is taken by value because the notes on the weights are
// appended to it; techniques is null for a table, which has no technique sigmas.
int Import(const ImportOptions& o, const MeasureImport& measures, const std::string& pairInfo,
           std::vector<std::string> notes, const std::optional<ImportWeightTables>& tables,
           const TechniqueSigmaTable* techniques) {
  // Stays empty without weight tables, and the report below uses that to tell the two cases apart.
  std::vector<ImportedFile> files;
  if (tables) {
    files = {{kClassTableName, tables->classTable}, {kReferenceTableName, tables->referenceTable}};
    const std::vector<std::string> weightNotes = WeightNotes(*tables, techniques);
    notes.insert(notes.end(), weightNotes.begin(), weightNotes.end());
  }
  // The writing comes before the report, which speaks of the files as written.
  WriteImportedPair(o.directory, ObservationFileText(measures.used, SourceName(o.file)), pairInfo,
                    o.force, files);
  const PairFolder folder{o.directory};
  std::string report = ImportReport(measures, notes, folder.PathOf(kObservationFileName),
                                    folder.PathOf(kPairInfoFileName));
  // Without new tables a class table may already lie in the folder. It is left untouched but still
  // affects later runs, so the report has to mention it.
  if (!files.empty())
    report += "\nwrote " + folder.PathOf(kClassTableName) + " and " +
              folder.PathOf(kReferenceTableName) + " (the weights of " +
              std::to_string(tables->groups.size()) + " codes)";
  else if (NameExists(o.directory + "/" + kClassTableName))
    report += "\nnote: " + folder.PathOf(kClassTableName) +
              " stays as it was and weights the measures a run reads";
  // The report goes to standard error, as the result of the command is the folder.
  WriteToStandardError(report);
  return 0;
}

// The codes of a table's measures, and the weight tables when it has a
// column of sigmas (class 1, for measures without a sigma or a code, is
// the loosest sigma stated).
std::optional<ImportWeightTables> TableWeights(MeasureImport& measures) {
  // Looks for the largest sigma and for references in one pass. Sigmas of 0.01, 0.05 and none give
  // 0.05; an unset value means that no measure states one.
  std::optional<Extended> loosest;
  bool references = false;
  for (const ImportedMeasure& m : measures.used) {
    if (m.sigma && (!loosest || *m.sigma > *loosest)) loosest = m.sigma;
    references = references || !m.reference.empty();
  }
  // Differs from loosest being set: sigmaSource can tell of a source of sigmas even if no measure
  // has a number.
  bool sigmas = false;
  for (const ImportedMeasure& m : measures.used)
    sigmas = sigmas || m.sigmaSource != SigmaSource::kNone;
  // Without a stated sigma there is no value to give to class 1, so the import stops.
  if (sigmas && !loosest)
    StopRun(RunErrorCode::kDataError,
            measures.source + ": its column of sigmas states none (import with --no-weights)");
  // Neither sigmas nor references: no codes are assigned and no tables result.
  if (!sigmas && !references) return std::nullopt;
  // The call also puts the codes into measures.used, which is why it runs even if the tables are
  // then dropped. The "1" fills class 1 just in that case, so it never reaches a file.
  ImportWeightTables tables =
      AssignWeightCodes(measures.used, {loosest ? SigmaText(*loosest) : std::string("1")});
  if (!sigmas) return std::nullopt;  // codes, but no sigmas to weight them by
  return tables;
}

// {"q", ":"} becomes "q:". Since each flag was checked to be one character, the joined text can be
// read as a set of flags.
std::string Joined(const std::vector<std::string>& flags) {
  std::string joined;
  for (const std::string& flag : flags) joined += flag;
  return joined;
}

SubcommandAction AddImportOptions(CLI::App& command) {
  // The fields are bound by reference and used after this function returns; the pointer in the
  // action keeps them alive.
  auto o = std::make_shared<ImportOptions>();
  // Exactly one source must be named, so the action can treat table as what remains when neither
  // inp nor wds was parsed.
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
  // The comma is always a separator here: "q,:" arrives at the check as "q" and ":", one at a
  // time.
  wds->add_option("--exclude-flags", o->excludedFlags,
                  "Drop measures that carry any of these flags (e.g. q or q,:)")
      ->delimiter(',')
      ->type_name("LIST")
      ->check([](const std::string& flag) -> std::string {
        return flag.size() == 1 ? "" : "a flag is one character: " + flag;
      });
  wds->add_option("--sigma-table", o->sigmaTable,
                  "The typical sigma of each technique, for measures whose line states no error "
                  "(lines \"PATTERN SIGMA\", e.g. \"S* 0.005\"; default: docs/weights.md)")
      ->type_name("FILE");

  CLI::App* table =
      command.add_subcommand("table", "A table of measures (CSV, or columns separated by blanks)");
  AddCommonOptions(*table, *o);
  // Each name is checked through TableColumnOfName during parsing, and the action relies on that
  // when it dereferences the result of the same call.
  table
      ->add_option("--columns", o->columns,
                   "What the columns hold, in order: epoch, theta, rho, - for one not read "
                   "(default: the header line)")
      ->delimiter(',')
      ->type_name("LIST")
      ->check([](const std::string& name) -> std::string {
        return TableColumnOfName(name) ? ""
                                       : "not a column name (epoch, theta, rho, sigma, "
                                         "reference, -): " +
                                             name;
      });
  table
      ->add_option("--sigma-column", o->sigmaColumn,
                   "The header's name of the column of sigmas (default: a column named sigma, "
                   "error or err), in the unit of rho")
      ->type_name("NAME");
  table
      ->add_option("--reference-column", o->referenceColumn,
                   "The header's name of the column of references (default: a column named "
                   "reference or ref)")
      ->type_name("NAME");
  table->add_option("--rho-unit", o->rhoUnit, "The unit of rho (and sigma): arcsec or mas")
      ->check(CLI::IsMember({"arcsec", "mas"}))
      ->type_name("UNIT");

  CLI::App* inp = command.add_subcommand(
      "inp", "An .inp file of positions and velocities for a combined orbit (input.txt with "
             "reference codes, vesa3.res, ref10.res, rv.txt, pair.txt with start elements)");
  AddCommonOptions(*inp, *o);

  // wds and inp are owned by the command, so it must still exist when the action asks them which
  // one was parsed.
  return [o, wds, inp] {
    // The whole file is read once, before the branches, as each source parses the same bytes.
    const std::string bytes = ReadAllBytes(o->file);
    if (inp->parsed()) {
      const InpFile file = ParseInpFile(o->file, bytes);
      InpImport import = ImportInp(file, SourceName(o->file));
      // Has to precede PairInfoText, which turns the pair into the text that is written.
      if (o->name) import.pair.name = o->name;
      std::vector<ImportedFile> others = {{kClassTableName, import.classTable},
                                          {kReferenceTableName, import.referenceTable}};
      // An .inp file without velocities gives a folder without a velocity file, not an empty one.
      if (!import.velocities.empty()) others.push_back({kVelocityFileName, import.velocities});
      WriteImportedPair(o->directory, import.observations, PairInfoText(import.pair), o->force,
                        others);
      WriteToStandardError(InpImportReport(file, import, o->directory));
      return 0;
    }
    if (wds->parsed()) {
      // Declared outside the if because sigmas may point into it until Import returns.
      std::optional<TechniqueSigmaTable> own;
      if (!o->sigmaTable.empty())
        own = ParseTechniqueSigmaTable(o->sigmaTable, ReadAllBytes(o->sigmaTable));
      // A null pointer stands for --no-weights. Otherwise the table of --sigma-table is used if
      // there is one, else the default.
      const TechniqueSigmaTable* sigmas =
          o->noWeights ? nullptr : own ? &*own : &DefaultTechniqueSigmas();
      WdsImport import =
          ImportWdsMeasures(ParseWdsMeasuresFile(o->file, bytes),
                            {o->components, o->techniques, o->excludedTechniques,
                             Joined(o->excludedFlags), o->widePair, sigmas});
      std::optional<ImportWeightTables> tables;
      // Runs before Import so that the measures already carry their codes when the observation
      // file is written. Without sigmas the tables stay unset and no weight files are made.
      if (sigmas) tables = AssignWeightCodes(import.measures.used, ClassesOfTechniques(*sigmas));
      return Import(*o, import.measures,
                    PairInfoText(PairInfoOfWdsImport(import, SourceName(o->file), o->name)),
                    WdsImportNotes(import), tables, sigmas);
    }
    MeasureTableOptions options;
    // Without --columns the list stays unset, which is different from an empty list and leaves the
    // columns to the header line.
    if (!o->columns.empty()) {
      options.columns.emplace();
      for (const std::string& name : o->columns)
        options.columns->push_back(*TableColumnOfName(name));
    }
    options.sigmaColumn = o->sigmaColumn;
    options.referenceColumn = o->referenceColumn;
    // Left unset when not given, so the parser of the table can tell "arcsec" said outright from
    // no unit at all.
    if (o->rhoUnit)
      options.rhoUnit =
          *o->rhoUnit == "mas" ? SeparationUnit::kMilliarcsec : SeparationUnit::kArcsec;
    options.widePair = o->widePair;
    MeasureImport measures = ParseMeasureTable(o->file, bytes, options);
    std::optional<ImportWeightTables> tables;
    if (!o->noWeights) {
      tables = TableWeights(measures);
    } else {
      // Codes the table's parser may have set are cleared, so that the observation file carries
      // none with --no-weights.
      for (ImportedMeasure& m : measures.used) m.code.clear();
    }
    ImportedPairInfo info;
    info.name = o->name;
    info.source = SourceName(o->file);
    // A table has no notes of its own and no technique sigmas, hence the empty list and the null
    // pointer.
    return Import(*o, measures, PairInfoText(info), {}, tables, nullptr);
  };
}

}  // namespace

// extern gives the const object external linkage, so that other source files can refer to it.
extern const Subcommand kImportCommand{
    "import", "Make a pair's folder (input.txt, pair.txt) from a file of measures",
    AddImportOptions};
