/*
 * Finds a code block in the documentation by a marker text, so that tests can compare what the
 * documents show with what the programs do.
 */
#include "support/readme_blocks.hpp"

#include <algorithm>
#include <filesystem>

#include "support/files.hpp"

namespace {

// README.md and every docs/**/*.md, in that order.
std::vector<std::string> DocumentationFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> docs;
  const fs::path root = fs::path(SourceDir()) / "docs";
  if (fs::exists(root))
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
      if (entry.path().extension() == ".md") docs.push_back(entry.path().string());
  // Directory iteration has no fixed order; sorting makes the choice of file repeatable.
  std::sort(docs.begin(), docs.end());
  docs.insert(docs.begin(), SourceDir() + "/README.md");
  return docs;
}

}  // namespace

std::vector<std::string> DocCodeBlockAfter(const std::string& marker) {
  for (const std::string& file : DocumentationFiles()) {
    const std::string text = ReadFileBytes(file);
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) continue;
    const std::size_t open = text.find("```\n", at);
    const std::size_t close = text.find("\n```", open + 4);
    // The first file with the marker decides: without a complete block after it, later files are
    // not tried.
    if (open == std::string::npos || close == std::string::npos) return {};
    // Keeps the line feed before the closing fence, so the last line is ended like the others.
    return LinesOf(text.substr(open + 4, close + 1 - (open + 4)));
  }
  return {};
}
