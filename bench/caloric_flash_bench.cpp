// Speed of the flashes from temperature, density or pressure with a caloric
// property, from temperature and density, from enthalpy and entropy, and of
// the dispatcher, for R134a: a superheated vapour at 330 K and 1000 kPa, a
// subcooled liquid at 280 K and 1500 kPa, and a two-phase state at 300 K and
// quality 0.4 (molar). The TDFLSH single-phase states are also timed at a new
// temperature each call (0.001 K steps over 2 K at the reference density), so
// that no store of the last saturation state answers.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_fluids.h"
#include "library/flash/ab_flash.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"

namespace {

using valmeko::CompVec;

// Holds either a reference state or the results of a timed flash. Every number starts at zero, so
// a field the chosen flash takes as input and does not return stays zero.
struct Outputs {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// Loading happens on each call, before any timing. The composition array counts from 1, like the
// file list in load_project_fluid, so the pure fluid is z[1] = 1.
CompVec load_r134a() {
  bench::load_project_fluid("R134A.FLD");
  CompVec z{};
  z[1] = 1.0;
  return z;
}

enum class Kind { kVapour, kLiquid, kTwoPhase };

// The reference state of a kind, with its T, P, D, h, s, e.
Outputs reference(Kind kind, const CompVec& z) {
  Outputs o;
  // Inside the dome of a pure fluid T fixes P, so a T-P flash could not tell one quality from
  // another; the state is set by T and quality instead. The quality goes in as a constant, so o.q
  // stays 0 here.
  if (kind == Kind::kTwoPhase) {
    o.T = 300.0;
    valmeko::TQFLSH(o.T, 0.4, z, valmeko::kQualityMolar, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.e, o.h, o.s, o.Cv, o.Cp, o.w,
                    o.ierr, o.herr);
    return o;
  }
  // At 1000 kPa R134a boils near 312 K, so 330 K is vapour; at 280 K it boils near 370 kPa, so
  // 1500 kPa is liquid.
  o.T = kind == Kind::kVapour ? 330.0 : 280.0;
  o.P = kind == Kind::kVapour ? 1000.0 : 1500.0;
  valmeko::TPFLSH(o.T, o.P, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  return o;
}

// Flash is a template parameter so that each lambda is called directly, without the indirect call
// a std::function would add to the timed loop. The lambda takes its inputs from ref and writes
// only to o, so every iteration solves the same problem.
template <class Flash>
void run(benchmark::State& state, Kind kind, Flash flash) {
  const CompVec z = load_r134a();
  const Outputs ref = reference(kind, z);
  Outputs o;
  for (auto _ : state) {
    flash(z, ref, o);
    benchmark::DoNotOptimize(o.D);
  }
  // Checked after the loop to keep the test out of the timing; o.ierr is that of the last call.
  // Codes below 100, negative ones included, let the result stand.
  if (o.ierr >= 100) state.SkipWithError(o.herr.c_str());
}

// One T and h can belong to two states of different density, so kr is passed on to choose the
// root: 2 for the liquid, 0 for the vapour and two-phase cases.
void th(benchmark::State& state, Kind kind, int kr) {
  run(state, kind, [kr](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::THFLSH(r.T, r.h, z, kr, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr,
                    o.herr);
  });
}

void ts(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::TSFLSH(r.T, r.s, z, 0, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  });
}

void dh(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::DHFLSH(r.D, r.h, z, o.T, o.P, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  });
}

// T and D repeat exactly on each call, unlike in td_new_temperatures.
void td(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::TDFLSH(r.T, r.D, z, o.P, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  });
}

// TDFLSH at the reference density and a new temperature each call.
void td_new_temperatures(benchmark::State& state, Kind kind) {
  const CompVec z = load_r134a();
  const Outputs ref = reference(kind, z);
  Outputs o;
  long i = 0;
  for (auto _ : state) {
    // The vapour runs from 330.000 to 331.999 K and then starts again, so a temperature returns
    // only after 2000 calls. Warming at fixed density leads both the vapour and the liquid away
    // from saturation, so they stay single-phase.
    const double T = ref.T + 0.001 * static_cast<double>(i++ % 2000);
    valmeko::TDFLSH(T, ref.D, z, o.P, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    // Density is an input here, so the pressure is the result kept alive.
    benchmark::DoNotOptimize(o.P);
  }
  if (o.ierr >= 100) state.SkipWithError(o.herr.c_str());
}

void pd(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::PDFLSH(r.P, r.D, z, o.T, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  });
}

