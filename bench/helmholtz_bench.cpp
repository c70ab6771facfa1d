// Speed of the Helmholtz term sum: every residual derivative up to third order
// of R134a (21 power and exponential terms), and of R1234yf (with Gaussian
// terms), carbon dioxide and water (Gaussian and nonanalytic terms) for
// comparison, at new states and at new densities of one temperature.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/eos/phihlm.h"
#include "library/setup/setup.h"

namespace {

using valmeko::PHIHLM;

// Derivative orders (itau, idel) a property set asks for.
constexpr std::array<std::array<int, 2>, 10> kAllOrders = {
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}, {2, 1}}};

// States spread over liquid, vapour and supercritical regions (tau, delta).
constexpr std::array<std::array<double, 2>, 8> kStates = {{{1.45, 2.6},
                                                           {1.40, 2.5},
                                                           {1.12, 0.08},
                                                           {1.08, 0.12},
                                                           {0.85, 1.1},
                                                           {0.95, 0.9},
                                                           {1.01, 1.02},
                                                           {1.30, 0.01}}};

void load(const char* file) {
  valmeko::FileNameList files;
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(1, files, "", "DEF", ierr, herr);
  if (ierr > 0) {
    std::fprintf(stderr, "%s\n", herr.c_str());
    std::exit(1);
  }
}

double all_orders(double tau, double delta) {
  double sum = 0.0;
  for (const auto& order : kAllOrders) sum += PHIHLM(1, order[0], order[1], tau, delta);
  return sum;
}

// Both variables change on every state.
void AllDerivativesNewState(benchmark::State& bench, const char* file) {
  load(file);
  std::size_t n = 0;
  for (auto _ : bench) {
    const auto& s = kStates[n++ % kStates.size()];
    benchmark::DoNotOptimize(all_orders(s[0], s[1]));
  }
  bench.SetItemsProcessed(bench.iterations());
}

// A density iteration: the temperature stays, the density changes.
void AllDerivativesNewDensity(benchmark::State& bench, const char* file) {
  load(file);
  std::size_t n = 0;
  for (auto _ : bench) {
    const auto& s = kStates[n++ % kStates.size()];
    benchmark::DoNotOptimize(all_orders(1.1, s[1]));
  }
  bench.SetItemsProcessed(bench.iterations());
}

// Pressure and its density derivative at new densities (the density solver's pair).
void PressurePairNewDensity(benchmark::State& bench, const char* file) {
  load(file);
  std::size_t n = 0;
  for (auto _ : bench) {
    const double delta = kStates[n++ % kStates.size()][1];
    benchmark::DoNotOptimize(PHIHLM(1, 0, 1, 1.1, delta) + PHIHLM(1, 0, 2, 1.1, delta));
  }
}

// alpha_r alone at new states.
void ValueNewState(benchmark::State& bench, const char* file) {
  load(file);
  std::size_t n = 0;
  for (auto _ : bench) {
    const auto& s = kStates[n++ % kStates.size()];
    benchmark::DoNotOptimize(PHIHLM(1, 0, 0, s[0], s[1]));
  }
}

// All orders again at the state just evaluated: answered from the cache.
void AllDerivativesSameState(benchmark::State& bench, const char* file) {
  load(file);
  all_orders(1.1, 0.9);
  for (auto _ : bench) benchmark::DoNotOptimize(all_orders(1.1, 0.9));
}

BENCHMARK_CAPTURE(AllDerivativesNewState, R134a, "R134A.FLD");
BENCHMARK_CAPTURE(AllDerivativesNewDensity, R134a, "R134A.FLD");
BENCHMARK_CAPTURE(PressurePairNewDensity, R134a, "R134A.FLD");
BENCHMARK_CAPTURE(ValueNewState, R134a, "R134A.FLD");
BENCHMARK_CAPTURE(AllDerivativesSameState, R134a, "R134A.FLD");
BENCHMARK_CAPTURE(AllDerivativesNewState, R1234yf, "R1234YF.FLD");
BENCHMARK_CAPTURE(AllDerivativesNewDensity, R1234yf, "R1234YF.FLD");
// Carbon dioxide and water: Gaussian and nonanalytic critical-region terms.
BENCHMARK_CAPTURE(AllDerivativesNewState, CO2, "CO2.FLD");
BENCHMARK_CAPTURE(AllDerivativesNewDensity, CO2, "CO2.FLD");
BENCHMARK_CAPTURE(PressurePairNewDensity, CO2, "CO2.FLD");
BENCHMARK_CAPTURE(ValueNewState, CO2, "CO2.FLD");
BENCHMARK_CAPTURE(AllDerivativesNewState, Water, "WATER.FLD");

}  // namespace
