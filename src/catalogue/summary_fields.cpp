/*
 * Flattens a pair's summary into an ordered list of keys and values, the common source of the JSON
 * and listing writers. Small converters turn whatever is absent into the empty alternative of the
 * variant, and SummaryValueText later writes that alternative as empty text. SummaryKeys takes its
 * keys from the same list, so keys and values cannot drift apart.
 */
#include "catalogue/summary_fields.hpp"

#include <cmath>

#include "text/number_text.hpp"
#include "text/output_text.hpp"

namespace {

SummaryValue Real(const std::optional<Extended>& x) {
  // Infinity and NaN count as not known, like a missing number; JSON has no form for either.
  if (!x || !std::isfinite(*x)) return std::monostate{};
  return AsDouble(*x);
}

SummaryValue Whole(const std::optional<long>& n) {
  if (!n) return std::monostate{};
  return *n;
}

// Every text of the summary under the one rule of the outputs.
SummaryValue Text(const std::string& s) {
  if (s.empty()) return std::monostate{};
  return OutputText(s);
}

}  // namespace

std::vector<SummaryField> SummaryFields(const PairSummary& p) {
  const std::optional<ReportElements>& el = p.elements;
  const std::optional<ElementErrors>& errors = p.errors;
  // Takes a pointer to member, so that one lambda serves all the elements and gives nothing when
  // the pair has none.
  auto element = [&el](Extended ReportElements::*member) -> std::optional<Extended> {
    if (!el) return std::nullopt;
    return (*el).*member;
  };
  auto sigma = [&errors](ElementIndex k) -> std::optional<Extended> {
    if (!errors) return std::nullopt;
    return errors->sigma[k];
  };
  std::optional<Extended> s;
  std::optional<long> nu;
  std::string grade;
  if (errors) {
    s = errors->unitWeightError;
    nu = errors->degreesOfFreedom;
    // The grade is one character. Without errors the string stays empty, and Text turns it into a
    // value that is not known.
    grade = std::string(1, errors->grade.grade);
  }
  // The name and directory bypass Text, so an empty one stays an empty string, where an empty wds
  // or message becomes not known.
  return {
      {"name", OutputText(p.name)},
      {"directory", OutputText(p.directory)},
      {"wds", Text(p.wds)},
      {"state", std::string(SummaryStateName(p.state))},
      {"message", Text(p.message)},
      {"run_status", Whole(p.run.status)},
      {"run_seconds", Real(p.run.seconds)},
      {"run_message", Text(p.run.message)},
      {"P", Real(element(&ReportElements::P))},
      {"sigma_P", Real(sigma(kElementP))},
      {"T", Real(element(&ReportElements::T))},
      {"sigma_T", Real(sigma(kElementT))},
      {"e", Real(element(&ReportElements::e))},
      {"sigma_e", Real(sigma(kElementE))},
      {"a", Real(element(&ReportElements::a))},
      {"sigma_a", Real(sigma(kElementA))},
      {"i", Real(element(&ReportElements::i))},
      {"sigma_i", Real(sigma(kElementI))},
      {"node", Real(element(&ReportElements::node))},
      {"sigma_node", Real(sigma(kElementNode))},
      {"omega", Real(element(&ReportElements::omega))},
      {"sigma_omega", Real(sigma(kElementOmega))},
      {"s", Real(s)},
      {"nu", Whole(nu)},
      {"n_used", Whole(p.inUse)},
      {"n_excluded", Whole(p.excluded)},
      {"grade", Text(grade)},
      {"rms", Real(p.rms)},
      {"rms_all", Real(p.rmsAll)},
  };
}

std::vector<std::string> SummaryKeys() {
  std::vector<std::string> keys;
  // A default summary is enough, because the list has the same keys in the same order whatever the
  // pair holds.
  for (const SummaryField& f : SummaryFields(PairSummary{})) keys.emplace_back(f.key);
  return keys;
}

std::string SummaryValueText(const SummaryValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* real = std::get_if<double>(&value)) return ShortestText(*real);
  if (const auto* whole = std::get_if<long>(&value)) return std::to_string(*whole);
  return {};
}
