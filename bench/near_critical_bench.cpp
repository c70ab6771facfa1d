// Speed of PHFLSH and PSFLSH near the critical point of the two fluids whose
// equations carry nonanalytic critical-region terms, carbon dioxide and water:
// single-phase states just above the critical pressure, where the flashes
// evaluate those terms at every step.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_fluids.h"
#include "library/flash/ph_flash.h"
#include "library/flash/tp_flash.h"

namespace {

struct Outputs {
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  valmeko::CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// h and s taken from TPFLSH at (T, P) of the fluid file.
Outputs state_at(const char* file, double T, double P, valmeko::CompVec& z) {
  bench::load_project_fluid(file);
  z = valmeko::CompVec{};
  z[1] = 1.0;
  Outputs o;
  valmeko::TPFLSH(T, P, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  return o;
}

void phflsh_near_critical(benchmark::State& state, const char* file, double T, double P) {
  valmeko::CompVec z;
  Outputs o = state_at(file, T, P, z);
  if (o.ierr > 0) state.SkipWithError(("TPFLSH: " + o.herr).c_str());
  const double h = o.h;
  for (auto _ : state) {
    valmeko::PHFLSH(P, h, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    benchmark::DoNotOptimize(o.T);
  }
  if (o.ierr > 0) state.SkipWithError(("PHFLSH: " + o.herr).c_str());
}

void psflsh_near_critical(benchmark::State& state, const char* file, double T, double P) {
  valmeko::CompVec z;
  Outputs o = state_at(file, T, P, z);
  if (o.ierr > 0) state.SkipWithError(("TPFLSH: " + o.herr).c_str());
  const double s = o.s;
  for (auto _ : state) {
    valmeko::PSFLSH(P, s, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    benchmark::DoNotOptimize(o.T);
  }
  if (o.ierr > 0) state.SkipWithError(("PSFLSH: " + o.herr).c_str());
}

// Critical points: CO2 304.13 K, 7377 kPa; water 647.10 K, 22064 kPa.
BENCHMARK_CAPTURE(phflsh_near_critical, CO2, "CO2.FLD", 306.0, 7500.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(psflsh_near_critical, CO2, "CO2.FLD", 306.0, 7500.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(phflsh_near_critical, Water, "WATER.FLD", 650.0, 22500.0)->Unit(benchmark::kMicrosecond);

}  // namespace
