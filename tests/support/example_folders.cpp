/*
 * Lists the example folders and copies their files into a working directory, all by paths built
 * from SourceDir(), so the current directory does not matter.
 */
#include "support/example_folders.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "support/files.hpp"

namespace fs = std::filesystem;

std::vector<std::string> ExampleFolderNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() + "/examples"))
    if (entry.is_directory() && fs::exists(entry.path() / "input.txt"))
      names.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting keeps the list the same on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

std::string GoldenDir() { return SourceDir() + "/tests/golden"; }

void CopyExampleFolder(const std::string& name, const std::string& directory, bool withReport) {
  const std::string source = SourceDir() + "/examples/" + name;
  // A file the folder lacks is skipped, whereas the report below is read without a check.
  for (const char* file : {"input.txt", "vesa3.res", "ref10.res"})
    if (FileExists(source + "/" + file))
      WriteFileBytes(directory + "/" + file, ReadFileBytes(source + "/" + file));
  if (withReport)
    WriteFileBytes(directory + "/output.txt",
                   ReadFileBytes(GoldenDir() + "/" + name + "/output.txt"));
}

std::string TestNameOf(std::string name) {
  // isalnum is undefined for negative values, which a plain char can hold for bytes beyond ASCII.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}
