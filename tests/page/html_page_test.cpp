// The report page read back with an XML parser (it is written as XML as
// well as HTML): what it shows against the report, and that it is whole in
// itself, fetching nothing.
#include "page/html_page.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "page/pair_page.hpp"
#include "errors/run_errors.hpp"
#include "errors/errors_listing.hpp"
#include "ephemeris/ephemeris_listing.hpp"
#include "support/files.hpp"
#include "figures/svg_figure_layout.hpp"
#include "support/tools/svg_readback.hpp"
#include "support/tools/written_run.hpp"
#include "support/text_lines.hpp"

namespace {

// 2025-12-22 11:15:03 UTC.
constexpr long kReportTime = 1766402103;

// One page in three forms: the data it was made from, its text, and the text parsed. Nodes taken
// from `document` are handles into it, so a ReadPage must outlive each node a test holds. An
// xml_document cannot be copied, which is why MakePage fills one the caller owns.
struct ReadPage {
  PairPage page;
  std::string html;
  pugi::xml_document document;
};

// Carries a prepared folder through the whole chain: data read, HTML written, HTML parsed as XML.
// The folder must already hold output.txt, since utimensat fails on a missing file. The function
// returns void because the ASSERT macros need that; a failed one leaves this function, while the
// calling test runs on.
void MakePage(const std::string& folder, const std::string& pairTxt, ReadPage& read) {
  if (!pairTxt.empty()) WriteFileBytes(folder + "/pair.txt", pairTxt);
  // The first entry is the access time, the second the modification time. They are set before
  // ReadPairPage because the page dates the run by output.txt; otherwise the date and the
  // ephemeris years would follow the day of the test.
  const timespec times[2] = {{kReportTime, 0}, {kReportTime, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/output.txt").c_str(), times, 0), 0);
  read.page = ReadPairPage(PairFolder{folder});
  read.html = PairPageHtml(read.page);
  // Tags that do not match, or other text that is not well-formed XML, end the parse with an
  // error, so this load is itself a test. pugixml drops the document type unless parse_doctype
  // asks for it.
  const pugi::xml_parse_result parsed =
      read.document.load_buffer(read.html.data(), read.html.size(),
                                pugi::parse_default | pugi::parse_doctype);
  ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset;
}

// Gives the first text directly inside the node, not the text of nested elements. A null node
// gives an empty string, so after a failed Only a comparison fails instead of crashing.
std::string Text(const pugi::xml_node& node) { return node.text().get(); }

// A query such as "td[...]" looks among the children of `root`, while one starting with "//"
// searches the whole document whatever node is passed. Zero or several matches fail the test but
// do not stop it: the caller gets a null node or the first match.
pugi::xml_node Only(const pugi::xml_node& root, const char* query) {
  const pugi::xpath_node_set found = root.select_nodes(query);
  EXPECT_EQ(found.size(), 1u) << query;
  return found.empty() ? pugi::xml_node() : found.first().node();
}

TEST(PairPageHtml, TheElementsAndMeasuresOfTheReport) {
  // Without pair.txt the page is named after the folder.
  TempDir dir;
  // A subfolder with a fixed name, because the heading is expected to be the folder's own name and
  // not the whole path.
  const std::string folder = dir.File("synthetic-outliers");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFigureFolder("synthetic-outliers", folder);
  ReadPage read;
  MakePage(folder, "", read);
  const Report& report = *read.page.run.report;

  EXPECT_EQ(Text(Only(read.document, "//h1")), "synthetic-outliers");
  EXPECT_NE(read.html.find("Run of 2025-12-22 11:15 UTC (the time of output.txt)"),
            std::string::npos);

  // The rows are compared by index, so this is also the order in which the page must list the
  // elements, and `values` must keep the same order.
  const char* const keys[] = {"P", "T", "e", "a", "i", "Node", "omega"};
  const Extended values[] = {report.elements.P, report.elements.T,    report.elements.e,
                             report.elements.a, report.elements.i,    report.elements.node,
                             report.elements.omega};
  // Asking for the attribute leaves out head rows and the derived rows, which carry data-derived
  // instead.
  const pugi::xpath_node_set rows = read.document.select_nodes("//table[@class='elements']//tr[@data-element]");
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const pugi::xml_node row = rows[k].node();
    EXPECT_EQ(std::string(row.attribute("data-element").value()), keys[k]);
    const std::string shown = Text(Only(row, "td[@class='value']"));
    // The tolerance is half a unit of the last decimal shown. For "1.31" the point is at 1 and the
    // length is 4, so there are 2 decimals and the value may differ by 0.005; without a point it
    // may differ by 0.5.
    const std::size_t point = shown.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    // stold throws when the text does not begin with a number it can read, so an empty cell, or a
    // value written with the typographic minus sign, fails here too.
    EXPECT_LE(std::fabs(std::stold(shown) - values[k]), 0.5L * std::pow(10.0L, -decimals))
        << keys[k] << ": " << shown;
  }

  // The table names are complete class attributes, since the query compares the attribute as a
  // whole string. The measures are references into the report, which `read` keeps alive through
  // the loop.
  const struct {
    const char* table;
    const std::vector<ReportedMeasure>& measures;
  } kTables[] = {{"measures in-use", report.inUse}, {"measures excluded", report.excluded}};
  for (const auto& t : kTables) {
    const pugi::xpath_node_set lines = read.document.select_nodes(
        (std::string("//table[@class='") + t.table + "']/tbody/tr").c_str());
    ASSERT_EQ(lines.size(), t.measures.size()) << t.table;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The attribute must repeat the report's own text, character for character; the visible cell
      // is rounded and is compared as a number below.
      EXPECT_EQ(std::string(lines[k].node().attribute("data-epoch").value()), t.measures[k].epochText);
      const pugi::xml_node first = lines[k].node().child("td");
      // The cell has four decimals: 1998.32609 shown as 1998.3261 is off by 0.00001. The extra
      // 1e-9 lets a halfway case through, such as 1998.32605, whose difference of 0.00005 could
      // land just above the limit in binary arithmetic.
      EXPECT_LE(std::fabs(std::stold(Text(first)) - t.measures[k].epoch), 0.5e-4L + 1e-9L);
    }
  }
  // Each figure in its wide layout and in its narrow one, for a phone.
  for (const std::string figure : {"orbit-figure", "residual-figure"}) {
    const pugi::xml_node shown = Only(read.document, ("//figure[@class='" + figure + "']").c_str());
    // Both drawings carry the figure's class and the second adds `narrow`, so the search by class
    // finds the two. The wide one must come first, as the checks go by position.
    const std::vector<pugi::xml_node> svgs = ElementsOfClass(shown, "svg", figure);
    ASSERT_EQ(svgs.size(), 2u) << figure;
    EXPECT_EQ(std::string(svgs[0].attribute("class").value()), figure);
    EXPECT_EQ(Number(svgs[0], "width"), kWideFigureWidth);
    EXPECT_EQ(std::string(svgs[1].attribute("class").value()), figure + " narrow");
    EXPECT_EQ(Number(svgs[1], "width"), kNarrowFigureWidth);
  }
}

TEST(PairPageHtml, WholeInItselfAndFetchingNothing) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  ReadPage read;
  // The name holds the characters with a meaning in XML: angle brackets, an ampersand and double
  // quotes. The parser turns entities back into characters, so the heading must read as typed
  // here, while the raw HTML must not contain "<GJ".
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
    // A style sheet can start a download without an element or attribute that the queries above
    // would see, so its text is searched for the two constructs that do so.
    const std::string css = style.node().child_value();
    EXPECT_EQ(css.find("url("), std::string::npos);
    EXPECT_EQ(css.find("@import"), std::string::npos);
  }
  // The policy tells the browser to load nothing from anywhere. Inline styles need their own
  // permission, or 'none' would also switch off the page's style element.
  EXPECT_EQ(std::string(Only(read.document, "//meta[@http-equiv='Content-Security-Policy']")
                            .attribute("content")
                            .value()),
            "default-src 'none'; style-src 'unsafe-inline'");
  EXPECT_NE(read.html.find("@media print"), std::string::npos);
  EXPECT_NE(read.html.find("size: A4"), std::string::npos);
  // Searched in the raw text because the parser turns CR LF into LF by default, so the tree could
  // not show a stray carriage return.
  EXPECT_EQ(read.html.find('\r'), std::string::npos);
}

