// The figures and the page as headless Chromium shows them: screenshots
// that must not be blank and must show the primary's cross where the
// figure's mapping puts it, no problem reported by the browser (the page's
// content security policy makes any fetch one), and the page's elements as
// the browser parsed them, with the values and errors of orbit-tools errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "pair/finished_run.hpp"
#include "figures/orbit_figure.hpp"
#include "figures/svg_figure_layout.hpp"
#include "support/browser/headless_browser.hpp"
#include "support/browser/png_image.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/tools/written_run.hpp"
#include "text/markup_text.hpp"

namespace {

// Screenshots stay here after the run, for a person to look at.
const char* const kScreenshotDir = "screenshots";

class InBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::string> found = FindChromium();
    if (found) {
      browser_ = *found;
      return;
    }
    const char* message =
        "Chromium not found (set ORBIT_CHROMIUM or put chromium on PATH; "
        "scripts/install-packages.sh test installs it)";
    if (BrowserRequired()) FAIL() << message;
    std::fprintf(stderr, "\n*** SKIPPING THE BROWSER TESTS: %s ***\n\n", message);
    GTEST_SKIP() << message;
  }

  // A screenshot of a file, kept as screenshots/<name>.png; fails the test
  // when the browser fails, reports a problem of the page, or leaves no
  // image or a blank one.
  PngImage Shoot(const std::string& file, const std::string& name, int width, int height) {
    std::filesystem::create_directories(kScreenshotDir);
    const std::string png = std::string(kScreenshotDir) + "/" + name + ".png";
    std::remove(png.c_str());
    const BrowserRun run = Screenshot(browser_, file, std::filesystem::absolute(png), width, height);
    EXPECT_EQ(run.result.exitStatus, 0) << run.result.err;
    EXPECT_EQ(run.pageProblems, std::vector<std::string>{}) << name;
    PngImage image;
    std::string problem;
    if (!ReadPng(png, image, problem)) {
      ADD_FAILURE() << name << ": no screenshot: " << problem;
      return image;
    }
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    // Not blank: enough pixels differ from the background of the corner.
    const PngImage::Pixel background = image.At(0, 0);
    long drawn = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const PngImage::Pixel p = image.At(x, y);
        drawn += std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                     std::abs(p.b - background.b) > 60
                     ? 1
                     : 0;
      }
    EXPECT_GT(drawn, image.width * image.height / 100) << name << " is blank";
    return image;
  }

  std::string browser_;
};

// The cross is black; the page around it white (or a light grid line).
bool Dark(const PngImage::Pixel& p) { return p.r < 70 && p.g < 70 && p.b < 70; }
bool Light(const PngImage::Pixel& p) { return p.r > 150 || p.g > 150 || p.b > 150; }

// Whether the primary's cross (arms of 7 px, 2.2 px thick) is drawn at
// (x, y): dark at the centre and along both arms, light between the arms
// and beyond their ends.
bool CrossAt(const PngImage& image, int x, int y) {
  for (const auto& [dx, dy] : {std::pair{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}})
    if (!Dark(image.At(x + dx, y + dy))) return false;
  for (const auto& [dx, dy] : {std::pair{4, 4}, {-4, 4}, {4, -4}, {-4, -4}, {10, 0}, {-10, 0}})
    if (!Light(image.At(x + dx, y + dy))) return false;
  return true;
}

// Where the figure of a folder draws the primary, px.
PagePoint PrimaryOnPage(const std::string& directory, Extended* width, Extended* height) {
  const PairRun run = ReadFinishedRun(PairFolder{directory});
  const OrbitFigureLayout layout = LayOutOrbitFigure(MakeOrbitFigure(run));
  *width = layout.width;
  *height = layout.height;
  return layout.sky({0, 0});
}

TEST_F(InBrowser, AFetchAndAScriptAreReportedAsProblems) {
  TempDir dir;
  const std::string head =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><meta "
      "http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'\"/><title>t</title></head><body><p>text</p>";
  WriteFileBytes(dir.File("clean.html"), head + "</body></html>");
  WriteFileBytes(dir.File("fetching.html"),
                 head + "<img src=\"missing.png\"/><script>start();</script></body></html>");
  EXPECT_EQ(DumpDom(browser_, dir.File("clean.html")).pageProblems, std::vector<std::string>{});
  EXPECT_GE(DumpDom(browser_, dir.File("fetching.html")).pageProblems.size(), 2u);
}

