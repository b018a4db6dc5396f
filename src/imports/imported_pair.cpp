#include "imports/imported_pair.hpp"

#include "imports/weight_codes.hpp"
#include "pair/pair_folder.hpp"
#include "text/output_text.hpp"
#include "text/utf8_text.hpp"
#include "platform/directories.hpp"
#include "platform/directory_lock.hpp"
#include "platform/file_checks.hpp"
#include "platform/files_together.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr const char* kWhyReplaceable = "the import replaces it and it must be writable";

// A value for one line of pair.txt: a control character (a line end above
// all) would end the line, and pair.txt is UTF-8 text; so a control
// character, and in a text that is not UTF-8 every byte above 127, is
// written as \xNN (in UTF-8, as the outputs write texts).
std::string OneLine(const std::string& text) {
  if (IsUtf8(text)) return OutputText(text);
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) {
      line += "\\x";
      line.push_back(kHex[u >> 4]);
      line.push_back(kHex[u & 15]);
    } else {
      line.push_back(c);
    }
  }
  return line;
}

// "BU  137" and "AB" as "BU 137 AB".
std::string SingleBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out.push_back(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

ImportedPairInfo PairInfoOfWdsImport(const WdsImport& import, const std::string& source,
                                     const std::optional<std::string>& name) {
  ImportedPairInfo info;
  const WdsSummaryLine& s = import.summary;
  info.name = name ? *name : SingleBlanks(s.discoverer + " " + s.components);
  info.wds = import.wds;
  if (!s.designation.empty()) info.discoverer = s.designation;
  info.ra = s.ra;
  info.dec = s.dec;
  info.source = source;
  info.orbits = import.orbits;
  return info;
}

std::string SourceName(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos && name.size() > 1) name = name.substr(slash + 1);
  return LeadingCharacters(OneLine(name), kLongestSourceName);
}

std::string ObservationFileText(const std::vector<ImportedMeasure>& measures,
                                const std::string& source) {
  std::string text;
  if (!source.empty()) text = "# imported by orbit-tools from " + OneLine(source) + "\n";
  for (const ImportedMeasure& m : measures) {
    text += m.epoch + " " + m.theta + " " + m.rho;
    if (!m.code.empty()) text.append(" ").append(CodeToken(m.code));
    text += "\n";
  }
  return text;
}

std::string PairInfoText(const ImportedPairInfo& info) {
  std::string text = "# imported by orbit-tools from " + OneLine(info.source) + "\n";
  // pair.txt's reader drops the blanks around a value, so a value of blanks
  // alone is none and its entry is left out.
  auto entry = [&text](const char* key, const std::optional<std::string>& value) {
    if (value && value->find_first_not_of(" \t") != std::string::npos)
      text += std::string(key) + " = " + OneLine(*value) + "\n";
  };
  entry("name", info.name);
  entry("wds", info.wds);
  entry("discoverer", info.discoverer);
  entry("ra", info.ra);
  entry("dec", info.dec);
  entry("source", info.source);
  for (const auto& [key, value] : info.entries) entry(key.c_str(), value);
  if (info.orbits.empty()) return text;

  text += "\n# The published orbit" + std::string(info.orbits.size() > 1 ? "s" : "") +
          " of the file's ORBITAL ELEMENTS, for comparison (orbit and\n"
          "# orbit-tools do not read these lines). Units as the file gives them: P in y years,\n"
          "# d days, c centuries or h hours; a in a arcsec or m milliarcsec; T in y years or\n"
          "# d days; i, Node and omega in degrees.\n";
  for (const PublishedOrbit& orbit : info.orbits) {
    text += "# orbit " + OneLine(orbit.designation);
    if (!orbit.reference.empty()) text += ", reference " + OneLine(orbit.reference);
    if (!orbit.grade.empty()) text += ", grade " + OneLine(orbit.grade);
    text += " (line " + std::to_string(orbit.line) + " of the file)\n";
    for (int k = 0; k < kPublishedElementCount; ++k) {
      const PublishedElement& e = orbit.elements[static_cast<std::size_t>(k)];
      std::string name = kPublishedElementNames[static_cast<std::size_t>(k)];
      name.resize(5, ' ');
      // Appended piece by piece: GCC 12 warns falsely on a sum of strings here.
      text += "#   ";
      text += name;
      text += " = ";
      text += e.value.empty() ? "." : OneLine(e.value);
      if (!e.unit.empty()) text.append(" ").append(OneLine(e.unit));
      if (!e.error.empty()) text.append(" +/- ").append(OneLine(e.error));
      text += "\n";
    }
  }
  return text;
}

void WriteImportedPair(const std::string& directory, const std::string& observations,
                       const std::string& pairInfo, bool replace,
                       const std::vector<ImportedFile>& others) {
  MakeDirectories(directory);
  const DirectoryLock lock(directory, LockMode::kExclusive);
  const PairFolder folder{directory};
  if (!replace) {
    std::vector<const char*> names = {kObservationFileName, kPairInfoFileName};
    for (const ImportedFile& other : others) names.push_back(other.name);
    for (const char* name : names)
      if (NameExists(directory + "/" + name))
        StopRun(RunErrorCode::kFileAccessDenied,
                folder.PathOf(name) +
                    " exists, and an import replaces the files it writes only when told to "
                    "(--force); nothing was written");
  }
  // Every file is complete on the disk before any replaces its old one
  // (links followed, as a run follows a linked input.txt), so that a stop
  // or a file that cannot be made leaves the old pair whole; input.txt is
  // renamed last, so that the folder holds the new pair only once all its
  // files are there.
  std::vector<FileContent> files;
  for (const ImportedFile& other : others)
    files.push_back({FollowLinks(directory + "/" + other.name), other.bytes});
  files.push_back({FollowLinks(directory + "/" + kPairInfoFileName), pairInfo});
  files.push_back({FollowLinks(directory + "/" + kObservationFileName), observations});
  ReplaceFilesTogether(files, ".import", kWhyReplaceable);
}
