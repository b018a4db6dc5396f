#pragma once

#include <cstdint>
#include <string>

#include "platform/extended.hpp"
#include "platform/indexed_array.hpp"

// Observations stored at most; a file may hold more lines, which are counted
// (and thinned to fit, see ThinObservations).
inline constexpr long kMaxStored = 499;

template <class T>
using ObsArray = OneBased<T, kMaxStored>;

// Reference code of an observation whose line in the observation file names
// none.
inline constexpr const char* kObservationFileRef = "--------";

// The measurements of the one pair a run processes, shared by every
// computation of the system. Indexed from 1.
struct ObservationSet {
  // Observations counted; after reading a file it is the number of lines
  // read, which may exceed kMaxStored until the set is thinned.
  std::int16_t obsCount = 0;
  // While reading: the running sum of the epochs; afterwards their mean
  // (years). Stored epochs are relative to it.
  Extended epochOrigin = 0;

  ObsArray<Extended> obsEpoch;        // years, relative to epochOrigin
  ObsArray<Extended> obsTheta;        // position angle, degrees
  ObsArray<Extended> obsRho;          // separation, arcsec
  ObsArray<Extended> obsRhoSinTheta;  // rho sin theta, arcsec (towards east)
  ObsArray<Extended> obsRhoCosTheta;  // rho cos theta, arcsec (towards north)
  // Reference code, 8 characters: the code after rho in the observation
  // file, normalised (ObservationFileCode), or kObservationFileRef.
  ObsArray<std::string> obsRef;

  // Weight of each observation in every fit, capped and scaled to a mean of 1.
  ObsArray<Extended> obsWeight;
  // 0: the observation is in use; any other value leaves it out of every fit
  // and residual sum (3: excluded as an outlier by the orbit search).
  ObsArray<std::int16_t> obsExcluded;
};
