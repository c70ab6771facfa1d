// Speed of the standard property set of R134a in the liquid and in the vapour:
// each call evaluates a new state (the temperature alternates between two
// values), so the Helmholtz term cache does not answer it. And the heat
// capacities alone at superheated-vapour states as a coil's sub-steps ask
// them: temperature and density both new at every call (a walk of a thousand
// states that no cache keeps), of R134a and of the blend R410A.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fluids.h"
#include "library/properties/standard_set.h"
#include "library/setup/setup.h"

namespace {

void propstd_at(benchmark::State& state, double T, double D) {
  bench::load_project_fluid("R134A.FLD");
  valmeko::CompVec x{};
  x[1] = 1.0;
  double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  double step = 0.01;
  for (auto _ : state) {
    step = -step;
    valmeko::PROPSTD(T + step, D, x, P, e, h, s, cv, cp, w, hjt);
    benchmark::DoNotOptimize(w);
  }
}

constexpr int kWalkStates = 1000;

void heat_capacities_along(benchmark::State& state, const valmeko::CompVec& x, double T, double D) {
  double cv = 0, cp = 0;
  int n = 0;
  for (auto _ : state) {
    n = (n + 1) % kWalkStates;
    valmeko::CPCVTD(T + 0.01 * n, D * (1.0 - 1e-4 * n), x, cv, cp);
    benchmark::DoNotOptimize(cp);
  }
}

void BM_PropstdR134aLiquid(benchmark::State& state) { propstd_at(state, 261.95, 13.05); }
void BM_PropstdR134aVapour(benchmark::State& state) { propstd_at(state, 336.79, 0.3758); }

void BM_CpcvtdR134aVapour(benchmark::State& state) {
  bench::load_project_fluid("R134A.FLD");
  valmeko::CompVec x{};
  x[1] = 1.0;
  heat_capacities_along(state, x, 320.0, 0.5);
}

void BM_CpcvtdR410AVapour(benchmark::State& state) {
  heat_capacities_along(state, bench::load_blend({"R32.FLD", "R125.FLD"}, {0.6976, 0.3024}), 320.0, 0.9);
}

BENCHMARK(BM_PropstdR134aLiquid);
BENCHMARK(BM_PropstdR134aVapour);
BENCHMARK(BM_CpcvtdR134aVapour);
BENCHMARK(BM_CpcvtdR410AVapour);

}  // namespace
