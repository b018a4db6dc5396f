#include "ephemeris/position_errors.hpp"

#include <algorithm>
#include <cmath>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kRadiansPerDegree = kPi / 180;

// The Thiele-Innes constants of the usual notation and their derivatives.
struct Constants {
  Extended A = 0;
  Extended B = 0;
  Extended F = 0;
  Extended G = 0;
};

Extended Quadratic(const ElementVector& u, const ElementMatrix& c, const ElementVector& v) {
  Extended sum = 0;
  for (int j = 0; j < kElementCount; ++j)
    for (int k = 0; k < kElementCount; ++k) sum += u[j] * c[j][k] * v[k];
  return sum;
}

}  // namespace

std::optional<PositionDerivatives> DerivativesAtEpoch(const ReportElements& el, Extended t) {
  if (!(el.e >= 0 && el.e < 1) || !(el.P > 0)) return std::nullopt;
  const Extended w = el.omega * kRadiansPerDegree;
  const Extended n = el.node * kRadiansPerDegree;
  const Extended i = el.i * kRadiansPerDegree;
  const Extended sw = std::sin(w), cw = std::cos(w);
  const Extended sn = std::sin(n), cn = std::cos(n);
  const Extended si = std::sin(i), ci = std::cos(i);
  const Extended a = el.a;
  Constants c;
  c.A = a * (cw * cn - sw * sn * ci);
  c.B = a * (cw * sn + sw * cn * ci);
  c.F = a * (-sw * cn - cw * sn * ci);
  c.G = a * (-sw * sn + cw * cn * ci);
  // The constants' derivatives with respect to omega, the node and i follow
  // from the formulas above: d/d omega (A, B, F, G) = (F, G, -A, -B),
  // d/d node = (-B, A, -G, F), and d/di = a sin i (sw sn, -sw cn, cw sn, -cw cn).
  const Constants dOmega{c.F, c.G, -c.A, -c.B};
  const Constants dNode{-c.B, c.A, -c.G, c.F};
  const Constants dIncl{a * si * sw * sn, -a * si * sw * cn, a * si * cw * sn, -a * si * cw * cn};

  const Extended meanAnomaly = (t - el.T) * 2 * kPi / el.P;
  const Extended anomaly = SolveKepler(meanAnomaly, el.e);
  const Extended sE = std::sin(anomaly), cE = std::cos(anomaly);
  const Extended root = std::sqrt(1 - el.e * el.e);
  const Extended X = cE - el.e;
  const Extended Y = root * sE;
  // E - e sin E = M: dE/dM = 1 / (1 - e cos E), dE/de = sin E / (1 - e cos E).
  const Extended dEdM = 1 / (1 - el.e * cE);
  const Extended dEde = sE * dEdM;
  const Extended dXdM = -sE * dEdM;
  const Extended dYdM = root * cE * dEdM;
  const Extended dXde = -sE * dEde - 1;
  const Extended dYde = -el.e / root * sE + root * cE * dEde;
  const Extended dMdT = -2 * kPi / el.P;
  const Extended dMdP = -meanAnomaly / el.P;

  const Extended north = c.A * X + c.F * Y;
  const Extended east = c.B * X + c.G * Y;
  const Extended rho2 = north * north + east * east;
  if (!(rho2 > 0)) return std::nullopt;
  const Extended rho = std::sqrt(rho2);

  PositionDerivatives d;
  // A change (dNorth, dEast) of the rectangular position moves rho by its
  // radial part and theta (radians) by its tangential part over rho.
  auto put = [&](int k, Extended dNorth, Extended dEast) {
    d.rho[k] = (north * dNorth + east * dEast) / rho;
    d.theta[k] = (north * dEast - east * dNorth) / rho2 / kRadiansPerDegree;
  };
  auto inPlane = [&](Extended dX, Extended dY) {
    return std::pair<Extended, Extended>{c.A * dX + c.F * dY, c.B * dX + c.G * dY};
  };
  auto ofConstants = [&](const Constants& k) {
    return std::pair<Extended, Extended>{k.A * X + k.F * Y, k.B * X + k.G * Y};
  };
  const auto [nP, eP] = inPlane(dXdM * dMdP, dYdM * dMdP);
  put(kElementP, nP, eP);
  const auto [nT, eT] = inPlane(dXdM * dMdT, dYdM * dMdT);
  put(kElementT, nT, eT);
  const auto [nE, eE] = inPlane(dXde, dYde);
  put(kElementE, nE, eE);
  put(kElementA, north / a, east / a);
  const auto [nI, eI] = ofConstants(dIncl);
  put(kElementI, nI * kRadiansPerDegree, eI * kRadiansPerDegree);
  const auto [nN, eN] = ofConstants(dNode);
  put(kElementNode, nN * kRadiansPerDegree, eN * kRadiansPerDegree);
  const auto [nW, eW] = ofConstants(dOmega);
  put(kElementOmega, nW * kRadiansPerDegree, eW * kRadiansPerDegree);
  return d;
}

PositionErrors PropagateToPosition(const PositionDerivatives& d, const ElementMatrix& c) {
  PositionErrors e;
  const Extended varTheta = std::max<Extended>(Quadratic(d.theta, c, d.theta), 0);
  const Extended varRho = std::max<Extended>(Quadratic(d.rho, c, d.rho), 0);
  e.sigmaTheta = std::sqrt(varTheta);
  e.sigmaRho = std::sqrt(varRho);
  if (e.sigmaTheta > 0 && e.sigmaRho > 0)
    e.correlation =
        std::clamp<Extended>(Quadratic(d.theta, c, d.rho) / (e.sigmaTheta * e.sigmaRho), -1, 1);
  return e;
}
