/*
 * Feeds texts to ParsePairInfo and checks the fields it fills, or the stop it raises when a line
 * breaks a rule. Most cases pass the text directly, with "pair.txt" serving only as the name in
 * messages; the cases on a missing or oversized file go through ReadPairInfo and a temporary
 * folder. Absent keys leave their optional fields empty, while a bad line ends the whole read with
 * status 65.
 */
#include "pair/pair_info.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"

namespace {

TEST(PairInfo, EveryKey) {
  // One text mixes CR LF, LF and a lone CR as line ends, with an empty line, blanks before a key
  // and missing blanks around "=". If the lone CR after the source did not end its line, the
  // comment behind it would become part of the value.
  const PairInfo info = ParsePairInfo("pair.txt",
                                      "# written by hand\r\n"
                                      "name = GJ 765.2 \xCE\xB1\r\n"
                                      "\r\n"
                                      "   wds=19464+3344\n"
                                      "discoverer = BU  137AB\n"
                                      "ads = 12345\n"
                                      "hd = 185501\n"
                                      "hip = 96576\n"
                                      "ra = 19 46 24.25\n"
                                      "dec = -07 03 30.0\n"
                                      "parallax = 33.0 \xC2\xB1 1.2 mas\n"
                                      "reference = Doc2007d\n"
                                      "source = ../wds19464+3344.txt\r"
                                      "  # an indented comment");
  EXPECT_TRUE(info.present);
  EXPECT_EQ(info.name.value(), "GJ 765.2 \xCE\xB1");
  EXPECT_EQ(info.wds.value(), "19464+3344");
  // The two blanks inside the value stay as written; only those around it are dropped.
  EXPECT_EQ(info.discoverer.value(), "BU  137AB");
  EXPECT_EQ(info.ads.value(), 12345);
  EXPECT_EQ(info.hd.value(), 185501);
  EXPECT_EQ(info.hip.value(), 96576);
  // 19h 46m 24.25s = 19.7734027... h = 296.60104166... degrees.
  EXPECT_EXT_NEAR(296.601041666666666667L, info.raDegrees.value(), 1e-15L);
  // The sign covers all three parts: -(7 + 3/60 + 30/3600) = -7.058333...
  EXPECT_EXT_NEAR(-7.058333333333333333L, info.decDegrees.value(), 1e-15L);
  EXPECT_EQ(info.parallax->value, 33);
  EXPECT_EQ(info.parallax->error.value(), 1.2L);
  EXPECT_EQ(info.reference.value(), "Doc2007d");
  EXPECT_EQ(info.source.value(), "../wds19464+3344.txt");
}

TEST(PairInfo, TheNotationsOfPositionAndParallax) {
  // Each line sets one quantity, and the other columns hold values outside the range of theirs. A
  // right ascension of 0 is real, so its mark is -1; a parallax must be above 0, so 0 can serve as
  // the mark there. An error of 0 differs from none given, which is -1.
  const struct {
    const char* line;
    Extended ra;   // degrees, or -1 when the line is no right ascension
    Extended dec;  // degrees, or -100
    Extended parallax;
    Extended error;  // -1: none given
  } kCases[] = {
      {"ra = 19:46:24.25", 296.601041666666666667L, -100, 0, -1},
      {"ra = 19h46m24.25s", 296.601041666666666667L, -100, 0, -1},
      {"ra = 19h46m24.25", 296.601041666666666667L, -100, 0, -1},
      {"ra = 0 0 0", 0, -100, 0, -1},
      {"ra = 296.60104", 296.60104L, -100, 0, -1},
      {"dec = +33 44 00", -1, 33.733333333333333333L, 0, -1},
      {"dec = 33:44:00", -1, 33.733333333333333333L, 0, -1},
      {"dec = -0 30 0", -1, -0.5L, 0, -1},
      {"dec = -33.7", -1, -33.7L, 0, -1},
      {"dec = +90", -1, 90, 0, -1},
      {"parallax = 33.0 +- 1.2", -1, -100, 33, 1.2L},
      {"parallax = 33.0", -1, -100, 33, -1},
      {"parallax = 0.5 mas", -1, -100, 0.5L, -1},
      {"parallax = 33 +- 0", -1, -100, 33, 0},
      {"parallax = 33.0\xC2\xB1"
       "1.2",
       -1, -100, 33, 1.2L},
      {"parallax = 33.0+-1.2 mas", -1, -100, 33, 1.2L},
  };
  for (const auto& c : kCases) {
    // The line "dec = -0 30 0" shows why the sign has to be read apart from the degrees: -0 as a
    // number loses it, yet the result must be -0.5.
    const PairInfo info = ParsePairInfo("pair.txt", c.line);
    if (c.ra >= 0) {
      EXPECT_EXT_NEAR(c.ra, info.raDegrees.value(), 1e-15L) << c.line;
    }
    if (c.dec > -100) {
      EXPECT_EXT_NEAR(c.dec, info.decDegrees.value(), 1e-15L) << c.line;
    }
    if (c.parallax > 0) {
      EXPECT_EQ(info.parallax->value, c.parallax) << c.line;
      // Compared in both directions, so an error made up for "33.0" fails as surely as one lost
      // from "33 +- 0".
      EXPECT_EQ(info.parallax->error.has_value(), c.error >= 0) << c.line;
      // Without an expected error there is nothing to dereference.
      if (c.error >= 0) {
        EXPECT_EQ(*info.parallax->error, c.error) << c.line;
      }
    }
  }
}

// The command line's --parallax takes the same notation.
TEST(PairInfo, ParallaxOfTheCommandLine) {
  // The value comes back as an optional, empty for text that is no parallax, whereas a bad line in
  // pair.txt stops the run.
  EXPECT_EQ(ParseParallax("12.5").value().value, 12.5L);
  EXPECT_FALSE(ParseParallax("12.5").value().error.has_value());
  EXPECT_EQ(ParseParallax("12.5+-0.25").value().error.value(), 0.25L);
  // A second number needs "+-" before it, and "+-" needs a number on both sides. The unit must be
  // set apart by a blank: "12.5mas" is refused, though a pair.txt may say "0.5 mas".
  for (const char* bad : {"", "mas", "-3", "0", "12.5+-", "+-1", "12.5+--1", "12.5 1", "1e99999",
                          "12.5 +- 1 +- 2", "12.5mas"})
    EXPECT_FALSE(ParseParallax(bad).has_value()) << bad;
}

TEST(PairInfo, ReadsStartAndPublishedValuesMagnitudesAndCorrections) {
  const PairInfo info = ParsePairInfo(
      "pair.txt",
      "start_P = 11.919\nstart_Node = 293.0\nstart_V0 = -3.73\npublished_omega = 250\n"
      "magnitudes = 0.3  1.7\nbolometric_corrections = 0.06 -0.30\n");
  // The prefix decides the map and the rest of the key is the name in it, so start_P is found
  // under "P" and published_omega does not count among the start values.
  EXPECT_EQ(info.startValues.size(), 3u);
  EXPECT_EQ(info.startValues.at("P"), 11.919L);
  EXPECT_EQ(info.startValues.at("Node"), 293.0L);
  EXPECT_EQ(info.startValues.at("V0"), -3.73L);
  EXPECT_EQ(info.publishedValues.size(), 1u);
  EXPECT_EQ(info.publishedValues.at("omega"), 250.0L);
  // Both must be present before the lines below dereference them.
  ASSERT_TRUE(info.magnitudes && info.bolometricCorrections);
  // Index 1 is the second number of the line; the two blanks between the numbers count as one
  // separator.
  EXPECT_EQ((*info.magnitudes)[1], 1.7L);
  EXPECT_EQ((*info.bolometricCorrections)[1], -0.30L);
}

TEST(PairInfo, NoFileIsNoInformation) {
  TempDir dir;
  const PairInfo info = ReadPairInfo(PairFolder{dir.path()});
  // A missing file is no error: the result has present false and its fields unset, which callers
  // can tell from a file that was read.
  EXPECT_FALSE(info.present);
  EXPECT_FALSE(info.name || info.wds || info.parallax || info.raDegrees);
  WriteFileBytes(dir.File("pair.txt"), "name = x\n");
  EXPECT_EQ(ReadPairInfo(PairFolder{dir.path()}).name.value(), "x");
}

TEST(PairInfo, TextsUpToTheirLongest) {
  std::string name;
  // The limit on a name counts characters, not bytes. A limit of 200 bytes would refuse this one,
  // which is exactly as long as allowed; 201 characters are refused in StopsOnAnyBadLineNamingIt.
  for (int k = 0; k < 200; ++k) name += "\xCE\xB1";  // 200 characters, 400 bytes
  // 255 is the longest source accepted; 256 is among the refused cases.
  const std::string source(255, 's');
  const PairInfo info = ParsePairInfo("pair.txt", "name = " + name + "\nsource = " + source);
  EXPECT_EQ(info.name.value(), name);
  EXPECT_EQ(info.source.value(), source);
}

TEST(PairInfo, AFileBeyondItsLargestIsRefusedUnread) {
  TempDir dir;
  // A name line and comments up to the largest size is read.
  std::string text = "name = x\n";
  // The name line has 9 bytes, so 1048576 - 9 - 1 = 1048566 signs and one line end bring the text
  // to exactly the largest size. The size is taken before the append, while text still holds the
  // name line alone.
  text += std::string(static_cast<std::size_t>(kLargestPairInfo) - text.size() - 1, '#') + "\n";
  WriteFileBytes(dir.File("pair.txt"), text);
  EXPECT_EQ(ReadPairInfo(PairFolder{dir.path()}).name.value(), "x");
  // One more line end makes 1048577 bytes. It would add only an empty line, so nothing but the
  // size can cause the stop.
  WriteFileBytes(dir.File("pair.txt"), text + "\n");
  const std::optional<RecordedStop> stop =
      RunRecorded([&] { ReadPairInfo(PairFolder{dir.path()}); });
  // The stop must exist before its status and message are read.
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status, 65);
  // The whole message is compared here, with the full path, because ReadPairInfo names the file it
  // opened.
  EXPECT_EQ(stop->message, "Runtime error 65: data error: " + dir.File("pair.txt") +
                               " holds 1048577 bytes; a pair.txt holds at most 1048576");
}

