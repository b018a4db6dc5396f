// The report page read back with an XML parser (it is written as XML as
// well as HTML): what it shows against the report, and that it is whole in
// itself, fetching nothing.
#include "formats/html_page.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/pair_page.hpp"
#include "support/files.hpp"
#include "support/tools/svg_inspection.hpp"
#include "support/tools/written_run.hpp"

namespace {

// 2025-12-22 11:15:03 UTC.
constexpr long kReportTime = 1766402103;

// Holds the page in three stages, as data, as text and as a parsed tree, so that a test can
// compare one with another.
struct ReadPage {
  PairPage page;
  std::string html;
  pugi::xml_document document;
};

// Fills read through a reference because the ASSERT_ macros need a function returning void. An
// empty pairTxt leaves pair.txt unwritten. Both pair.txt and the time of output.txt must be set
// before ReadPairPage, since the page shows what they give.
void MakePage(const std::string& folder, const std::string& pairTxt, ReadPage& read) {
  if (!pairTxt.empty()) WriteFileBytes(folder + "/pair.txt", pairTxt);
  const timespec times[2] = {{kReportTime, 0}, {kReportTime, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/output.txt").c_str(), times, 0), 0);
  read.page = ReadPairPage(PairFolder{folder});
  read.html = PairPageHtml(read.page);
  const pugi::xml_parse_result parsed =
      read.document.load_buffer(read.html.data(), read.html.size(),
                                pugi::parse_default | pugi::parse_doctype);
  ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset;
}

// Gives the node's first text child, or an empty string for a null node or one without text.
std::string Text(const pugi::xml_node& node) { return node.text().get(); }

// Expects exactly one match but does not stop the test: with none it returns a null node, whose
// text reads as empty, and with several the first in document order.
pugi::xml_node Only(const pugi::xml_node& root, const char* query) {
  const pugi::xpath_node_set found = root.select_nodes(query);
  EXPECT_EQ(found.size(), 1u) << query;
  return found.empty() ? pugi::xml_node() : found.first().node();
}

TEST(PairPageHtml, TheElementsAndMeasuresOfTheReport) {
  // Without pair.txt the page is named after the folder.
  TempDir dir;
  const std::string folder = dir.File("synthetic-outliers");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFigureFolder("synthetic-outliers", folder);
  ReadPage read;
  MakePage(folder, "", read);
  const Report& report = *read.page.run.report;

  EXPECT_EQ(Text(Only(read.document, "//h1")), "synthetic-outliers");
  EXPECT_NE(read.html.find("Run of 2025-12-22 11:15 UTC (the time of output.txt)"),
            std::string::npos);

  const char* const keys[] = {"P", "T", "e", "a", "i", "Node", "omega"};
  const Extended values[] = {report.elements.P, report.elements.T,    report.elements.e,
                             report.elements.a, report.elements.i,    report.elements.node,
                             report.elements.omega};
  const pugi::xpath_node_set rows = read.document.select_nodes("//table[@class='elements']//tr[@data-element]");
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const pugi::xml_node row = rows[k].node();
    EXPECT_EQ(std::string(row.attribute("data-element").value()), keys[k]);
    const std::string shown = Text(Only(row, "td[@class='value']"));
    const std::size_t point = shown.find('.');
    // The tolerance follows the decimals shown: "40.12" has its point at 2 and a size of 5, so 2
    // decimals and an allowance of 0.005; a value without a point is allowed 0.5.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    EXPECT_LE(std::fabs(std::stold(shown) - values[k]), 0.5L * std::pow(10.0L, -decimals))
        << keys[k] << ": " << shown;
  }

  const struct {
    const char* table;
    const std::vector<ReportedMeasure>& measures;
  } kTables[] = {{"measures in-use", report.inUse}, {"measures excluded", report.excluded}};
  for (const auto& t : kTables) {
    const pugi::xpath_node_set lines = read.document.select_nodes(
        (std::string("//table[@class='") + t.table + "']/tbody/tr").c_str());
    ASSERT_EQ(lines.size(), t.measures.size()) << t.table;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The attribute must carry the report's own text of the epoch exactly, while the first cell
      // shows a rounded number and is compared within its rounding.
      EXPECT_EQ(std::string(lines[k].node().attribute("data-epoch").value()), t.measures[k].epochText);
      const pugi::xml_node first = lines[k].node().child("td");
      // Half a unit of the fourth decimal, with 1e-9 to spare for the arithmetic when an epoch
      // lies halfway between two shown values.
      EXPECT_LE(std::fabs(std::stold(Text(first)) - t.measures[k].epoch), 0.5e-4L + 1e-9L);
    }
  }
  EXPECT_EQ(ElementsOfClass(Only(read.document, "//figure[@class='orbit-figure']"), "svg",
                            "orbit-figure").size(), 1u);
  EXPECT_EQ(ElementsOfClass(Only(read.document, "//figure[@class='residual-figure']"), "svg",
                            "residual-figure").size(), 1u);
}

TEST(PairPageHtml, WholeInItselfAndFetchingNothing) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  ReadPage read;
  MakePage(dir.path(), "name = <GJ & 765.2> \"AB\"\n", read);
  EXPECT_EQ(Text(Only(read.document, "//h1")), "<GJ & 765.2> \"AB\"");
  EXPECT_EQ(Text(Only(read.document, "/html/head/title")), "<GJ & 765.2> \"AB\": orbit");
  EXPECT_EQ(read.html.find("<GJ"), std::string::npos) << "the name is escaped";