TEST_F(InBrowser, TheOrbitFigureShowsThePrimarysCrossWhereItsMappingPutsIt) {
  for (const char* name : {"gj765.2", "eccentric"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFigureFolder(name, dir.path());
    const ProgramResult plot = RunOrbitTools({"plot", "-o", "orbit.svg"}, dir.path());
    ASSERT_EQ(plot.exitStatus, 0) << plot.err;
    Extended width = 0, height = 0;
    const PagePoint primary = PrimaryOnPage(dir.path(), &width, &height);
    const PngImage image = Shoot(dir.File("orbit.svg"), std::string("orbit-") + name,
                                 static_cast<int>(std::ceil(width)),
                                 static_cast<int>(std::ceil(height)));
    const int x = static_cast<int>(std::floor(primary.x));
    const int y = static_cast<int>(std::floor(primary.y));
    EXPECT_TRUE(CrossAt(image, x, y)) << "at (" << x << ", " << y << ")";
  }
}

TEST_F(InBrowser, TheResidualFigure) {
  TempDir dir;
  WriteFigureFolder("synthetic-outliers", dir.path());
  const ProgramResult residuals = RunOrbitTools({"residuals", "-o", "residuals.svg"}, dir.path());
  ASSERT_EQ(residuals.exitStatus, 0) << residuals.err;
  Shoot(dir.File("residuals.svg"), "residuals-synthetic-outliers", 640, 510);
}

// The value and error cells of a row of the page's elements table.
struct ShownValue {
  std::string value;
  std::string sigma;  // "± 0.020", "not determined"
  bool operator==(const ShownValue&) const = default;
};

// The cell of class `name` after `from` in a serialised document.
std::string CellAfter(const std::string& dom, std::size_t from, const std::string& name) {
  const std::string cell = "<td class=\"" + name + "\">";
  const std::size_t at = dom.find(cell, from);
  if (at == std::string::npos) return {};
  const std::size_t start = at + cell.size();
  return dom.substr(start, dom.find("</td>", start) - start);
}

// The rows of the elements table (and the derived rows after them) in a
// document as the browser serialised it, by their data-element or
// data-derived key.
std::map<std::string, ShownValue> ElementValues(const std::string& dom) {
  std::map<std::string, ShownValue> values;
  for (const std::string row : {"<tr data-element=\"", "<tr data-derived=\""})
    for (std::size_t at = dom.find(row); at != std::string::npos; at = dom.find(row, at + 1)) {
      const std::size_t keyEnd = dom.find('"', at + row.size());
      values[dom.substr(at + row.size(), keyEnd - at - row.size())] = {
          CellAfter(dom, keyEnd, "value"), CellAfter(dom, keyEnd, "sigma")};
    }
  return values;
}

// The places after the decimal point of a number's text; -1 without one.
int DecimalsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? -1 : static_cast<int>(text.size() - point - 1);
}

// Whether a value and its error are shown as orbit-tools errors quotes
// them: the error to two significant digits, the value to the same place,
// both the exact numbers rounded there.
void ExpectQuoted(const ShownValue& shown, double value, double sigma) {
  const std::string plusMinus = "\xC2\xB1 ";
  ASSERT_EQ(shown.sigma.rfind(plusMinus, 0), 0u) << shown.sigma;
  const std::string error = shown.sigma.substr(plusMinus.size());
  // Every error of the pair is below 1, so both have a decimal point.
  const int decimals = DecimalsOf(error);
  ASSERT_GT(decimals, 0) << error;
  EXPECT_EQ(DecimalsOf(shown.value), decimals) << shown.value;
  const double unit = std::pow(10.0, -decimals);
  EXPECT_GE(sigma / unit, 9.5) << error << " for " << sigma;
  EXPECT_LT(sigma / unit, 99.5) << error << " for " << sigma;
  EXPECT_LE(std::fabs(std::stod(error) - sigma), 0.5 * unit * (1 + 1e-9)) << error;
  EXPECT_LE(std::fabs(std::stod(shown.value) - value), 0.5 * unit * (1 + 1e-9)) << shown.value;
}

