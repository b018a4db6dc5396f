// The folders of src/ and what each may include. The core's layers stand on
// one another in one line (platform <- numeric <- observations <- geometry
// <- motion <- search <- pipeline <- run); the companion's capabilities
// stand on geometry, observations and motion, never on the search, the
// pipeline or the run, and on the shared base of text helpers (text) and
// the finished pair folder (pair). A capability includes another only
// where it composes it, as the table says; nothing includes the page or the
// subcommands (tools). A folder of src/ that the table does not name fails
// the test, so a new capability states its place when it lands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace {

namespace fs = std::filesystem;

// The project headers a source file includes ("folder/name.hpp").
std::vector<std::string> IncludesOf(const fs::path& file) {
  std::vector<std::string> includes;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::string directive = "#include \"";
    if (line.rfind(directive, 0) == 0)
      includes.push_back(line.substr(directive.size(), line.find('"', directive.size()) -
                                                           directive.size()));
  }
  return includes;
}

// The folder of an include ("errors" of "errors/mass_sum.hpp"), empty for
// a file of src/ itself.
std::string FolderOf(const std::string& include) {
  const std::size_t slash = include.find('/');
  return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

// Each folder and the folders it may include besides itself.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    std::map<std::string, std::set<std::string>> m;
    const std::vector<std::string> core = {"platform", "numeric", "observations", "geometry",
                                           "motion",   "search",  "pipeline",     "run"};
    for (std::size_t k = 0; k < core.size(); ++k)
      m[core[k]] = std::set<std::string>(core.begin(), core.begin() + k);
    // The layers of orbit below the search, on which the companion stands.
    const std::set<std::string> below = {"platform", "numeric", "observations", "geometry",
                                         "motion"};
    auto companion = [&](const std::string& folder, std::set<std::string> capabilities) {
      capabilities.insert(below.begin(), below.end());
      if (folder != "text") capabilities.insert("text");
      if (folder != "text" && folder != "pair") capabilities.insert("pair");
      m[folder] = capabilities;
    };
    companion("text", {});
    companion("pair", {});
    companion("check", {});
    companion("errors", {});
    companion("catalogue", {"errors"});
    companion("ephemeris", {"catalogue", "errors"});
    companion("figures", {"ephemeris", "catalogue", "errors", "combined"});
    companion("page", {"figures", "ephemeris", "catalogue", "errors", "combined", "fit",
                       "posterior"});
    companion("imports", {"catalogue", "check"});
    companion("batch", {"catalogue", "errors"});
    // The local fit starts from a run, pair.txt or a catalogue line's orbit.
    companion("fit", {"errors", "catalogue", "ephemeris"});
    companion("update", {"fit", "errors", "catalogue", "ephemeris"});
    // Combined orbits: the local fit with the velocities as a further data type.
    companion("combined", {"fit", "errors"});
    // The posterior: the errors' residuals, the ephemeris's positions and
    // figures of its own (the corner plot) in the figures' style; with
    // velocities the combined model and its local fit.
    companion("posterior", {"errors", "ephemeris", "catalogue", "figures", "combined", "fit"});
    companion("tools", {"check", "errors", "catalogue", "ephemeris", "figures", "page",
                        "imports", "batch", "fit", "update", "combined", "posterior"});
    return m;
  }();
  return allowed;
}

TEST(SourceLayering, EveryIncludeStaysWithinWhatItsFolderMayUse) {
  const auto& allowed = AllowedIncludes();
  long files = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(SourceDir() + "/src")) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    const auto rule = allowed.find(name);
    ASSERT_NE(rule, allowed.end()) << "src/" << name << " is not in the table of folders";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
      ++files;
      for (const std::string& include : IncludesOf(entry.path())) {
        const std::string used = FolderOf(include);
        EXPECT_TRUE(used == name || rule->second.count(used) > 0)
            << entry.path() << " includes " << include;
      }
    }
  }
  EXPECT_GE(files, 200);
}

// No unit stands on another that stands on it: the headers a unit's source
// file includes, and the headers those include in turn, never include the
// unit's own header (a struct two units share lives in a unit below both).
TEST(SourceLayering, NoUnitIncludesItselfBackThroughAnother) {
  const fs::path src = SourceDir() + "/src";
  std::map<std::string, std::vector<std::string>> headerIncludes;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src))
    if (entry.path().extension() == ".hpp")
      headerIncludes[fs::relative(entry.path(), src).string()] = IncludesOf(entry.path());
  long units = 0;
  for (const auto& [header, unused] : headerIncludes) {
    const fs::path source = src / fs::path(header).replace_extension(".cpp");
    if (!fs::exists(source)) continue;
    ++units;
    std::set<std::string> seen;
    std::vector<std::string> pending;
    for (const std::string& include : IncludesOf(source))
      if (include != header) pending.push_back(include);
    while (!pending.empty()) {
      const std::string next = pending.back();
      pending.pop_back();
      if (!seen.insert(next).second) continue;
      EXPECT_NE(next, header) << source << " reaches its own header again";
      if (next == header) break;
      const auto found = headerIncludes.find(next);
      if (found != headerIncludes.end())
        pending.insert(pending.end(), found->second.begin(), found->second.end());
    }
  }
  EXPECT_GE(units, 100);
}

TEST(SourceLayering, TheMainFilesIncludeOnlyTheirOwnTop) {
  const struct {
    const char* file;
    const char* top;
  } kMains[] = {{"main.cpp", "run"}, {"tools_main.cpp", "tools"}};
  for (const auto& main : kMains) {
    const auto& allowed = AllowedIncludes().at(main.top);
    for (const std::string& include : IncludesOf(SourceDir() + "/src/" + main.file)) {
      const std::string used = FolderOf(include);
      EXPECT_TRUE(used == main.top || allowed.count(used) > 0)
          << "src/" << main.file << " includes " << include;
    }
  }
}

}  // namespace
