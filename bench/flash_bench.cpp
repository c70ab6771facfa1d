// Speed of the density solver for R134a: the liquid root (261.95 K, 382.5 kPa)
// and the vapour root (336.79 K, 915.7 kPa), without a start value. The
// temperature alternates by 0.01 K so that no cache answers a call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fluids.h"
#include "library/flash/density_solver.h"
#include "library/setup/setup.h"

namespace {

void tprho_at(benchmark::State& state, double T, double P, int kph) {
  bench::load_project_fluid("R134A.FLD");
  valmeko::CompVec x{};
  x[1] = 1.0;
  double step = 0.01, D = 0.0;
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    step = -step;
    valmeko::TPRHO(T + step, P, x, kph, 0, D, ierr, herr);
    benchmark::DoNotOptimize(D);
  }
  if (ierr > 0) state.SkipWithError(herr.c_str());
}

void BM_TprhoLiquidR134a(benchmark::State& state) { tprho_at(state, 261.94837661, 382.522783172, 1); }
void BM_TprhoVapourR134a(benchmark::State& state) { tprho_at(state, 336.790769927, 915.72134405, 2); }

}  // namespace

BENCHMARK(BM_TprhoLiquidR134a);
BENCHMARK(BM_TprhoVapourR134a);
