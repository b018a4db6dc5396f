// Writes the synthetic pairs of examples/ (input.txt, README.md and the
// weight tables where a pair has them) into the folder given, by default
// the examples/ folder of the source tree.
//   make_examples --largest DIR  writes LargestThinnedPair (24950 lines) into
//                                DIR/largest-thinned/ instead, for timing
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/example_pairs.hpp"
#include "support/files.hpp"

int main(int argc, char** argv) {
  const bool largest = argc > 2 && std::string(argv[1]) == "--largest";
  const std::string root = largest ? argv[2] : argc > 1 ? argv[1] : SourceDir() + "/examples";
  const std::vector<ExamplePair> pairs =
      largest ? std::vector<ExamplePair>{LargestThinnedPair()} : ExamplePairs();
  for (const ExamplePair& pair : pairs) {
    const std::string dir = root + "/" + pair.name;
    mkdir(dir.c_str(), 0755);
    WriteFileBytes(dir + "/input.txt", ExampleInput(pair));
    WriteFileBytes(dir + "/README.md", ExampleReadme(pair));
    if (!pair.classTable.empty()) {
      WriteFileBytes(dir + "/vesa3.res", pair.classTable);
      WriteFileBytes(dir + "/ref10.res", pair.referenceTable);
    }
    std::printf("%s\n", dir.c_str());
  }
  return 0;
}