void hs(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::HSFLSH(r.h, r.s, z, o.T, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  });
}

// Same inputs and root choice 0 as th for the vapour and two-phase cases, so the difference in
// time from the matching THFLSH benchmark is the dispatcher's share.
void ab_th(benchmark::State& state, Kind kind) {
  run(state, kind, [](const CompVec& z, const Outputs& r, Outputs& o) {
    valmeko::ABFLSH("TH", r.T, r.h, z, 0, o.T, o.P, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w,
                    o.ierr, o.herr);
  });
}

// In these wrappers s is the benchmark state, not entropy.
void BM_THFLSH_Vapour(benchmark::State& s) { th(s, Kind::kVapour, 0); }
void BM_THFLSH_LiquidHigherRoot(benchmark::State& s) { th(s, Kind::kLiquid, 2); }
void BM_THFLSH_TwoPhase(benchmark::State& s) { th(s, Kind::kTwoPhase, 0); }
void BM_TSFLSH_Vapour(benchmark::State& s) { ts(s, Kind::kVapour); }
void BM_TSFLSH_Liquid(benchmark::State& s) { ts(s, Kind::kLiquid); }
void BM_TSFLSH_TwoPhase(benchmark::State& s) { ts(s, Kind::kTwoPhase); }
void BM_DHFLSH_Vapour(benchmark::State& s) { dh(s, Kind::kVapour); }
void BM_TDFLSH_Vapour(benchmark::State& s) { td(s, Kind::kVapour); }
void BM_TDFLSH_Liquid(benchmark::State& s) { td(s, Kind::kLiquid); }
void BM_TDFLSH_TwoPhase(benchmark::State& s) { td(s, Kind::kTwoPhase); }
void BM_TDFLSH_Vapour_NewTemperatures(benchmark::State& s) { td_new_temperatures(s, Kind::kVapour); }
void BM_TDFLSH_Liquid_NewTemperatures(benchmark::State& s) { td_new_temperatures(s, Kind::kLiquid); }
void BM_PDFLSH_Vapour(benchmark::State& s) { pd(s, Kind::kVapour); }
void BM_PDFLSH_Liquid(benchmark::State& s) { pd(s, Kind::kLiquid); }
void BM_PDFLSH_TwoPhase(benchmark::State& s) { pd(s, Kind::kTwoPhase); }
void BM_HSFLSH_Vapour(benchmark::State& s) { hs(s, Kind::kVapour); }
void BM_HSFLSH_Liquid(benchmark::State& s) { hs(s, Kind::kLiquid); }
void BM_ABFLSH_TH_Vapour(benchmark::State& s) { ab_th(s, Kind::kVapour); }
void BM_ABFLSH_TH_TwoPhase(benchmark::State& s) { ab_th(s, Kind::kTwoPhase); }

// No unit is set, so times appear in nanoseconds, the library's default. A new wrapper runs only
// once it is registered here too.
BENCHMARK(BM_THFLSH_Vapour);
BENCHMARK(BM_THFLSH_LiquidHigherRoot);
BENCHMARK(BM_THFLSH_TwoPhase);
BENCHMARK(BM_TSFLSH_Vapour);
BENCHMARK(BM_TSFLSH_Liquid);
BENCHMARK(BM_TSFLSH_TwoPhase);
BENCHMARK(BM_DHFLSH_Vapour);
BENCHMARK(BM_TDFLSH_Vapour);
BENCHMARK(BM_TDFLSH_Liquid);
BENCHMARK(BM_TDFLSH_TwoPhase);
BENCHMARK(BM_TDFLSH_Vapour_NewTemperatures);
BENCHMARK(BM_TDFLSH_Liquid_NewTemperatures);
BENCHMARK(BM_PDFLSH_Vapour);
BENCHMARK(BM_PDFLSH_Liquid);
BENCHMARK(BM_PDFLSH_TwoPhase);
BENCHMARK(BM_HSFLSH_Vapour);
BENCHMARK(BM_HSFLSH_Liquid);
BENCHMARK(BM_ABFLSH_TH_Vapour);
BENCHMARK(BM_ABFLSH_TH_TwoPhase);

}  // namespace
