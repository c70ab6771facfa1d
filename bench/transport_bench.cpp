// Speed of the transport entry for R134a: the liquid by its own correlations
// (viscosity, conductivity with the crossover enhancement), and the same state
// by extended corresponding states (viscosity below its range). Each call
// evaluates a new state (the temperature alternates between two values); the
// "States" variants go round eight liquid and vapour states, so that neither
// temperature nor density repeats from one call to the next (for R410A too).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fluids.h"
#include "library/flash/density_solver.h"
#include "library/setup/setup.h"
#include "library/transport/transport_entry.h"
#include "library/transport/viscosity_store.h"

namespace {

void trnprp_at(benchmark::State& state, double T, double D, double eta_tmin) {
  bench::load_project_fluid("R134A.FLD");
  const double tmin = valmeko::VISCCOEF->tmin[1];
  valmeko::VISCCOEF->tmin[1] = eta_tmin;
  valmeko::CompVec x{};
  x[1] = 1.0;
  double eta = 0, tcx = 0;
  int ierr = 0;
  std::string herr;
  double step = 0.01;
  for (auto _ : state) {
    step = -step;
    valmeko::TRNPRP(T + step, D, x, eta, tcx, ierr, herr);
    benchmark::DoNotOptimize(tcx);
  }
  valmeko::VISCCOEF->tmin[1] = tmin;
}

void BM_TrnprpR134aLiquid(benchmark::State& state) { trnprp_at(state, 261.94837661, 13.0504743016, 169.85); }
void BM_TrnprpR134aVapour(benchmark::State& state) { trnprp_at(state, 336.790769927, 0.375765102393, 169.85); }
void BM_TrnprpR134aLiquidByEcs(benchmark::State& state) { trnprp_at(state, 261.94837661, 13.0504743016, 270.0); }

// A state of the sample coil's range: liquid (kph 1) or vapour (kph 2).
struct TpState {
  double T, P;
  int kph;
};

// TRNPRP at eight states in turn, their densities solved once before the timing.
void trnprp_in_turn(benchmark::State& state, const valmeko::CompVec& z, const TpState (&states)[8]) {
  double D[8] = {};
  int ierr = 0;
  std::string herr;
  for (int i = 0; i < 8; ++i) valmeko::TPRHO(states[i].T, states[i].P, z, states[i].kph, 0, D[i], ierr, herr);
  double eta = 0, tcx = 0;
  int i = 0;
  for (auto _ : state) {
    valmeko::TRNPRP(states[i].T, D[i], z, eta, tcx, ierr, herr);
    benchmark::DoNotOptimize(tcx);
    i = (i + 1) & 7;
  }
  if (ierr > 0) state.SkipWithError(herr.c_str());
}

// Liquid and vapour states of the sample coil's range, each at its own T and P.
void BM_TrnprpR134aStates(benchmark::State& state) {
  bench::load_project_fluid("R134A.FLD");
  const double tmin = valmeko::VISCCOEF->tmin[1];
  valmeko::VISCCOEF->tmin[1] = 169.85;
  valmeko::CompVec x{};
  x[1] = 1.0;
  constexpr TpState kStates[] = {{250.0, 1000.0, 1}, {300.0, 300.0, 2}, {270.0, 1500.0, 1}, {320.0, 500.0, 2},
                                 {290.0, 1200.0, 1}, {340.0, 800.0, 2}, {310.0, 2000.0, 1}, {360.0, 1000.0, 2}};
  trnprp_in_turn(state, x, kStates);
  valmeko::VISCCOEF->tmin[1] = tmin;
}

// R410A (R32 by corresponding states, R125 by its own correlations, the
// blend mixed by corresponding states): liquid and vapour states of the sample
// coil's range in turn, as the coil asks for them.
void BM_TrnprpR410AStates(benchmark::State& state) {
  const valmeko::CompVec z = bench::load_blend({"R32.FLD", "R125.FLD"}, {0.6976, 0.3024});
  constexpr TpState kStates[] = {{290.0, 3000.0, 1}, {330.0, 2800.0, 2}, {300.0, 3200.0, 1}, {340.0, 3000.0, 2},
                                 {310.0, 3000.0, 1}, {350.0, 2600.0, 2}, {295.0, 2700.0, 1}, {360.0, 3100.0, 2}};
  trnprp_in_turn(state, z, kStates);
}

BENCHMARK(BM_TrnprpR134aLiquid);
BENCHMARK(BM_TrnprpR134aVapour);
BENCHMARK(BM_TrnprpR134aLiquidByEcs);
BENCHMARK(BM_TrnprpR134aStates);
BENCHMARK(BM_TrnprpR410AStates);

}  // namespace
