/*
 * Joins a pair's directory and a file name, adding a slash only where needed.
 */
#include "pair/pair_folder.hpp"

std::string PairFolder::PathOf(std::string_view fileName) const {
  if (directory.empty() || directory == ".") return std::string(fileName);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += fileName;
  return path;
}
