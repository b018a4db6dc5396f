// orbit-tools summary, run as a batch runs it: a header once, a line per
// pair, whatever became of the pair's run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/csv_table.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"

namespace {

// Reads the expected columns from the code block of the documentation that follows this sentence,
// parsed as one CSV record. The tests therefore compare the program with its documentation, and
// rewording that sentence there means changing it here.
std::vector<std::string> DocumentedColumns() {
  const std::vector<std::string> block =
      DocCodeBlockAfter("The columns of `--format csv`, in this order");
  // EXPECT and not ASSERT, because ASSERT needs a function returning void. The empty list returned
  // below then avoids indexing a block that is not there.
  EXPECT_EQ(block.size(), 1u);
  return block.empty() ? std::vector<std::string>{} : ParseCsv(block[0] + "\n").at(0);
}

// Joins the header and three separately printed lines into one text and parses it as a single CSV
// table. Record 0 is the header, 1 the complete pair, 2 the pair whose run failed and 3 the pair
// with unreadable input.
TEST(SummaryCommand, AHeaderOnceAndALinePerPairWithTheDocumentedColumns) {
  const std::vector<std::string> columns = DocumentedColumns();
  ASSERT_EQ(columns.size(), 29u);
  // The header alone reads no folder.
  const ProgramResult header = RunOrbitTools({"summary", "--format", "csv", "--header"}, "/");
  ASSERT_EQ(header.exitStatus, 0) << header.err;
  EXPECT_EQ(ParseCsv(header.out), std::vector<std::vector<std::string>>{columns});

  TempDir complete;
  CopyExampleFolder("gj765.2", complete.path(), true);
  // The same copy as the complete pair, so that only the --run-status and --run-message given
  // below can make its line differ.
  TempDir failed;
  CopyExampleFolder("gj765.2", failed.path(), true);
  TempDir broken;
  // The epoch 19x8.5 of the second line is no number, which leads to the runtime error 106
  // expected in the message of record 3.
  WriteFileBytes(broken.File("input.txt"), "1993.351 151.7 0.035\n19x8.5 264.7 0.052\n");

  std::string csv = header.out;
  // Every pair must give exit status 0 and exactly one line, even the failed and the unreadable
  // one; otherwise the joined table would lack a row.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-C", complete.path(), "--run-status", "0", "--run-seconds", "1.25"},
           {"-C", failed.path(), "--run-status", "124", "--run-message", "timed out, \"kill\""},
           {"-C", broken.path()}}) {
    std::vector<std::string> command = {"summary", "--format", "csv", "--no-header"};
    command.insert(command.end(), args.begin(), args.end());
    const ProgramResult r = RunOrbitTools(command, ".");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(LinesOf(r.out).size(), 1u) << r.out;
    csv += r.out;
  }
  const auto records = ParseCsv(csv);
  ASSERT_EQ(records.size(), 4u);
  // Looks a field up by its column name, so the checks don't depend on positions. An unknown name
  // has to be reported as a failure, because the empty string returned for it would satisfy the
  // checks that expect an empty field.
  auto field = [&](std::size_t record, const std::string& column) {
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k] == column) return records[record].at(k);
    ADD_FAILURE() << "no column " << column;
    return std::string();
  };
  for (const auto& record : records) EXPECT_EQ(record.size(), columns.size());
  EXPECT_EQ(field(1, "state"), "complete");
  EXPECT_EQ(field(1, "run_status"), "0");
  EXPECT_EQ(field(1, "run_seconds"), "1.25");
  EXPECT_EQ(field(1, "P"), "11.967614209879263");
  EXPECT_EQ(field(1, "node"), "112.935417565639");
  EXPECT_EQ(field(1, "n_used"), "16");
  EXPECT_EQ(field(1, "n_excluded"), "1");
  EXPECT_EQ(field(1, "rms"), "0.001690091773003");
  // The errors as orbit-tools errors gives them.
  const ProgramResult errors =
      RunOrbitTools({"errors", "-C", complete.path(), "--json"}, ".");
  ASSERT_EQ(errors.exitStatus, 0) << errors.err;
  const nlohmann::json e = nlohmann::json::parse(errors.out);
  for (const char* element : {"P", "T", "e", "a", "i", "Node", "omega"}) {
    // The JSON key is "Node" but the column is sigma_node; the other elements keep their spelling,
    // as in sigma_P.
    const std::string column =
        std::string("sigma_") + (std::string(element) == "Node" ? "node" : element);
    // Compared without a tolerance, so the column must carry enough digits to read back as the
    // same double.
    EXPECT_EQ(std::stod(field(1, column)), e.at("elements").at(element).at("sigma").get<double>())
        << column;
  }
  EXPECT_EQ(std::stod(field(1, "s")), e.at("unit_weight_error").get<double>());
  // Two coordinates for each of the 16 measures used, less the seven elements: 2 * 16 - 7 = 25.
  EXPECT_EQ(field(1, "nu"), "25");
  EXPECT_EQ(field(1, "grade"), e.at("grade").at("grade").get<std::string>());

  EXPECT_EQ(field(2, "state"), "run-failed");
  EXPECT_EQ(field(2, "run_status"), "124");
  EXPECT_EQ(field(2, "message"), "timed out, \"kill\"");
  // Empty although the folder holds the same pair as record 1: a failed run status keeps the
  // elements out of the line.
  EXPECT_EQ(field(2, "P"), "");

  EXPECT_EQ(field(3, "state"), "unreadable");
  EXPECT_NE(field(3, "message").find("Runtime error 106: invalid numeric format"),
            std::string::npos);
  EXPECT_EQ(field(3, "n_used"), "");
}

