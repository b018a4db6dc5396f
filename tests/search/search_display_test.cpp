/*
 * Pins the text of the search block to the character, once as a whole and once by single lines
 * where a number outgrows its field, is negative or belongs to a fixed element.
 */
#include "search/search_display.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AppendSearchBlock, TheTenLines) {
  SearchDisplay d;
  d.e = 0.24L;
  d.epochOfPeriastron = 1993.15L;
  d.P = 11.919L;
  d.iteration = 12;
  d.equations = 17;
  d.restarts = 3;
  d.rms = 0.0023456L;
  d.lambda = 1e-5L;
  d.minutes = 0.5L;
  d.testCount = 4;
  std::string out;
  AppendSearchBlock(out, d);
  // The empty first line and the last line, a single space, count among the ten.
  EXPECT_EQ(out,
            "\n"
            "e=   0.24000     var\n"
            "T=1993.15000     var\n"
            "P=  11.91900     var\n"
            "itr=   12 N.Eq.=   17 d.l.= 3\n"
            "RMS=0.00234560000000000000\n"  // 20 decimals widen the field of 15
            "lamda= 1.000000E-0005\n"
            "Minutes=   0.50000\n"
            "N.tests=4\n"
            " \n");
}

TEST(AppendSearchBlock, FixedElementsAndTheFinalSearch) {
  SearchDisplay d;
  d.free.T = false;
  d.testCount = -10;  // the final search after ten candidates
  d.iteration = 123456;
  d.restarts = 123;
  std::string out;
  AppendSearchBlock(out, d);
  EXPECT_NE(out.find("T=   0.00000 not var\n"), std::string::npos);
  EXPECT_NE(out.find("e=   0.00000     var\n"), std::string::npos);
  // Six digits widen the field of 5 and three widen the field of 2; no digit is cut.
  EXPECT_NE(out.find("itr=123456 N.Eq.=    0 d.l.=123\n"), std::string::npos);
  EXPECT_NE(out.find("N.tests=-10\n"), std::string::npos);
}

}  // namespace