TEST_F(InBrowser, ThePageOnAPhoneADesktopAndPaper) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  WriteFileBytes(dir.File("pair.txt"),
                 "name = GJ 765.2\nwds = 19464+3344\nra = 19 46 24.25\ndec = +33 44 00.0\n"
                 "parallax = 33.0 +- 1.2\n");
  const ProgramResult page = RunOrbitTools({"page", "-o", "orbit.html"}, dir.path());
  ASSERT_EQ(page.exitStatus, 0) << page.err;
  const std::string file = dir.File("orbit.html");
  Shoot(file, "page-phone", 390, 2600);
  Shoot(file, "page-desktop", 1280, 1800);

  // At 800 px the orbit figure stands at its own size (640 px) in one
  // column, 24 px from the left: its primary's cross is in that column.
  const PngImage image = Shoot(file, "page-800", 800, 2400);
  Extended width = 0, height = 0;
  const PagePoint primary = PrimaryOnPage(dir.path(), &width, &height);
  bool found = false;
  for (int dx = -2; dx <= 2 && !found; ++dx)
    for (int y = 0; y < image.height && !found; ++y)
      found = CrossAt(image, 24 + static_cast<int>(std::floor(primary.x)) + dx, y);
  EXPECT_TRUE(found) << "no cross in the column x = " << 24 + primary.x;

  // Printed: a PDF of A4 pages, with no problem reported.
  const BrowserRun print =
      RunBrowser(browser_, {"--print-to-pdf=" + dir.File("orbit.pdf"), "--no-pdf-header-footer"},
                 file);
  EXPECT_EQ(print.result.exitStatus, 0) << print.result.err;
  EXPECT_EQ(print.pageProblems, std::vector<std::string>{});
  const std::string pdf = ReadFileBytes(dir.File("orbit.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // A4 is 595 x 842 points.
  EXPECT_NE(pdf.find("/MediaBox [0 0 594.9"), std::string::npos) << pdf.substr(0, 2000);
  EXPECT_NE(pdf.find(" 841.9"), std::string::npos);

  // The elements table as the browser read it is the one written.
  const BrowserRun dom = DumpDom(browser_, file);
  EXPECT_EQ(dom.result.exitStatus, 0);
  EXPECT_EQ(dom.pageProblems, std::vector<std::string>{});
  const std::map<std::string, ShownValue> shown = ElementValues(dom.result.out);
  EXPECT_EQ(shown, ElementValues(ReadFileBytes(file)));

  // ... and shows every value and error of orbit-tools errors --json, which
  // takes the parallax of pair.txt for the mass sum as the page does.
  const ProgramResult errors = RunOrbitTools({"errors", "--json"}, dir.path());
  ASSERT_EQ(errors.exitStatus, 0) << errors.err;
  const nlohmann::json json = nlohmann::json::parse(errors.out);
  ASSERT_EQ(shown.size(), json["element_order"].size() + 1) << "the elements and the mass sum";
  for (const std::string key : json["element_order"]) {
    SCOPED_TRACE(key);
    const nlohmann::json& element = json["elements"][key];
    ASSERT_TRUE(shown.count(key));
    ASSERT_FALSE(element["sigma"].is_null());
    ExpectQuoted(shown.at(key), element["value"], element["sigma"]);
  }
  ASSERT_TRUE(shown.count("mass-sum"));
  ExpectQuoted(shown.at("mass-sum"), json["mass_sum"]["value"], json["mass_sum"]["sigma"]);
}

// What a page shows in a window `width` CSS px wide, measured by a script
// in the document around it: the page goes into an <iframe srcdoc> of that
// width (a headless window is never narrower than 500 px, an iframe is),
// untouched, its content security policy and all; the script reads the
// frame's layout once it has loaded and writes what it found into its own
// document as JSON, which --dump-dom brings back.
const char* const kMeasureScript = R"js(
var frame = document.getElementById('page');
frame.onload = function () {
  var d = frame.contentDocument, w = frame.contentWindow;
  var found = {figures: [], smallestText: 1e9, texts: 0, overlaps: [], outside: [],
               pageWidth: d.documentElement.scrollWidth, windowWidth: w.innerWidth,
               tables: 0, widerThanTheWindow: 0, unboxed: []};
  function describe(t) { return t.getAttribute('class') + ' "' + t.textContent + '"'; }
  d.querySelectorAll('figure svg').forEach(function (svg) {
    var box = svg.getBoundingClientRect();
    if (box.width === 0) return;  // not shown at this width
    found.figures.push(svg.getAttribute('class'));
    var scale = box.width / svg.viewBox.baseVal.width;
    var rects = [];
    svg.querySelectorAll('text').forEach(function (t) {
      var size = parseFloat(w.getComputedStyle(t).fontSize) * scale;
      found.texts++;
      found.smallestText = Math.min(found.smallestText, size);
      var r = t.getBoundingClientRect();
      rects.push([t, r]);
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 ||
          r.bottom > box.bottom + 0.5)
        found.outside.push(describe(t));
    });
    // The glyphs' boxes of two texts may touch by a pixel (line spacing);
    // more is an overlap.
    for (var i = 0; i < rects.length; i++)
      for (var j = i + 1; j < rects.length; j++) {
        var a = rects[i][1], b = rects[j][1];
        var across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        var down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (across > 1 && down > 1)
          found.overlaps.push(describe(rects[i][0]) + ' and ' + describe(rects[j][0]));
      }
  });
  // A table wider than the window must sit in a box that scrolls sideways
  // and itself stays within the window.
  d.querySelectorAll('table').forEach(function (table) {
    found.tables++;
    var r = table.getBoundingClientRect();
    if (r.right <= w.innerWidth + 0.5) return;
    found.widerThanTheWindow++;
    var box = table.parentElement;
    while (box && !/auto|scroll/.test(w.getComputedStyle(box).overflowX)) box = box.parentElement;
    if (!box || box.getBoundingClientRect().right > w.innerWidth + 0.5)
      found.unboxed.push(table.getAttribute('class'));
  });
  var out = document.createElement('pre');
  out.id = 'measured';
  out.textContent = JSON.stringify(found);
  document.body.appendChild(out);
};
)js";