TEST(PairInfo, StopsOnAnyBadLineNamingIt) {
  const struct {
    std::string bytes;
    const char* message;  // after "Runtime error 65: data error: "
  } kCases[] = {
      {"name = a\nfoo = 1",
       "pair.txt, line 2: unknown key \"foo\" (known: name, wds, discoverer, "
       "ads, hd, hip, ra, dec, parallax, reference, source, start_NAME, published_NAME with "
       "NAME one of P, T, e, a, i, Node, omega, K1, K2, V0, magnitudes, "
       "bolometric_corrections)"},
      {"start_Q = 1", "pair.txt, line 1: unknown key \"start_Q\""},
      {"start_p = 1", "pair.txt, line 1: unknown key \"start_p\""},
      {"start_P = 11.9 yr", "pair.txt, line 1: \"start_P\" is a decimal number, not \"11.9 yr\""},
      {"published_e = .", "\"published_e\" is a decimal number"},
      {"start_T = 1993\nstart_T = 1993", "line 2: \"start_T\" is given again (first on line 1)"},
      {"magnitudes = 5.2", "pair.txt, line 1: \"magnitudes\" is two decimal numbers, one for each"},
      {"bolometric_corrections = 0.1 0.2 0.3", "\"bolometric_corrections\" is two decimal numbers"},
      {"Name = a", "pair.txt, line 1: unknown key \"Name\""},
      {"name = a\r\n\r\nname = b", "pair.txt, line 3: \"name\" is given again (first on line 1)"},
      {"just a name", "pair.txt, line 1: expected \"key = value\", found \"just a name\""},
      {"wds =  ", "pair.txt, line 1: \"wds\" has no value"},
      // A key is shown escaped: no byte of it reaches a terminal as it is.
      {"\x1B]0;t\x07 =", "pair.txt, line 1: \"\\x1B]0;t\\x07\" has no value"},
      {"name = \xC2\x85", "line 1: the value holds a control character (U+0080 ... U+009F)"},
      {"name = a\xEF\xBF\xBE", "noncharacter (U+FFFE, U+FFFF): \"a\\xEF\\xBF\\xBE\""},
      {"source = \xEF\xBF\xBF", "noncharacter"},
      {"name = " + std::string(201, 'a'), "line 1: a name is at most 200 characters, not 201"},
      {"source = " + std::string(256, 'a'), "a source is at most 255 characters, not 256"},
      {"wds = 19464 3344", "pair.txt, line 1: a WDS designation is 5 digits, a sign and 4 digits"},
      {"wds = 1946+3344", "a WDS designation"},
      {"discoverer = ABCDEFGHIJKLMNO", "a discoverer designation is 1 to 14 printable ASCII"},
      {"hip = 0", "a HIP number is a positive integer of at most 6 digits, not \"0\""},
      {"hd = 1234567", "an HD number is a positive integer of at most 6 digits"},
      {"ads = -5", "an ADS number"},
      {"ra = 24 00 00", "pair.txt, line 1: a right ascension is"},
      {"ra = 19 60 00", "a right ascension is"},
      {"ra = 19 46", "a right ascension is"},
      {"ra = 360", "a right ascension is"},
      {"ra = -10", "a right ascension is"},
      {"ra = 19 46 1e1", "a right ascension is"},
      {"dec = +91", "a declination is"},
      {"dec = 90 00 01", "a declination is"},
      {"dec = +33 44 60", "a declination is"},
      {"dec = ++33", "a declination is"},
      {"parallax = 0", "a parallax is a number of mas above 0"},
      {"parallax = 33 +- -1", "a parallax is"},
      {"parallax = 33 1.2", "a parallax is"},
      {"parallax = 33 +- 1.2 arcsec", "a parallax is"},
      {"parallax = nan", "a parallax is"},
      {"reference = Doc 2007",
       "a reference code is 1 to 8 printable ASCII characters without blanks"},
      {"reference = Doc2007dd", "a reference code is"},
      {"name = a\tb", "pair.txt, line 1: the value holds a control character"},
      {"name = \xE9t\xE9", "pair.txt, line 1: bytes that are not UTF-8 text"},
      {"name = \xC0\xAF", "bytes that are not UTF-8 text"},
      {"name = \xED\xA0\x80", "bytes that are not UTF-8 text"},
      {"name = \xE2\x82", "bytes that are not UTF-8 text"},
      {"\xEF\xBB\xBFname = a", "pair.txt starts with a UTF-8 byte-order mark"},
  };
  for (const auto& c : kCases) {
    try {
      // Reaching the next statement means the text was accepted. ADD_FAILURE records that and lets
      // the remaining cases run.
      ParsePairInfo("pair.txt", c.bytes);
      ADD_FAILURE() << c.bytes << ": read without complaint";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 65) << c.bytes;
      // A result of 0 from rfind with start 0 means the message begins with this prefix; no later
      // position is tried.
      EXPECT_EQ(stop.message().rfind("Runtime error 65: data error: ", 0), 0u) << stop.message();
      EXPECT_NE(stop.message().find(c.message), std::string::npos)
          << c.bytes << "\n  message: " << stop.message();
    }
  }
}

}  // namespace
