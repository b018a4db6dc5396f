#pragma once

#include <string>
#include <vector>

// The pair folders of examples/ and the reports kept for them under
// tests/golden/.

// Every folder of examples/ that holds an input.txt, sorted by name.
std::vector<std::string> ExampleFolderNames();

// The folder of the kept reports, tests/golden.
std::string GoldenDir();

// Copies the files a run reads (input.txt and the weight tables it has) of
// examples/<name> into `directory`; with `withReport` also the kept report
// tests/golden/<name>/output.txt, so that the folder looks as a run of orbit
// leaves it.
void CopyExampleFolder(const std::string& name, const std::string& directory, bool withReport);

// A name usable in a test's name: every character but letters and digits
// as "_".
std::string TestNameOf(std::string name);