// The page file framed at a width, for a screenshot (src) or to be
// measured (srcdoc and the script).
std::string FramedPage(const std::string& file, int width, bool measured) {
  const std::string frame = "<iframe id=\"page\" width=\"" + std::to_string(width) +
                            "\" height=\"8000\" scrolling=\"no\" style=\"border: 0; display: block\" ";
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><title>framed</title></head>"
         "<body style=\"margin: 0\">" +
         frame +
         (measured ? "srcdoc=\"" + EscapeMarkup(ReadFileBytes(file)) + "\"></iframe><script>" +
                         kMeasureScript + "</script>"
                   : "src=\"file://" + file + "\"></iframe>") +
         "</body></html>";
}

// The measures of the page at a width, as the script found them.
nlohmann::json MeasuredPage(const std::string& browser, const std::string& file, int width) {
  const std::string framed = file + ".measured-" + std::to_string(width) + ".html";
  WriteFileBytes(framed, FramedPage(file, width, true));
  const BrowserRun run =
      RunBrowser(browser, {"--window-size=" + std::to_string(width + 20) + ",2000", "--dump-dom"},
                 framed);
  EXPECT_EQ(run.result.exitStatus, 0) << run.result.err;
  EXPECT_EQ(run.pageProblems, std::vector<std::string>{});
  const std::string open = "<pre id=\"measured\">";
  const std::size_t at = run.result.out.find(open);
  if (at == std::string::npos) {
    ADD_FAILURE() << "nothing measured at " << width << " px";
    return nlohmann::json::object();
  }
  const std::size_t start = at + open.size();
  std::string text = run.result.out.substr(start, run.result.out.find("</pre>", start) - start);
  // The serialised text's character references, back to characters.
  for (const auto& [reference, character] :
       {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    for (std::size_t k = text.find(reference); k != std::string::npos;
         k = text.find(reference, k + 1))
      text.replace(k, reference.size(), character);
  return nlohmann::json::parse(text);
}

TEST_F(InBrowser, OnAPhoneTheFiguresTextIsLegibleAndOnlyTablesScrollSideways) {
  for (const char* name : {"gj765.2", "synthetic-outliers"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFigureFolder(name, dir.path());
    const ProgramResult page = RunOrbitTools({"page", "-o", "orbit.html"}, dir.path());
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    const std::string file = dir.File("orbit.html");
    // The phone's screenshot, at the real width of 390 px.
    WriteFileBytes(dir.File("phone.html"), FramedPage(file, 390, false));
    Shoot(dir.File("phone.html"), std::string("page-phone-390-") + name, 390, 2600);

    const struct {
      int width;
      const char* layout;  // of the figures shown
    } kWindows[] = {{390, " narrow"}, {360, " narrow"}, {1280, ""}};
    for (const auto& window : kWindows) {
      SCOPED_TRACE(window.width);
      const nlohmann::json found = MeasuredPage(browser_, file, window.width);
      ASSERT_TRUE(found.contains("figures")) << found.dump();
      EXPECT_EQ(found["windowWidth"], window.width);
      EXPECT_EQ(found["figures"], nlohmann::json::array({std::string("orbit-figure") + window.layout,
                                                         std::string("residual-figure") +
                                                             window.layout}));
      EXPECT_GT(found["texts"], 30);
      if (window.width == 390) {
        EXPECT_GE(found["smallestText"].get<double>(), 11.0) << "CSS px";
      }
      EXPECT_EQ(found["overlaps"], nlohmann::json::array());
      EXPECT_EQ(found["outside"], nlohmann::json::array());
      // Nothing makes the page itself scroll sideways; the tables of the
      // measures are wider than a phone and scroll within their boxes.
      EXPECT_LE(found["pageWidth"], window.width);
      EXPECT_GE(found["tables"], 6);
      if (window.width < 480) {
        EXPECT_GE(found["widerThanTheWindow"], 1);
      }
      EXPECT_EQ(found["unboxed"], nlohmann::json::array());
      std::printf("%s at %d px: smallest figure text %.2f CSS px\n", name, window.width,
                  found["smallestText"].get<double>());
    }
  }
}

}  // namespace