TEST(PairPageHtml, DesignationsPositionAndParallax) {
  // Worked through: 23 59 59.999 rounds to 24h 00m 00.00s and is shown as 00h, and a declination
  // of -00 00 00.04 rounds to zero and loses its minus. -05 59 59.96 becomes 06 00 00.0 and keeps
  // it. A right ascension given as one number is in degrees: 10.5 / 15 = 0.7 h = 42m.
  const struct {
    const char* pairTxt;
    // The literals are split after an escape when the next character is a hexadecimal digit,
    // because \x takes in as many such digits as follow: "\xA0" and "19h" in one literal would be
    // read as a longer escape.
    const char* facts;  // the first line under the name; "" for none
  } kCases[] = {
      {"name = GJ 765.2\ndiscoverer = MLR 224\nwds = 19464+3344\nhip = 96576\nra = 19 46 24.25\n"
       "dec = +33 44 00.0\nparallax = 33.0 +- 1.2\n",
       "MLR 224 \xC2\xB7 WDS 19464+3344 \xC2\xB7 HIP 96576 \xC2\xB7 \xCE\xB1\xC2\xA0" "19h\xC2\xA0"
       "46m\xC2\xA0" "24.25s, \xCE\xB4\xC2\xA0+33\xC2\xB0\xC2\xA0" "44\xE2\x80\xB2\xC2\xA0"
       "00.0\xE2\x80\xB3 (J2000) \xC2\xB7 parallax 33.0 \xC2\xB1 1.2 mas"},
      // The parallax as orbit-tools errors quotes it: to its error's place,
      // or as given.
      {"parallax = 33.250\n", "parallax 33.25 mas"},
      // Rounding carries into the next field and round the clock.
      {"ra = 23 59 59.999\ndec = -00 00 00.04\n",
       "\xCE\xB1\xC2\xA0" "00h\xC2\xA0" "00m\xC2\xA0" "00.00s, \xCE\xB4\xC2\xA0+00\xC2\xB0\xC2\xA0"
       "00\xE2\x80\xB2\xC2\xA0" "00.0\xE2\x80\xB3 (J2000)"},
      {"dec = -05 59 59.96\nra = 10.5\n",
       "\xCE\xB1\xC2\xA0" "00h\xC2\xA0" "42m\xC2\xA0" "00.00s, \xCE\xB4\xC2\xA0\xE2\x88\x92"
       "06\xC2\xB0\xC2\xA0" "00\xE2\x80\xB2\xC2\xA0" "00.0\xE2\x80\xB3 (J2000)"},
      {"name = x\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pairTxt);
    TempDir dir;
    WriteFigureFolder("gj765.2", dir.path());
    ReadPage read;
    MakePage(dir.path(), c.pairTxt, read);
    const pugi::xpath_node_set facts = read.document.select_nodes("//p[@class='facts']");
    // One paragraph of this class is there whatever pair.txt says, so the case without facts is
    // recognised by the count of 1 and not by an empty result.
    ASSERT_GE(facts.size(), 1u);
    const std::string first = Text(facts[0].node());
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
  // With nothing excluded the table is left out altogether, not shown empty, and a sentence takes
  // its place.
  EXPECT_TRUE(read.document.select_nodes("//table[@class='measures excluded']").empty());
  EXPECT_EQ(Text(Only(read.document, "//p[@class='note']")), "The run excluded no measure.");
  EXPECT_EQ(read.document.select_nodes("//table[@class='measures in-use']/tbody/tr").size(), 10u);
}

// The line of a listing that starts with `start`; fails the test when there
// is none.
std::string LineStarting(const std::string& text, const std::string& start) {
  // rfind with position 0 can match at the start of the line and nowhere else, so `start` inside a
  // line does not count. The first matching line wins.
  for (const std::string& line : LinesOf(text))
    if (line.rfind(start, 0) == 0) return line;
  // ADD_FAILURE instead of an ASSERT, which cannot be used in a function that returns a value. The
  // empty string goes on to the caller, where `.at()` on its words throws and ends the test.
  ADD_FAILURE() << "no line \"" << start << "...\" in\n" << text;
  return {};
}

// The value cells of a table's rows, by the text of their heads.
std::map<std::string, std::string> RowValues(const pugi::xml_node& table) {
  // The leading dot in the query keeps the search inside this table; without it the rows of the
  // whole document would match. Rows with the same head would overwrite one another, so the map's
  // size counts distinct heads.
  std::map<std::string, std::string> values;
  for (const pugi::xpath_node& row : table.select_nodes(".//tr[th[@scope='row']]"))
    values[Text(row.node().child("th"))] = Text(Only(row.node(), "td[@class='value']"));
  return values;
}

// The page writes the typographic minus where the listing has an ASCII hyphen, so heads copied
// from the listing's "2n - 7" would not be found.
const char* const kMinusSign = "\xE2\x88\x92";

TEST(PairPageHtml, TheErrorsAsOrbitToolsErrorsPrintsThem) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  ReadPage read;
  MakePage(dir.path(), "parallax = 33.0 +- 1.2\n", read);
  ElementErrorOptions options;
  // The same text as in pair.txt, so that the listing, computed apart from the page, gets the same
  // parallax and both give a mass sum.
  options.parallax = ParseParallax("33.0 +- 1.2");
  const std::string listing =
      ErrorsListing(ComputeElementErrors(ReadFinishedRun(PairFolder{dir.path()}), options));

  // The listing's table: a heading, then each element's name, value, "±",
  // error and unit.
  const std::vector<std::string> lines = LinesOf(listing);
  ASSERT_GE(lines.size(), 8u);
  for (std::size_t k = 1; k <= 7; ++k) {
    // words[2] is the "±" and words[3] the error. Four words are enough because the unit may be
    // missing. words[0] goes into the query, so the listing's name of an element must equal the
    // page's data-element.
    const std::vector<std::string> words = WordsOf(lines[k]);
    ASSERT_GE(words.size(), 4u) << lines[k];
    SCOPED_TRACE(words[0]);
    const pugi::xml_node row =
        Only(read.document,
             ("//table[@class='elements']//tr[@data-element='" + words[0] + "']").c_str());
    EXPECT_EQ(Text(Only(row, "td[@class='value']")), words[1]);
    EXPECT_EQ(Text(Only(row, "td[@class='sigma']")), "\xC2\xB1 " + words[3]);
  }
  // "mass sum: 1.31 ± 0.14 solar masses (parallax 33.0 ± 1.2 mas)"
  const std::vector<std::string> mass = WordsOf(LineStarting(listing, "mass sum: "));
  ASSERT_GE(mass.size(), 5u);
  const pugi::xml_node massRow = Only(read.document, "//tr[@data-derived='mass-sum']");
  EXPECT_EQ(Text(Only(massRow, "td[@class='value']")), mass[2]);
  EXPECT_EQ(Text(Only(massRow, "td[@class='sigma']")), "\xC2\xB1 " + mass[4]);

  // "s = 0.001912 arcsec (error of unit weight), ν = 2n - 7 = 25"
  const std::map<std::string, std::string> fit =
      RowValues(Only(read.document, "//table[@class='fit']"));
  // The value of s is the third word and the degrees of freedom are the last. They agree with the
  // count below: 16 measures in use give 2 * 16 - 7 = 25.
  const std::vector<std::string> s = WordsOf(LineStarting(listing, "s = "));
  EXPECT_EQ(fit.at("error of unit weight s"), s.at(2));
  EXPECT_EQ(fit.at("degrees of freedom \xCE\xBD = 2n " + std::string(kMinusSign) + " 7"), s.back());
  EXPECT_EQ(fit.at("condition number"), WordsOf(LineStarting(listing, "condition number: ")).at(2));
  EXPECT_EQ(fit.at("measures in use n"), "16");
  EXPECT_EQ(fit.at("measures excluded"), "1");

  // The grade's sentence, made of the page's figures.
  const pugi::xml_node grade = Only(read.document, "//table[@class='grade']");
  EXPECT_EQ(Text(grade.child("caption")), "Quality grade A (well determined)");
  // The cells are taken in page order, which must be the order of the sentence: span, largest gap,
  // then the errors of P, a and e. The count is asserted before they are used by index.
  std::vector<std::string> figures;
  for (const pugi::xpath_node& cell : grade.select_nodes(".//td[@class='value']"))
    figures.push_back(Text(cell.node()));
  ASSERT_EQ(figures.size(), 5u);
  EXPECT_EQ(LineStarting(listing, "grade "),
            "grade A (well determined): the measures in use span " + figures[0] +
                " periods, largest gap in mean anomaly " + figures[1] +
                " deg, \xCF\x83P/P = " + figures[2] +
                ", \xCF\x83"
                "a/a = " +
                figures[3] +
                ", \xCF\x83"
                "e = " +
                figures[4]);
  EXPECT_EQ(LineStarting(listing, "flags: "), "flags: none");
  // Without flags the page has this paragraph; with flags it has a list of class `flags`, which
  // the next test reads.
  EXPECT_EQ(Text(Only(read.document, "//p[@class='note flags']")), "Flags: none.");
  EXPECT_TRUE(read.document.select_nodes("//*[@class='note no-errors']").empty());
}

TEST(PairPageHtml, TheFlagsAndTheMeanLongitudeOfACircularOrbit) {
  // Exactly circular: periastron, and so omega and T, are not determined.
  TempDir dir;
  WrittenRun run;
  // The third value is the eccentricity; 0 is what makes the orbit circular.
  run.orbit = {8, 2000, 0, 1, 40, 30, 20};
  run.epochs = EvenEpochs(1995, 2007, 14);
  WriteRunFolder(dir.path(), run);
  ReadPage read;
  MakePage(dir.path(), "", read);
  ASSERT_TRUE(read.page.errors.has_value());
  const ElementErrors& errors = *read.page.errors;
  // Without this check, no flags in the data and none on the page would agree and the loop would
  // test nothing.
  ASSERT_FALSE(errors.flags.empty());
  const pugi::xpath_node_set flags = read.document.select_nodes("//ul[@class='flags']/li");
  ASSERT_EQ(flags.size(), errors.flags.size());
  for (std::size_t k = 0; k < flags.size(); ++k)
    EXPECT_EQ(Text(flags[k].node()), "Flag: " + errors.flags[k]);
  for (int k = 0; k < kElementCount; ++k) {
    const pugi::xml_node row = Only(
        read.document,
        (std::string("//tr[@data-element='") + kElementNames[k] + "']/td[@class='sigma']").c_str());
    const bool determined = k != kElementT && k != kElementOmega;
    EXPECT_EQ(errors.determined[k], determined) << kElementNames[k];
    // Two truth values are compared, so the row fails both when the words are missing from an
    // undetermined element and when they stand at a determined one.
    EXPECT_EQ(Text(row) == "not determined", !determined) << kElementNames[k] << ": " << Text(row);
  }
  // In a circular orbit the direction of periastron is lost, but the position along the orbit is
  // not: the mean longitude still fixes it, so it must have a value and an error although omega
  // and T have none.
  ASSERT_TRUE(errors.meanLongitude && errors.meanLongitudeError);
  const pugi::xml_node longitude = Only(read.document, "//tr[@data-derived='mean-longitude']");
  const std::string line = LineStarting(ErrorsListing(errors), "mean longitude at ");
  // "mean longitude at 2001.00: 148.1 ± 0.0000026 deg"
  EXPECT_EQ(Text(longitude.child("th")), line.substr(0, line.find(':')));
  // The words are "mean", "longitude", "at", "2001.00:", the value, "±", the error and "deg",
  // hence indexes 4 and 6. The row's head is the line up to the colon.
  const std::vector<std::string> words = WordsOf(line);
  EXPECT_EQ(Text(Only(longitude, "td[@class='value']")), words.at(4));
  EXPECT_EQ(Text(Only(longitude, "td[@class='sigma']")), "\xC2\xB1 " + words.at(6));
  EXPECT_TRUE(read.document.select_nodes("//tr[@data-derived='mass-sum']").empty());
}

TEST(PairPageHtml, WithoutErrorsThePageSaysWhy) {
  // 3 measures in use: no degrees of freedom for seven elements.
  TempDir dir;
  WriteFigureFolder("three-in-use", dir.path());
  ReadPage read;
  MakePage(dir.path(), "", read);
  // The reason is taken from the function that decides it, so the test follows its wording. Here 2
  // * 3 - 7 = -1, and a reason must exist.
  const std::string problem = *ElementErrorsProblem(read.page.run);
  const pugi::xpath_node_set reasons = read.document.select_nodes("//p[@class='note no-errors']");
  // The reason stands twice, once for the elements and once for the ephemeris, and the order of
  // the two is checked.
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_EQ(Text(reasons[0].node()), "No errors of the elements: " + problem);
  EXPECT_EQ(Text(reasons[1].node()), "No \xCF\x83\xCE\xB8, \xCF\x83\xCF\x81: " + problem);
  EXPECT_TRUE(read.document.select_nodes("//*[@class='sigma']").empty());
  EXPECT_TRUE(read.document.select_nodes("//table[@class='grade']").empty());
  EXPECT_TRUE(read.document.select_nodes("//tbody[@class='derived']").empty());
  EXPECT_EQ(read.document.select_nodes("//table[@class='elements']//tr[@data-element]").size(), 7u);
  // The table of a run with errors has at least the five heads looked up in the test above; this
  // one has fewer. The ephemeris likewise drops its two error columns and keeps three.
  EXPECT_EQ(RowValues(Only(read.document, "//table[@class='fit']")).size(), 4u);
  EXPECT_EQ(read.document.select_nodes("//table[@class='ephemeris']/thead/tr/th").size(), 3u);
  EXPECT_EQ(read.document.select_nodes("//table[@class='ephemeris']/tbody/tr").size(), 10u);
}

TEST(PairPageHtml, TheEphemerisOfTheTenYearsAfterTheRun) {
  const struct {
    const char* pairTxt;
    const char* equinox;  // the sentence of what theta is referred to
  } kCases[] = {
      {"ra = 19 46 24.25\ndec = +33 44 00.0\n",
       "\xCE\xB8 referred to the equinox of date (precessed from 2000)"},
      {"",
       "\xCE\xB8 referred to the orbit's equinox (2000): the pair's position is not known (ra "
       "and dec in pair.txt)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pairTxt);
    // A new folder for each case: MakePage writes no file for an empty text, so in a shared folder
    // the pair.txt of the first case would still give the second one a position.
    TempDir dir;
    WriteFigureFolder("gj765.2", dir.path());
    ReadPage read;
    MakePage(dir.path(), c.pairTxt, read);
    const pugi::xml_node section = Only(read.document, "//section[@id='ephemeris']");
    // The report's time is in 2025.
    EXPECT_EQ(Text(section.child("h2")),
              "Ephemeris 2026\xE2\x80\x93"
              "2035");
    const std::string note = Text(Only(section, "p[@class='note equinox']"));
    EXPECT_NE(note.find("the year of the run (2025). " + std::string(c.equinox) + ". "),
              std::string::npos)
        << note;

    // What orbit-tools ephemeris --from 2026 --to 2035 lists, cell by cell.
    const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
    const std::string listing =
        EphemerisListing({EphemerisOfRun(run, ReadPairInfo(PairFolder{dir.path()}),
                                         ErrorsWhereKnown(run), EpochGrid(2026, 2035, 1))});
    const std::vector<std::string> lines = LinesOf(listing);
    ASSERT_GE(lines.size(), 11u);
    std::vector<std::string> heads;
    for (const pugi::xpath_node& th : section.select_nodes(".//thead/tr/th"))
      heads.push_back(Text(th.node()));
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "epoch", "\xCE\xB8 (\xC2\xB0)", "\xCF\x81 (\xE2\x80\xB3)",
                         "\xCF\x83\xCE\xB8 (\xC2\xB0)", "\xCF\x83\xCF\x81 (\xE2\x80\xB3)"}));
    const pugi::xpath_node_set rows = section.select_nodes(".//tbody/tr");
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      // The ten rows are the last lines of the listing, whatever stands above them: with 12 lines,
      // k = 0 takes lines[2] and k = 9 takes lines[11]. Whole rows are compared, so a missing or
      // extra cell fails as well.
      const std::vector<std::string> want = WordsOf(lines[lines.size() - 10 + k]);
      std::vector<std::string> cells;
      for (const pugi::xml_node& td : rows[k].node().children("td")) cells.push_back(Text(td));
      EXPECT_EQ(cells, want);
      EXPECT_EQ(std::string(rows[k].node().attribute("data-epoch").value()),
                std::to_string(2026 + k));
    }
  }
}

}  // namespace