TEST(SummaryCommand, JsonOfOneLineWithTheKeysOfTheColumns) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  const ProgramResult r = RunOrbitTools({"summary", "-C", dir.path(), "--format", "json"}, ".");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(LinesOf(r.out).size(), 1u);
  // The ordered type keeps the keys as they were printed; the plain json type would sort them, and
  // the comparison with the documented order would fail.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, DocumentedColumns());
  EXPECT_EQ(json.at("state"), "complete");
  EXPECT_EQ(json.at("a"), 0.188975648717184);
  // No --run-status was given, so the key is still present, with null as its value.
  EXPECT_TRUE(json.at("run_status").is_null());
  EXPECT_EQ(json.at("n_used"), 16);
}

// A missing folder ends with status 3, unlike an unreadable input, which still gives a line and
// status 0. Contradictory or malformed options end with the usage status 64.
TEST(SummaryCommand, WhatStopsIt) {
  const ProgramResult missing = RunOrbitTools({"summary", "-C", "/nonexistent/pair"}, ".");
  EXPECT_EQ(missing.exitStatus, 3) << missing.err;
  const ProgramResult header = RunOrbitTools({"summary", "--header"}, ".");
  EXPECT_EQ(header.exitStatus, 64);
  EXPECT_NE(header.err.find("--header and --no-header go with --format csv"), std::string::npos)
      << header.err;
  const ProgramResult both =
      RunOrbitTools({"summary", "--format", "csv", "--header", "--no-header"}, ".");
  EXPECT_EQ(both.exitStatus, 64);
  const ProgramResult status = RunOrbitTools({"summary", "--run-status", "x"}, ".");
  EXPECT_EQ(status.exitStatus, 64);
}

TEST(SummaryCommand, HostileTextsReachNeitherTheTerminalNorASpreadsheetAsTheyStand) {
  TempDir named;
  CopyExampleFolder("gj765.2", named.path(), true);
  WriteFileBytes(named.File("pair.txt"), "name = =HYPERLINK(\"http://x\",\"y\")\n");
  const ProgramResult formula =
      RunOrbitTools({"summary", "--format", "csv", "--no-header"}, named.path());
  ASSERT_EQ(formula.exitStatus, 0) << formula.err;
  const std::vector<std::vector<std::string>> line = ParseCsv(formula.out);
  ASSERT_EQ(line.size(), 1u);
  // The apostrophe put before the equals sign makes a spreadsheet take the field as text and not
  // as a formula.
  EXPECT_EQ(line[0].at(0), "'=HYPERLINK(\"http://x\",\"y\")");
  EXPECT_EQ(line[0].at(8), "11.967614209879263");  // P: a number as it stands

  TempDir escaped;
  CopyExampleFolder("gj765.2", escaped.path(), true);
  // The second line has a key of control bytes and no value. The summary still succeeds with it,
  // while the page command below stops with status 65 and shows the bytes escaped.
  WriteFileBytes(escaped.File("pair.txt"), "name = x\n\x1B]0;t\x07 =\n");
  for (const char* format : {"csv", "text", "json"}) {
    const ProgramResult r =
        RunOrbitTools({"summary", "--format", format, "--run-message", "\x1B[2J"}, escaped.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // The escape byte must appear as the four visible characters \x1B in each format, not be
    // dropped.
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
    // JSON doubles the backslash of the shown byte.
    const std::string shown = std::string(format) == "json" ? "\\\\x1B[2J" : "\\x1B[2J";
    EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
  }
  const ProgramResult page = RunOrbitTools({"page"}, escaped.path());
  EXPECT_EQ(page.exitStatus, 65);
  EXPECT_EQ(page.err.find('\x1B'), std::string::npos) << page.err;
  EXPECT_NE(page.err.find("line 2: \"\\x1B]0;t\\x07\" has no value"), std::string::npos)
      << page.err;
}

}  // namespace
