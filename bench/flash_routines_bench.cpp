// Speed of the flashes on the simulation's road for R134a: TPFLSH for a
// subcooled liquid and a superheated vapour, PHFLSH for single-phase and
// two-phase states, and PQFLSH inside the dome. The saturation cache stays on,
// as in the simulation, where the same saturation states come back often.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fluids.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/setup/setup.h"

namespace {

valmeko::CompVec load_r134a() {
  bench::load_project_fluid("R134A.FLD");
  valmeko::CompVec z{};
  z[1] = 1.0;
  return z;
}

struct Outputs {
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  valmeko::CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

void tpflsh_at(benchmark::State& state, double T, double P) {
  const valmeko::CompVec z = load_r134a();
  Outputs o;
  for (auto _ : state) {
    valmeko::TPFLSH(T, P, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    benchmark::DoNotOptimize(o.D);
  }
  if (o.ierr != 0) state.SkipWithError(o.herr.c_str());
}

// h taken from TPFLSH at (T, P) for a single-phase state, or from the quality
// q at P for a two-phase one.
void phflsh_at(benchmark::State& state, double T, double P, double q) {
  const valmeko::CompVec z = load_r134a();
  Outputs o;
  if (q < 0.0) {
    valmeko::TPFLSH(T, P, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  } else {
    valmeko::PQFLSH(P, q, z, valmeko::kQualityMolar, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.e, o.h, o.s, o.Cv, o.Cp, o.w,
                    o.ierr, o.herr);
  }
  const double h = o.h;
  for (auto _ : state) {
    valmeko::PHFLSH(P, h, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    benchmark::DoNotOptimize(o.T);
  }
  if (o.ierr > 0) state.SkipWithError(o.herr.c_str());
}

void pqflsh_at(benchmark::State& state, double P, double q) {
  const valmeko::CompVec z = load_r134a();
  Outputs o;
  for (auto _ : state) {
    valmeko::PQFLSH(P, q, z, valmeko::kQualityMolar, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.e, o.h, o.s, o.Cv, o.Cp, o.w,
                    o.ierr, o.herr);
    benchmark::DoNotOptimize(o.T);
  }
  if (o.ierr != 0) state.SkipWithError(o.herr.c_str());
}

void BM_TPFLSH_SubcooledLiquid(benchmark::State& state) { tpflsh_at(state, 300.0, 1000.0); }
void BM_TPFLSH_SuperheatedVapour(benchmark::State& state) { tpflsh_at(state, 300.0, 500.0); }
void BM_PHFLSH_SuperheatedVapour(benchmark::State& state) { phflsh_at(state, 330.0, 1000.0, -1.0); }
void BM_PHFLSH_SubcooledLiquid(benchmark::State& state) { phflsh_at(state, 300.0, 1500.0, -1.0); }
void BM_PHFLSH_TwoPhase(benchmark::State& state) { phflsh_at(state, 0.0, 1000.0, 0.4); }
void BM_PQFLSH_TwoPhase(benchmark::State& state) { pqflsh_at(state, 1000.0, 0.4); }
void BM_PQFLSH_Bubble(benchmark::State& state) { pqflsh_at(state, 1000.0, 0.0); }

BENCHMARK(BM_TPFLSH_SubcooledLiquid);
BENCHMARK(BM_TPFLSH_SuperheatedVapour);
BENCHMARK(BM_PHFLSH_SuperheatedVapour);
BENCHMARK(BM_PHFLSH_SubcooledLiquid);
BENCHMARK(BM_PHFLSH_TwoPhase);
BENCHMARK(BM_PQFLSH_TwoPhase);
BENCHMARK(BM_PQFLSH_Bubble);

}  // namespace
