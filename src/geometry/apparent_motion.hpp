#pragma once

#include "platform/extended.hpp"

// Apparent motion parameters of the companion at one reference epoch (the
// epoch origin of the observation set), always kept in this order.
struct ApparentMotion {
  Extended rho0 = 0;             // separation, arcsec
  Extended theta0 = 0;           // position angle, degrees
  Extended rhoRate = 0;          // arcsec per year
  Extended thetaRate = 0;        // degrees per year
  Extended curvatureRadius = 0;  // radius of curvature of the apparent path, arcsec
  Extended radialVelocity = 0;   // relative radial velocity, km/s
  Extended mass = 0;             // total mass, solar masses
  Extended parallax = 0;         // arcsec; 1 gives the mass for unit parallax
};
