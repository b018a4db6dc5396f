#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"
#include "posterior/posterior_result.hpp"

// The ephemeris of a posterior: at each epoch the distribution of theta
// and rho over the posterior's samples.
struct PosteriorEphemerisRow {
  Extended epoch = 0;
  // theta in degrees, referred to the equinox of the ephemeris's row (its
  // precession added to every sample); the percentiles of the angle taken
  // around the run's theta, so an interval across north reads 355 … 5 as
  // -5 … 5 about it, then shown in [0, 360). maximumPosterior: the position
  // of the orbit of highest posterior density. autocorrelationTime unused.
  QuantityPosterior theta;
  QuantityPosterior rho;  // arcsec
};

// The rows for the epochs of an ephemeris of the run.
//   ephemeris    ComputeEphemeris of the run's orbit (its epochs, its theta
//                and the precession of each row)
//   posterior    with samples
//   epochOrigin  the run's t0 (years)
std::vector<PosteriorEphemerisRow> PosteriorEphemeris(const Ephemeris& ephemeris,
                                                      const PosteriorResult& posterior,
                                                      Extended epochOrigin);

// The rows as a text table: epoch, theta with its 68 % and 95 % intervals,
// rho likewise; a heading line first and a line saying how many samples
// and what equinox (`equinoxSentence`) last.
std::string PosteriorEphemerisListing(const std::vector<PosteriorEphemerisRow>& rows,
                                      const PosteriorResult& posterior,
                                      const std::string& equinoxSentence);

// The rows as JSON: {"samples", "rows": [{"epoch", "theta": {"median",
// "p16", "p84", "p2_5", "p97_5", "maximum_posterior"}, "rho": {...}}]}.
std::string PosteriorEphemerisJson(const std::vector<PosteriorEphemerisRow>& rows,
                                   const PosteriorResult& posterior);
