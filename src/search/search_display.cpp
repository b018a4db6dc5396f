/*
 * Formats the status block of a search as text appended to the caller's string, which the search
 * clears beforehand and then writes to the console.
 */
#include "search/search_display.hpp"

#include "platform/number_format.hpp"

namespace {

void AppendElementLine(std::string& out, const char* label, Extended value, bool free) {
  out += label;
  AppendFixed(out, value, 10, 5);
  // Both endings are eight characters long, so either one covers the other when the block is
  // redrawn in place.
  out += free ? "     var\n" : " not var\n";
}

}  // namespace

void AppendSearchBlock(std::string& out, const SearchDisplay& d) {
  out += "\n";
  AppendElementLine(out, "e=", d.e, d.free.e);
  AppendElementLine(out, "T=", d.epochOfPeriastron, d.free.T);
  AppendElementLine(out, "P=", d.P, d.free.P);
  out += "itr=";
  AppendInteger(out, d.iteration, 5);
  out += " N.Eq.=";
  AppendInteger(out, d.equations, 5);
  out += " d.l.=";
  AppendInteger(out, d.restarts, 2);
  out += "\nRMS=";
  AppendFixed(out, d.rms, 15, 20);
  out += "\nlamda=";
  AppendExponent(out, d.lambda, 15);
  out += "\nMinutes=";
  AppendFixed(out, d.minutes, 10, 5);
  out += "\nN.tests=";
  AppendInteger(out, d.testCount);
  out += "\n \n";
}
