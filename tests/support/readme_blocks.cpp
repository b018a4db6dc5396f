/*
 * Cuts a fenced block out of the README by searching for its fences.
 */
#include "support/readme_blocks.hpp"

#include "support/files.hpp"

std::vector<std::string> ReadmeCodeBlockAfter(const std::string& marker) {
  const std::string text = ReadFileBytes(SourceDir() + "/README.md");
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  const std::size_t open = text.find("```\n", at);
  // If open is npos, open + 4 wraps to 3, so both results can be checked together below.
  const std::size_t close = text.find("\n```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return {};
  return LinesOf(text.substr(open + 4, close + 1 - (open + 4)));
}
