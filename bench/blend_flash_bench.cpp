// Speed of TPFLSH for blends at the edges of the two-phase envelope against
// ordinary blend states: R410A (R32/R125 0.6976/0.3024 mole fractions) above
// its critical pressure, where no bubble or dew point exists, beside a
// subcooled and a two-phase state; R407C (R32/R125/R134a) 1 mK inside its
// bubble line. Each call moves the temperature by 1 mK, so that the saturation
// result cache does not answer (alternately up and down: a state 1 mK below
// the stored bubble point is decided from it; the rising walk never is). PHFLSH inside the dome of the two-component
// R410A and the three-component R407C at a vapour fraction near 0.4, the
// pressure moved by 1 Pa each call for the same reason.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_fluids.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/setup/setup.h"

namespace {

using bench::load_blend;
using valmeko::CompVec;

CompVec load_r410a() { return load_blend({"R32.FLD", "R125.FLD"}, {0.6976, 0.3024}); }
CompVec load_r407c() {
  return load_blend({"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.381109419954, 0.179558888662, 0.439331691384});
}

void tpflsh_near(benchmark::State& state, const CompVec& z, double T, double P) {
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  double t = T;
  for (auto _ : state) {
    valmeko::TPFLSH(t, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(D);
    t = t == T ? T + 0.001 : T;
  }
  if (ierr > 0) state.SkipWithError(herr.c_str());
}

void BM_TPFLSH_R410A_AboveCriticalPressure(benchmark::State& state) {
  tpflsh_near(state, load_r410a(), 409.5, 5559.0);
}
void BM_TPFLSH_R410A_NearCriticalVapour(benchmark::State& state) {
  tpflsh_near(state, load_r410a(), 346.2, 4900.0);
}
void BM_TPFLSH_R410A_Subcooled(benchmark::State& state) { tpflsh_near(state, load_r410a(), 300.0, 3000.0); }
void BM_TPFLSH_R410A_TwoPhase(benchmark::State& state) { tpflsh_near(state, load_r410a(), 300.0, 1738.0); }
// T rises by 1 mK every call: no stored bubble point lies at or above T (the
// points kept from the last pass, 20 K higher, are too far to be used).
void BM_TPFLSH_R410A_SubcooledRising(benchmark::State& state) {
  const CompVec z = load_r410a();
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  // 20,000 temperatures from 290 K, then again: all stay below the bubble
  // point at 3000 kPa (about 322 K) however many iterations are run.
  long k = 0;
  for (auto _ : state) {
    const double t = 290.0 + 0.001 * static_cast<double>(k++ % 20000);
    valmeko::TPFLSH(t, 3000.0, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(D);
  }
  if (ierr > 0 || q != -998.0) state.SkipWithError(("TPFLSH: " + herr).c_str());
}
// The bubble point of R407C at 1800 kPa lies at 314.3308 K.
void BM_TPFLSH_R407C_InsideBubbleLine(benchmark::State& state) {
  tpflsh_near(state, load_r407c(), 314.3318, 1800.0);
}

// PHFLSH at a given enthalpy with P moved by 1 Pa every other call, so that
// the saturation cache does not answer; the last call's T, q and error.
struct PhLast {
  double T = 0.0, q = 0.0;
  int ierr = 0;
  std::string herr;
};
PhLast phflsh_alternating(benchmark::State& state, const CompVec& z, double P, double hgiven) {
  double D = 0, Dl = 0, Dv = 0, e = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  PhLast last;
  double p = P;
  for (auto _ : state) {
    valmeko::PHFLSH(p, hgiven, z, last.T, D, Dl, Dv, x, y, last.q, e, s, Cv, Cp, w, last.ierr, last.herr);
    benchmark::DoNotOptimize(last.T);
    p = p == P ? P + 0.001 : P;
  }
  return last;
}

void phflsh_two_phase(benchmark::State& state, const CompVec& z, double P) {
  double T = 0, D = 0, Dl = 0, Dv = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::PQFLSH(P, 0.4, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  if (ierr > 0) {
    state.SkipWithError(herr.c_str());
    return;
  }
  const PhLast last = phflsh_alternating(state, z, P, h);
  if (last.ierr > 0 || last.q < 0.39 || last.q > 0.41) state.SkipWithError(("PHFLSH: " + last.herr).c_str());
}

// TQFLSH and PQFLSH of a blend inside the dome, at a vapour fraction of 0.4
// and next to the bubble line (1e-3): T moved by 1 mK, P by 1 Pa every call,
// so that the saturation store does not answer (R407C at 300 K, R410A at
// 2000 kPa).
void quality_flash_alternating(benchmark::State& state, const CompVec& z, bool given_T, double value, double q) {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  const double step = given_T ? 0.001 : 1.0;
  double v = value;
  for (auto _ : state) {
    if (given_T) valmeko::TQFLSH(v, q, z, valmeko::kQualityMolar, P, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
    else valmeko::PQFLSH(v, q, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(D);
    v = v == value ? value + step : value;
  }
  if (ierr != 0) state.SkipWithError(herr.c_str());
}
void BM_TQFLSH_R407C_TwoPhase(benchmark::State& state) {
  quality_flash_alternating(state, load_r407c(), true, 300.0, 0.4);
}
void BM_TQFLSH_R407C_NearBubble(benchmark::State& state) {
  quality_flash_alternating(state, load_r407c(), true, 300.0, 1e-3);
}
void BM_PQFLSH_R410A_TwoPhase(benchmark::State& state) {
  quality_flash_alternating(state, load_r410a(), false, 2000.0, 0.4);
}
void BM_PQFLSH_R410A_NearBubble(benchmark::State& state) {
  quality_flash_alternating(state, load_r410a(), false, 2000.0, 1e-3);
}

// Single-phase PHFLSH and TDFLSH of R410A: a subcooled liquid (280 K, 3000 kPa)
// with P moved by 1 Pa every other call; and the densities of an isotherm above the envelope (351.9466 K,
// the envelope ends near 344.5 K), where the bubble and dew points fail.
void BM_PHFLSH_R410A_Subcooled(benchmark::State& state) {
  const CompVec z = load_r410a();
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  const double P = 3000.0;
  valmeko::TPFLSH(280.0, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
  const PhLast last = phflsh_alternating(state, z, P, h);
  if (last.ierr > 0 || std::abs(last.T - 280.0) > 0.01) state.SkipWithError(("PHFLSH: " + last.herr).c_str());
}
void BM_TDFLSH_R410A_AboveEnvelope(benchmark::State& state) {
  const CompVec z = load_r410a();
  double P = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  double d = 2.0;
  for (auto _ : state) {
    valmeko::TDFLSH(351.9466, d, z, P, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(P);
    d = d == 2.0 ? 8.0 : 2.0;
  }
  if (ierr > 0) state.SkipWithError(("TDFLSH: " + herr).c_str());
}

// Two-phase TDFLSH of R410A at density 3 mol/dm3 on 32 temperatures 2 K
// apart from 250 K, in turn, so that no call finds its bubble and dew points
// kept from the call before; and on 16 temperatures 5 mK apart from 343.2 K,
// near the critical point (347.6 K), at densities where the vapour fraction
// lies near 0.6.
void tdflsh_new_temperatures(benchmark::State& state, double T0, double dT, int count, double D) {
  const CompVec z = load_r410a();
  double P = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  int k = 0;
  for (auto _ : state) {
    valmeko::TDFLSH(T0 + dT * (k++ % count), D, z, P, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(P);
    if (ierr > 0 || q <= 0.0 || q >= 1.0) {
      state.SkipWithError(("TDFLSH: " + herr).c_str());
      break;
    }
  }
}
void BM_TDFLSH_R410A_TwoPhaseNewTemperatures(benchmark::State& state) {
  tdflsh_new_temperatures(state, 250.0, 2.0, 32, 3.0);
}
void BM_TDFLSH_R410A_NearCriticalNewTemperatures(benchmark::State& state) {
  tdflsh_new_temperatures(state, 343.2, 0.005, 16, 5.8);
}

void BM_PHFLSH_R410A_TwoPhase(benchmark::State& state) { phflsh_two_phase(state, load_r410a(), 2000.0); }
// The flashes keep the bubble and dew points and the two-phase states of the
// last pressures met: 32 pressures 5 kPa apart, in turn, are never found
// there, as in a sweep; the two-pressure alternation above is, as in a coil.
void BM_PHFLSH_R410A_TwoPhaseNewPressures(benchmark::State& state) {
  const CompVec z = load_r410a();
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::PQFLSH(2000.0, 0.4, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
  const double hgiven = h;
  int k = 0;
  for (auto _ : state) {
    const double p = 1920.0 + 5.0 * (k++ % 32);
    valmeko::PHFLSH(p, hgiven, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(T);
    if (ierr > 0 || q <= 0.0 || q >= 1.0) {
      state.SkipWithError(("PHFLSH: " + herr).c_str());
      break;
    }
  }
}
void BM_PHFLSH_R407C_TwoPhase(benchmark::State& state) { phflsh_two_phase(state, load_r407c(), 1500.0); }

// A coil's usual call: a pressure met before (here one), a new enthalpy: 97
// enthalpies over the glide in turn, each given once per 97 calls.
void BM_PHFLSH_R410A_TwoPhaseNewEnthalpies(benchmark::State& state) {
  const CompVec z = load_r410a();
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, hl = 0, hv = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  const double P = 2000.0;
  valmeko::PQFLSH(P, 0.1, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, hl, s, Cv, Cp, w, ierr, herr);
  valmeko::PQFLSH(P, 0.9, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, hv, s, Cv, Cp, w, ierr, herr);
  int k = 0;
  for (auto _ : state) {
    const double h = hl + (hv - hl) * (k++ % 97) / 96.0;
    valmeko::PHFLSH(P, h, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(T);
    if (ierr > 0 || q <= 0.0 || q >= 1.0) {
      state.SkipWithError(("PHFLSH: " + herr).c_str());
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_TPFLSH_R410A_AboveCriticalPressure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TPFLSH_R410A_NearCriticalVapour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TPFLSH_R410A_Subcooled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TPFLSH_R410A_SubcooledRising)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TPFLSH_R410A_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TPFLSH_R407C_InsideBubbleLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R410A_Subcooled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TDFLSH_R410A_AboveEnvelope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TDFLSH_R410A_TwoPhaseNewTemperatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TDFLSH_R410A_NearCriticalNewTemperatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R410A_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R410A_TwoPhaseNewPressures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R410A_TwoPhaseNewEnthalpies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R407C_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TQFLSH_R407C_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TQFLSH_R407C_NearBubble)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PQFLSH_R410A_TwoPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PQFLSH_R410A_NearBubble)->Unit(benchmark::kMicrosecond);
