#include "pair/pair_title.hpp"

#include "platform/file_facts.hpp"
#include "text/output_text.hpp"

std::string PairTitle(const PairInfo& info, const PairFolder& folder) {
  if (info.name) return OutputText(*info.name);
  std::string title;
  if (info.discoverer) title = *info.discoverer;
  if (info.wds) title += (title.empty() ? "WDS " : " = WDS ") + *info.wds;
  if (!title.empty()) return title;
  // A folder's name is any bytes: not UTF-8, control characters.
  return OutputText(DirectoryName(folder.directory));
}
