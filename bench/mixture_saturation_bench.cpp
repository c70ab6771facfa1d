// Speed of the mixture phase-equilibrium path for R410A (R32/R125 0.6976/0.3024
// mole fractions): the full composition-derivative set of one phase, the
// analytic and the numerical fugacities, SATTP bubble and dew points at
// given temperature (result cache off by way of a new temperature each call),
// the successive-substitution fall-back of SATT for the same points, a
// failing first start of an envelope walk next to the critical point, PHFLSH
// inside the dome (cache on, as in the simulation), and TPFLSH of a liquid
// and a vapour.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/setup/setup.h"

namespace {

using valmeko::CompVec;

CompVec load_r410a() {
  valmeko::FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R32.FLD";
  files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/R125.FLD";
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  if (ierr > 0) {
    std::fprintf(stderr, "%s\n", herr.c_str());
    std::exit(1);
  }
  CompVec z{};
  z[1] = 0.6976;
  z[2] = 0.3024;
  return z;
}

void BM_PhiDervFullLevel(benchmark::State& state) {
  const CompVec z = load_r410a();
  CompVec dadn{}, dnadn{};
  int ierr = 0;
  std::string herr;
  double rho = 16.0;
  for (auto _ : state) {
    valmeko::PHIDERV(2, 270.0, rho, z, dadn, dnadn, ierr, herr);
    benchmark::DoNotOptimize(dnadn);
    rho = rho == 16.0 ? 16.01 : 16.0;  // a new state each call
  }
}
BENCHMARK(BM_PhiDervFullLevel);

void BM_Fugacities(benchmark::State& state) {
  const CompVec z = load_r410a();
  const bool analytic = state.range(0) == 1;
  CompVec f{};
  int ierr = 0;
  std::string herr;
  double rho = 16.0;
  for (auto _ : state) {
    if (analytic) {
      valmeko::FUGX(270.0, rho, z, f, ierr, herr);
    } else {
      valmeko::FUGNUM(270.0, rho, z, f);
    }
    benchmark::DoNotOptimize(f);
    rho = rho == 16.0 ? 16.01 : 16.0;
  }
}
BENCHMARK(BM_Fugacities)->Arg(1)->Arg(0)->ArgNames({"analytic"});

// iFlash 1 bubble point, 2 dew point at T.
void BM_SatTp(benchmark::State& state) {
  const CompVec z = load_r410a();
  const int mode = static_cast<int>(state.range(0));
  int k = 0;
  for (auto _ : state) {
    double T = 270.0 + 0.001 * (k++ % 1000), P = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    valmeko::SATTP(T, P, z, mode, valmeko::kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
    benchmark::DoNotOptimize(P);
  }
}
BENCHMARK(BM_SatTp)->Arg(1)->Arg(2)->ArgNames({"iFlash"});

// A dew point's first start of an envelope walk 4.5 K below the critical
// estimate, which fails: its liquid, solved at the vapour's pressure, finds
// the vapour's root, where the attempt asks for its restart and the restart
// gives up.
void BM_SatTpFailingFirstStart(benchmark::State& state) {
  const CompVec z = load_r410a();
  valmeko::SwitchGuard tracing(valmeko::FLASHFLAGS.envtrace, 1);
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    double T = 342.37, P = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    valmeko::SATTP(T, P, z, valmeko::kDewAtT, valmeko::kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
    benchmark::DoNotOptimize(P);
  }
  if (ierr != 151) state.SkipWithError(("SATTP: the start converged or failed otherwise: " + herr).c_str());
}
BENCHMARK(BM_SatTpFailingFirstStart)->Unit(benchmark::kMicrosecond);

// kph 1 bubble point, 2 dew point at T, by SATT's own iteration.
void BM_SattSubstitution(benchmark::State& state) {
  const CompVec z = load_r410a();
  const int kph = static_cast<int>(state.range(0));
  valmeko::SwitchGuard fallback(valmeko::FLASHFLAGS.satfallback, 1);
  int k = 0;
  for (auto _ : state) {
    const double T = 270.0 + 0.001 * (k++ % 1000);
    double P = 0.0, Dl = 0.0, Dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    valmeko::SATT(T, z, kph, P, Dl, Dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(P);
  }
}
BENCHMARK(BM_SattSubstitution)->Arg(1)->Arg(2)->ArgNames({"kph"});

// Two-phase state at 2000 kPa and vapour fraction 0.4 (h from PQFLSH).
void BM_PhFlshTwoPhase(benchmark::State& state) {
  const CompVec z = load_r410a();
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  const double P = 2000.0;
  valmeko::PQFLSH(P, 0.4, z, valmeko::kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, cv, cp, w, ierr, herr);
  if (ierr != 0) {
    state.SkipWithError(herr.c_str());
    return;
  }
  const double hgiven = h;
  for (auto _ : state) {
    valmeko::PHFLSH(P, hgiven, z, T, D, Dl, Dv, x, y, q, e, s, cv, cp, w, ierr, herr);
    benchmark::DoNotOptimize(T);
  }
  if (ierr > 0 || q < 0.39 || q > 0.41) state.SkipWithError(("PHFLSH: " + herr).c_str());
}
BENCHMARK(BM_PhFlshTwoPhase);

// Single-phase TPFLSH: arg 1 a subcooled liquid (260 K, 2000 kPa), 2 a
// superheated vapour (330 K, 1000 kPa).
void BM_TpFlshSinglePhase(benchmark::State& state) {
  const CompVec z = load_r410a();
  const bool liquid = state.range(0) == 1;
  const double T = liquid ? 260.0 : 330.0, P = liquid ? 2000.0 : 1000.0;
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    valmeko::TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
    benchmark::DoNotOptimize(D);
  }
  if (ierr != 0 || (q > 0.0 && q < 1.0)) state.SkipWithError(("TPFLSH: " + herr).c_str());
}
BENCHMARK(BM_TpFlshSinglePhase)->Arg(1)->Arg(2)->ArgNames({"phase"});

}  // namespace
