#include "imports/inp_import.hpp"

#include <map>

#include "pair/pair_folder.hpp"
#include "platform/number_format.hpp"

namespace {

constexpr std::size_t kCodeLength = 8;
constexpr Extended kLeftOutSigma = 1;  // arcsec

// The start and published elements of pair.txt, in their order.
const char* const kStartNames[] = {"P", "T", "e", "a", "i", "Node", "omega", "K1", "K2", "V0"};

std::string VelocityLine(const InpVelocity& v) {
  const char* component = v.tag == "Va" ? "A" : v.tag == "Vb" ? "B" : nullptr;
  std::string line = v.time + " " + v.velocity + " " + v.sigma + " " +
                     (component ? std::string(component) : v.tag);
  if (!v.rest.empty()) line += " " + v.rest;
  return line + "\n";
}

}  // namespace

std::string SigmaCode(const std::string& sigma, long number) {
  if (sigma.size() + 1 > kCodeLength ||
      sigma.find_first_not_of("0123456789.") != std::string::npos) {
    const std::string digits = std::to_string(number);
    std::string code(kCodeLength - digits.size(), '0');
    code[0] = 'S';
    return code.append(digits);
  }
  // Ending in a digit: a run's rewrite of input.txt cuts what follows the
  // file's last digit.
  std::string code = "S" + sigma;
  if (sigma.find('.') == std::string::npos && code.size() < kCodeLength) code += '.';
  code.append(kCodeLength - code.size(), '0');
  return code;
}

InpImport ImportInp(const InpFile& inp, const std::string& source) {
  InpImport out;
  out.observations = "# imported by orbit-tools from " + source + "\n";
  std::map<std::string, std::string> codeOfSigma;  // sigma text -> code
  std::map<std::string, long> uses;
  std::string commonest;
  for (const InpPosition& p : inp.positions) {
    auto [at, inserted] = codeOfSigma.emplace(p.sigma, "");
    if (inserted) at->second = SigmaCode(p.sigma, static_cast<long>(codeOfSigma.size()));
    if (++uses[p.sigma] > uses[commonest]) commonest = p.sigma;
    if (p.sigmaValue >= kLeftOutSigma) ++out.leftOut;
    out.observations += p.epoch + " " + p.theta + " " + p.rho + " " + at->second + "\n";
  }
  out.classTable = "allmal  1  0  0.0  " + commonest + "\n";
  for (const auto& [sigma, code] : codeOfSigma) out.classTable += code + " 0 0.0 " + sigma + "\n";
  out.referenceTable = "";

  if (!inp.velocities.empty()) {
    out.velocities = "# imported by orbit-tools from " + source +
                     "\n# time: JD (JD - 2400000)\n# time V sigma component (km/s)\n";
    for (const InpVelocity& v : inp.velocities) {
      out.velocities += VelocityLine(v);
      if (v.tag != "Va" && v.tag != "Vb") ++out.blends;
    }
  }

  ImportedPairInfo& info = out.pair;
  if (!inp.name.empty()) info.name = inp.name;
  if (inp.raHours) {
    // Just below 24 hours rounds to 360 degrees, which is 0.
    info.ra = FormatTrimmedFixed(*inp.raHours * 15, 6);
    if (info.ra == "360") info.ra = "0";
  }
  if (inp.decDegrees) info.dec = FormatTrimmedFixed(*inp.decDegrees, 6);
  info.source = source;
  for (const char* prefix : {"start_", "published_"})
    for (const char* name : kStartNames)
      if (const auto e = inp.elements.find(name); e != inp.elements.end())
        info.entries.emplace_back(prefix + std::string(name), e->second);
  return out;
}

std::string InpImportReport(const InpFile& inp, const InpImport& import,
                            const std::string& directory) {
  const PairFolder folder{directory};
  std::string text = inp.source + ": " + std::to_string(inp.positions.size()) + " positions, " +
                     std::to_string(inp.velocities.size()) + " velocities, " +
                     std::to_string(inp.comments) + " comment lines";
  if (import.leftOut > 0)
    text += "\n  kept but weighing nothing (sigma >= 1 arcsec): " + std::to_string(import.leftOut);
  if (import.blends > 0)
    text += "\n  velocity lines of another tag than Va, Vb (written, skipped by rv.txt's "
            "reader): " + std::to_string(import.blends);
  text += "\n  wrote " + folder.PathOf(kObservationFileName) + ", " +
          folder.PathOf(kClassTableName) + ", " + folder.PathOf(kReferenceTableName) + ", ";
  if (!import.velocities.empty()) text += folder.PathOf(kVelocityFileName) + ", ";
  text += folder.PathOf(kPairInfoFileName);
  return text;
}
