#pragma once

#include <string>
#include <vector>

#include "support/synthetic_pair.hpp"

// The synthetic pairs of examples/, made from known elements.
struct ExamplePair {
  std::string name;         // folder under examples/
  std::string description;  // first line of its README
  TextbookOrbit orbit;
  std::vector<Extended> epochs;
  Extended noise = 0;  // arcsec per rectangular coordinate; 0: exact measures
  unsigned seed = 0;
  // Gross errors planted after the noise: (index from 0, d rho arcsec, d theta degrees).
  struct Outlier {
    int index;
    Extended dRho;
    Extended dTheta;
  };
  std::vector<Outlier> outliers;
  // Weight tables written beside input.txt; empty: none.
  std::string classTable;
  std::string referenceTable;
};

const std::vector<ExamplePair>& ExamplePairs();

// A pair of the largest file the reader takes: 24950 lines with 4 mas of
// noise, which it thins to 499 (groups of 50). Not one of examples/ (a run
// takes about a minute on one core); the benchmark script writes it for
// timing (make_examples --largest).
ExamplePair LargestThinnedPair();

// The measures of an example, outliers included.
std::vector<Measure> ExampleMeasures(const ExamplePair& pair);
// Its observation file.
std::string ExampleInput(const ExamplePair& pair);
// Its README: the generating elements and how the measures were made.
std::string ExampleReadme(const ExamplePair& pair);
