// The index page of a batch read back with an XML parser: a row per pair,
// the links, the numbers rounded for the eye, and names that stay text.
#include "batch/batch_index_page.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

// A pair with its page and long decimal strings, so that the cell checks can tell rounded numbers
// from copied ones.
BatchIndexEntry Complete() {
  return {.line = 2,
          .name = "GJ 765.2",
          .directory = "gj765.2",
          .state = "complete",
          .message = "",
          .runStatus = "0",
          .P = "11.967614209879263",
          .a = "0.188975648717184",
          .e = "0.234428582478589",
          .i = "80.09011244114552",
          .nUsed = "16",
          .rms = "0.001690091773003",
          .grade = "B",
          .hasPage = true};
}

// Builds a page from a normal, a hostile and a failed pair and checks the parsed tree, not the raw
// markup. Markup in a name that was not escaped would break the parse or show up as an element.
TEST(BatchIndexHtml, ARowPerPairWithItsLink) {
  BatchIndexEntry hostile;
  hostile.name = "<script>alert(1)</script> & \"x\"";
  hostile.directory = "-it's a \"pair\" #1?&<b>";
  hostile.state = "complete";
  hostile.hasPage = true;
  BatchIndexEntry failed;
  failed.name = "corrupt";
  failed.directory = "corrupt";
  failed.state = "run-failed";
  failed.runStatus = "106";
  failed.message = "Runtime error 106: invalid numeric format: \"2x4.7\" in input.txt, line 2";
  const std::string html = BatchIndexHtml({Complete(), hostile, failed});

  pugi::xml_document document;
  // pugixml drops the document type by default; the extra flag keeps it in the tree.
  const pugi::xml_parse_result parsed =
      document.load_buffer(html.data(), html.size(), pugi::parse_default | pugi::parse_doctype);
  ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset;
  EXPECT_EQ(std::string(document.select_node("//title").node().text().get()), "Orbits of 3 pairs");
  EXPECT_TRUE(document.select_nodes("//script").empty());
  const pugi::xpath_node_set rows = document.select_nodes("//table[@class='pairs']/tbody/tr");
  // An ASSERT, because the rows are indexed below and a missing one must end the test here.
  ASSERT_EQ(rows.size(), 3u);

  const pugi::xml_node first = rows[0].node();
  EXPECT_EQ(std::string(first.attribute("data-state").value()), "complete");
  EXPECT_EQ(std::string(first.select_node("td[1]/a/@href").attribute().value()),
            "gj765.2/orbit.html");
  // Shows the rounding: P 11.9676... becomes 11.97, a 0.18897... becomes 0.1890 with its final
  // zero kept, and rms 0.0016900... becomes 0.00169. The last cell is the empty message.
  const char* kCells[] = {"GJ 765.2", "complete", "11.97", "0.1890", "0.234", "80.1",
                          "16",       "0.00169",  "B",     "0",      ""};
  int k = 0;
  // The text of a pugixml node does not include that of its child elements, so the link's text is
  // added; this lets one comparison serve both the linked name and the plain cells.
  for (const pugi::xml_node& cell : first.children("td"))
    EXPECT_EQ(std::string(cell.text().get()) + std::string(cell.child("a").text().get()),
              kCells[k++]);
  // Without this count, a row with too few cells would pass the loop.
  EXPECT_EQ(k, 11);

  const pugi::xml_node second = rows[1].node();
  // The parser undoes the escaping, so equality with the original name proves that nothing was
  // lost or altered.
  EXPECT_EQ(std::string(second.select_node("td[1]/a").node().text().get()), hostile.name);
  // The folder name is percent-encoded as a path segment. A bare # or ? would end the path and
  // point the link at another place.
  EXPECT_EQ(std::string(second.select_node("td[1]/a/@href").attribute().value()),
            "-it%27s%20a%20%22pair%22%20%231%3F%26%3Cb%3E/orbit.html");

  const pugi::xml_node third = rows[2].node();
  EXPECT_EQ(std::string(third.attribute("class").value()), "failed");
  // The failed entry leaves hasPage at its default, so its name must appear without a link.
  EXPECT_TRUE(third.select_node("td[1]/a").node().empty());
  EXPECT_EQ(std::string(third.select_node("td[11]").node().text().get()), failed.message);
  EXPECT_NE(html.find("States: 2 complete, 1 run-failed."), std::string::npos);
  EXPECT_EQ(BatchIndexHtml({Complete(), hostile, failed}), html);  // the same bytes
}

// The page must work from its own bytes alone: the policy forbids loading anything but inline
// styles, and the text may not contain the usual ways to refer to a resource. The search covers
// the whole page, so even a harmless mention of "http:" would fail.
TEST(BatchIndexHtml, FetchesNothing) {
  const std::string html = BatchIndexHtml({Complete()});
  EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
  for (const char* fetching : {"src=", "url(", "@import", "http:", "https:"})
    EXPECT_EQ(html.find(fetching), std::string::npos) << fetching;
}

}  // namespace
