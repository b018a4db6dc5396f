/*
 * Reads a list of NAME=VALUE pairs and then holds the named parameters of a model at those values.
 * Parsing knows no model, so it judges only the form of the text; names are looked up when the
 * list is applied. Either step stops the run at the first fault.
 */
#include "fit/fixed_parameters.hpp"

#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"
#include "text/shown_text.hpp"

namespace {

std::string_view Trimmed(std::string_view s) {
  // Text of blanks alone has no first character to keep and gives an empty view.
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

[[noreturn]] void FixFault(const std::string& problem) {
  StopRun(RunErrorCode::kUsageError, "--fix: " + problem);
}

}  // namespace

std::vector<FixedValue> ParseFixedValues(std::string_view text) {
  std::vector<FixedValue> fixed;
  if (Trimmed(text).empty()) FixFault("expected NAME=VALUE,..., found nothing");
  std::size_t start = 0;
  // The <= lets a trailing comma through to the check for an empty entry: "e=0," has size 4, and
  // the second round starts at 4.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view pair = Trimmed(text.substr(start, comma - start));
    start = comma + 1;
    if (pair.empty()) FixFault("an empty entry in " + ShownText(text) + " (NAME=VALUE,...)");
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) FixFault("expected NAME=VALUE, found " + ShownText(pair));
    FixedValue value;
    value.name = std::string(Trimmed(pair.substr(0, eq)));
    const std::string_view number = Trimmed(pair.substr(eq + 1));
    if (value.name.empty()) FixFault("no name before \"=\" in " + ShownText(pair));
    if (!ParseDecimalReal(number, &value.value))
      FixFault("the value of " + value.name + " is a decimal number, not " + ShownText(number));
    // Names are compared as written, so "Node" and "node" both pass here and meet in
    // ApplyFixedValues.
    for (const FixedValue& earlier : fixed)
      if (earlier.name == value.name) FixFault(value.name + " is given twice");
    fixed.push_back(value);
  }
  return fixed;
}

void ApplyFixedValues(FitModel& model, const std::vector<FixedValue>& fixed) {
  for (const FixedValue& f : fixed) {
    const int k = ParameterIndex(model.parameters, f.name);
    if (k < 0) {
      std::string names;
      for (const FitParameter& p : model.parameters) names += (names.empty() ? "" : ", ") + p.name;
      FixFault("the fit has no parameter " + ShownText(f.name) + " (it has " + names + ")");
    }
    FitParameter& p = model.parameters[static_cast<std::size_t>(k)];
    // Catches two spellings of one name; a parameter already fixed before the call stops here as
    // well.
    if (p.fixed) FixFault(p.name + " is given twice");
    p.value = f.value;
    p.fixed = true;
  }
}
