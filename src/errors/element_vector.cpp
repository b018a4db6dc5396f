/*
 * Converts the elements between the report's named fields and the ElementIndex order, copying
 * values without changing units, and counts the measures in use.
 */
#include "errors/element_vector.hpp"

long MeasuresInUse(const ObservationSet& set) {
  long n = 0;
  // Measures are numbered from 1, so the loop includes obsCount.
  for (long i = 1; i <= set.obsCount; ++i) n += set.obsExcluded[i] == 0 ? 1 : 0;
  return n;
}

ElementVector ElementVectorOf(const ReportElements& e) {
  ElementVector v{};
  v[kElementP] = e.P;
  v[kElementT] = e.T;
  v[kElementE] = e.e;
  v[kElementA] = e.a;
  v[kElementI] = e.i;
  v[kElementNode] = e.node;
  v[kElementOmega] = e.omega;
  return v;
}

ReportElements ReportElementsOf(const ElementVector& v) {
  ReportElements e;
  e.P = v[kElementP];
  e.T = v[kElementT];
  e.e = v[kElementE];
  e.a = v[kElementA];
  e.i = v[kElementI];
  e.node = v[kElementNode];
  e.omega = v[kElementOmega];
  return e;
}
