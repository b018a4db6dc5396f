#include "posterior/posterior_orbits.hpp"

#include "figures/orbit_path.hpp"
#include "pair/orbit_model.hpp"

void AddPosteriorOrbits(OrbitFigure& figure, const PosteriorResult& posterior, Extended epochOrigin,
                        int count) {
  const std::size_t size = posterior.draws.size();
  const std::size_t drawn = std::min(size, static_cast<std::size_t>(count));
  for (std::size_t n = 0; n < drawn; ++n) {
    const PosteriorSample& s = posterior.draws[n * size / drawn];
    ElementVector elements{};
    for (int k = 0; k < kElementCount; ++k) elements[k] = s[k];
    if (!(elements[kElementE] >= 0 && elements[kElementE] < 1 && elements[kElementA] > 0 &&
          elements[kElementP] > 0))
      continue;
    const OrbitModel model = MakeOrbitModel(ReportElementsOf(elements), epochOrigin);
    // Coarser than the orbit itself: a hundred faint lines show a spread,
    // not a shape, and the figure stays small.
    std::vector<SkyPoint> path = SampleApparentOrbit(model, {0.03L, 6});
    for (const SkyPoint& p : path) figure.bounds.Include(p);
    figure.fainterOrbits.push_back(std::move(path));
  }
}
