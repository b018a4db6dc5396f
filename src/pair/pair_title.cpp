#include "pair/pair_title.hpp"

#include "platform/file_facts.hpp"

std::string PairTitle(const PairInfo& info, const PairFolder& folder) {
  if (info.name) return *info.name;
  std::string title;
  if (info.discoverer) title = *info.discoverer;
  if (info.wds) title += (title.empty() ? "WDS " : " = WDS ") + *info.wds;
  if (!title.empty()) return title;
  return DirectoryName(folder.directory);
}
