/*
 * Estimates over how many steps a chain stays correlated: each walker's centred series goes
 * through an FFT to its autocorrelation, and the average over walkers is summed until the window
 * closes.
 */
#include "posterior/autocorrelation.hpp"

#include <complex>
#include <unsupported/Eigen/FFT>

double IntegratedAutocorrelationTime(const std::vector<double>& series, int walkers, long steps) {
  // Zero-padded to twice a power of two, so the circular correlation of the
  // FFT is the linear one.
  std::size_t length = 1;
  while (length < static_cast<std::size_t>(steps)) length *= 2;
  // For 1000 steps, 1024 doubles to 2048.
  length *= 2;
  Eigen::FFT<double> fft;
  std::vector<double> padded(length);
  std::vector<std::complex<double>> spectrum;
  std::vector<double> correlation;
  std::vector<double> mean(static_cast<std::size_t>(steps), 0.0);
  int counted = 0;
  for (int w = 0; w < walkers; ++w) {
    double average = 0;
    for (long s = 0; s < steps; ++s) average += series[static_cast<std::size_t>(s * walkers + w)];
    average /= static_cast<double>(steps);
    std::fill(padded.begin(), padded.end(), 0.0);
    for (long s = 0; s < steps; ++s)
      padded[static_cast<std::size_t>(s)] =
          series[static_cast<std::size_t>(s * walkers + w)] - average;
    fft.fwd(spectrum, padded);
    // The inverse transform of the squared magnitudes is the autocorrelation.
    for (auto& c : spectrum) c = std::norm(c);
    fft.inv(correlation, spectrum);
    // A walker that never moved has no correlation to add.
    if (!(correlation[0] > 0)) continue;
    // Counts only walkers that moved, so the average below is not diluted by the others.
    ++counted;
    for (long s = 0; s < steps; ++s)
      mean[static_cast<std::size_t>(s)] +=
          correlation[static_cast<std::size_t>(s)] / correlation[0];
  }
  if (counted == 0) return 1;
  for (double& r : mean) r /= counted;
  double tau = 1;
  for (long m = 1; m < steps; ++m) {
    tau += 2 * mean[static_cast<std::size_t>(m)];
    // tau already includes lag m here: with tau at 3, the sum stops at m = 15.
    if (static_cast<double>(m) >= kAutocorrelationWindow * tau) return tau;
  }
  return tau;
}