  // No element that loads anything, no attribute that names a resource.
  for (const char* element : {"script", "link", "img", "iframe", "object", "embed", "image", "use"})
    EXPECT_TRUE(read.document.select_nodes((std::string("//") + element).c_str()).empty())
        << element;
  for (const char* attribute : {"src", "href", "xlink:href", "srcset", "action"})
    EXPECT_TRUE(read.document.select_nodes((std::string("//*[@") + attribute + "]").c_str()).empty())
        << attribute;
  for (const pugi::xpath_node& style : read.document.select_nodes("//style")) {
    const std::string css = style.node().child_value();
    EXPECT_EQ(css.find("url("), std::string::npos);
    EXPECT_EQ(css.find("@import"), std::string::npos);
  }
  // The policy bars loads of every kind and permits only styles written in the page itself, which
  // its style elements need.
  EXPECT_EQ(std::string(Only(read.document, "//meta[@http-equiv='Content-Security-Policy']")
                            .attribute("content")
                            .value()),
            "default-src 'none'; style-src 'unsafe-inline'");
  EXPECT_NE(read.html.find("@media print"), std::string::npos);
  EXPECT_NE(read.html.find("size: A4"), std::string::npos);
  EXPECT_EQ(read.html.find('\r'), std::string::npos);
}

TEST(PairPageHtml, DesignationsPositionAndParallax) {
  // The expected texts are UTF-8 bytes written as hex escapes. A literal is broken after an escape
  // that a digit follows, because a hex escape takes in as many hex digits as it finds: "\xA0" and
  // "19h" must stay apart.
  const struct {
    const char* pairTxt;
    const char* facts;  // the first line under the name; "" for none
  } kCases[] = {
      {"name = GJ 765.2\ndiscoverer = MLR 224\nwds = 19464+3344\nhip = 96576\nra = 19 46 24.25\n"
       "dec = +33 44 00.0\nparallax = 33.0 +- 1.2\n",
       "MLR 224 \xC2\xB7 WDS 19464+3344 \xC2\xB7 HIP 96576 \xC2\xB7 \xCE\xB1\xC2\xA0" "19h\xC2\xA0"
       "46m\xC2\xA0" "24.25s, \xCE\xB4\xC2\xA0+33\xC2\xB0\xC2\xA0" "44\xE2\x80\xB2\xC2\xA0"
       "00.0\xE2\x80\xB3 (J2000) \xC2\xB7 parallax 33.00 \xC2\xB1 1.20 mas"},
      // Rounding carries into the next field and round the clock.
      {"ra = 23 59 59.999\ndec = -00 00 00.04\n",
       "\xCE\xB1\xC2\xA0" "00h\xC2\xA0" "00m\xC2\xA0" "00.00s, \xCE\xB4\xC2\xA0+00\xC2\xB0\xC2\xA0"
       "00\xE2\x80\xB2\xC2\xA0" "00.0\xE2\x80\xB3 (J2000)"},
      {"dec = -05 59 59.96\nra = 10.5\n",
       "\xCE\xB1\xC2\xA0" "00h\xC2\xA0" "42m\xC2\xA0" "00.00s, \xCE\xB4\xC2\xA0\xE2\x88\x92"
       "06\xC2\xB0\xC2\xA0" "00\xE2\x80\xB2\xC2\xA0" "00.0\xE2\x80\xB3 (J2000)"},
      {"name = x\n", ""},
  };
  // In the second case 59.999s rounds to 60.00s, which carries through the minutes and hours to
  // 00h, and -0.04 arcsec rounds to zero, shown with a plus sign. In the third, 59.96 arcsec
  // rounds to 60.0 and carries -05 59 to -06 00, while the single number 10.5 is taken as degrees:
  // 10.5 / 15 = 0.7 hours, or 42 minutes. That case also gives dec before ra, yet the page keeps
  // its order.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pairTxt);
    TempDir dir;
    WriteFigureFolder("gj765.2", dir.path());
    ReadPage read;
    MakePage(dir.path(), c.pairTxt, read);
    const pugi::xpath_node_set facts = read.document.select_nodes("//p[@class='facts']");
    ASSERT_GE(facts.size(), 1u);
    const std::string first = Text(facts[0].node());
    // A name alone adds no line of designations, but one paragraph of class facts is still there.
    // The count therefore decides this case; the text of the first paragraph would be that other
    // line.
    if (*c.facts == '\0') {
      EXPECT_EQ(facts.size(), 1u) << first;
    } else {
      EXPECT_EQ(first, c.facts);
    }
  }
}

TEST(PairPageHtml, ARunThatExcludedNothing) {
  TempDir dir;
  WrittenRun run;
  run.orbit = {8, 2000, 0.3L, 1, 40, 30, 20};
  run.epochs = EvenEpochs(1995, 2005, 10);
  WriteRunFolder(dir.path(), run);
  ReadPage read;
  MakePage(dir.path(), "", read);
  // The XPath test compares the whole class attribute, so it finds a table only if the attribute
  // reads exactly "measures excluded". With nothing excluded the table is left out altogether, and
  // the page's one note says so instead.
  EXPECT_TRUE(read.document.select_nodes("//table[@class='measures excluded']").empty());
  EXPECT_EQ(Text(Only(read.document, "//p[@class='note']")), "The run excluded no measure.");
  EXPECT_EQ(read.document.select_nodes("//table[@class='measures in-use']/tbody/tr").size(), 10u);
}

}  // namespace
