// The layers of orbit-tools stand on geometry, observations and motion: no
// file of analysis, formats or tools (nor its main file) includes the orbit
// search, the pipeline or the run of orbit; analysis includes neither
// formats nor tools, and formats does not include tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace {

namespace fs = std::filesystem;

// The project headers a source file includes ("layer/name.hpp").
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

TEST(ToolsLayering, NoIncludeReachesAboveItsLayer) {
  const char* const kFolders[] = {"text",    "pair",      "check",   "errors",
                                   "ephemeris", "catalogue", "figures", "posterior",
                                   "page",    "imports",   "batch",   "tools"};
  long files = 0;
  for (const char* folder : kFolders) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(SourceDir() + "/src/" + folder)) {
      ++files;
      for (const std::string& include : IncludesOf(entry.path()))
        for (const char* prefix : {"search/", "pipeline/", "run/"})
          EXPECT_NE(include.rfind(prefix, 0), 0u) << entry.path() << " includes " << include;
    }
  }
  EXPECT_GE(files, 10);
  for (const std::string& include : IncludesOf(SourceDir() + "/src/tools_main.cpp"))
    for (const char* prefix : {"search/", "pipeline/", "run/"})
      EXPECT_NE(include.rfind(prefix, 0), 0u) << "src/tools_main.cpp includes " << include;
}

// The posterior composes the errors (its start), the ephemeris and the
// figures; of the capabilities only the page and the subcommands use it.
TEST(ToolsLayering, PosteriorUsesOnlyWhatItComposes) {
  const std::vector<std::string> allowed = {"posterior/", "errors/",   "ephemeris/",
                                            "figures/",   "pair/",     "text/",
                                            "platform/",  "numeric/",  "observations/",
                                            "geometry/",  "motion/"};
  long files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() + "/src/posterior")) {
    ++files;
    for (const std::string& include : IncludesOf(entry.path())) {
      bool found = false;
      for (const std::string& prefix : allowed) found = found || include.rfind(prefix, 0) == 0;
      EXPECT_TRUE(found) << entry.path() << " includes " << include;
    }
  }
  EXPECT_GE(files, 10);
  for (const char* folder : {"text", "pair", "check", "errors", "ephemeris", "catalogue",
                             "figures", "imports", "batch"})
    for (const fs::directory_entry& entry :
         fs::directory_iterator(SourceDir() + "/src/" + folder))
      for (const std::string& include : IncludesOf(entry.path()))
        EXPECT_NE(include.rfind("posterior/", 0), 0u) << entry.path() << " includes " << include;
}

}  // namespace
