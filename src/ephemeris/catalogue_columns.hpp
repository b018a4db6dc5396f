#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"
#include "ephemeris/ephemeris_table.hpp"

// Output in the fixed columns of the orbit catalogue and of the circulars
// that announce new orbits.

// The catalogue's ephemeris layout: two heading lines (the column names;
// the epochs over their theta and rho), an empty line, then one line per
// orbit:
//   columns 1-10 WDS, 13-26 discoverer designation, 30 grade, 37-44
//   reference, then per epoch theta (0.1 degree, ending in column 54 for
//   the first epoch) and rho (0.001 arcsec, ending in column 61), every
//   further epoch 15 columns to the right.
// An epoch is headed by its year ("2005"), with decimals when it is not a
// whole year ("2005.5"). Lines end with a line feed and no trailing blank.
std::string CatalogueEphemerisLayout(const std::vector<OrbitEphemeris>& orbits);

// The ephemeris as the circulars print it beside a new orbit: per orbit a
// line of the WDS and discoverer designations, then for each epoch (two
// consecutive years as a rule) the epoch, theta (0.1 degree) and rho
// (0.001 arcsec); a heading line first.
std::string CircularEphemeris(const std::vector<OrbitEphemeris>& orbits);

// Catalogue lines, each ended with a line feed (FormatCatalogueLine).
std::string CatalogueLines(const std::vector<CatalogueOrbit>& orbits);

// The two-line block of a new orbit in the circulars: the designations,
// P, a, i, node, T, e, omega as the catalogue line shows them (with the
// unit letter where it is not y, a, y), the reference, and the ephemeris
// for the epochs of `ephemeris` (epoch, theta, rho each); under each
// element its error ("." missing ones left blank).
std::string CircularBlock(const CatalogueOrbit& orbit, const Ephemeris& ephemeris);
