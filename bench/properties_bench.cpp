// Speed of the standard property set of R134a in the liquid and in the vapour:
// each call evaluates a new state (the temperature alternates between two
// values), so the Helmholtz term cache does not answer it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/properties/standard_set.h"
#include "bench_fluids.h"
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

void BM_PropstdR134aLiquid(benchmark::State& state) { propstd_at(state, 261.95, 13.05); }
void BM_PropstdR134aVapour(benchmark::State& state) { propstd_at(state, 336.79, 0.3758); }

BENCHMARK(BM_PropstdR134aLiquid);
BENCHMARK(BM_PropstdR134aVapour);

}  // namespace
