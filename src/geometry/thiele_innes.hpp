#pragma once

#include "geometry/orbit_elements.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "observations/observation_set.hpp"

// Result of the linear fit of the Thiele-Innes coefficients.
struct ThieleInnesFit {
  ThieleInnesConstants coefficients;  // arcsec
  // 0.5 sqrt(sigma_s^2 + sigma_c^2), the unit-weight errors of the sine
  // (east) and cosine (north) systems, arcsec; kRejectedFit when not valid.
  Extended fitError = 0;
  // False when the fit is degenerate: two or fewer observations in use, a
  // singular system, or a non-finite row (e.g. a hyperbolic anomaly whose
  // cosh overflows). The coefficients are then 0 where they could not be
  // solved.
  bool valid = false;
};

// Least-squares Thiele-Innes coefficients for a fixed (e, T, P) over the
// observations in use (obsExcluded = 0), each row weighted by obsWeight.
//   set      observations, weights and exclusions
//   e, T, P  eccentricity, epoch of periastron (years from the epoch
//            origin), period (years)
// The design rows (X w, Y w | y w) of the sine system and (X w, Y w | x w) of
// the cosine system are held in single precision; the normal equations are
// formed and solved in extended precision, those of the two systems
// together (SolveSharedColumnsPair), to the bit as SolveNormalSingle and
// FitErrorsSingle solve each.
// Notes: the rows live on the caller's stack (8 KB), so fits may run on
// several threads at once; nothing is allocated.
ThieleInnesFit FitThieleInnes(const ObservationSet& set, Extended e, Extended T, Extended P);

// The same fit to orbit-plane coordinates computed beforehand.
//   points  ComputeOrbitPlanePoints of the trial (e, T, P), read for the
//           observations in use
// Returns, to the bit, what FitThieleInnes of that (e, T, P) returns,
// without solving Kepler's equation again.
ThieleInnesFit FitThieleInnes(const ObservationSet& set, const OrbitPlanePoints& points);

// Semi-major axis and orientation of an orbit from its coefficients.
struct OrbitOrientation {
  Extended a = 0;      // in the unit of the coefficients
  Extended incl = 0;   // radians, [0, pi], the system's form
  Extended node = 0;   // radians, [0, 2 pi]
  Extended omega = 0;  // radians, [0, 2 pi]
};

// Campbell elements a, i, node, omega from the four coefficients.
// Of the two equivalent answers (node, omega) and (node + pi, omega + pi) the
// one reached by the half-angle construction is returned.
// Notes: a face-on orbit can make (u + w)(u - w) slightly negative by
// rounding; it is taken as 0. All coefficients 0 give a = 0 and i = pi/2.
// A quotient by zero in the half angles (c1 = c4 or c1 = -c4) takes the
// direction of its numerator (0 for 0/0).
OrbitOrientation ThieleInnesToCampbell(const ThieleInnesConstants& c);

// The coefficients of an orbit with semi-major axis a and the angles omega,
// node, incl (radians, system's inclination):
//   sinCoefX = a (cos w sin N - sin w cos N cos i)
//   cosCoefX = a (cos w cos N + sin w sin N cos i)
//   sinCoefY = a (-sin w sin N - cos w cos N cos i)
//   cosCoefY = a (-sin w cos N + cos w sin N cos i)
ThieleInnesConstants ThieleInnesFromCampbell(Extended a, Extended omega, Extended node,
                                             Extended incl);
