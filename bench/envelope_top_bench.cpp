// Speed of blend calls at pressures above the top of the two-phase envelope,
// where no bubble or dew point exists: PHFLSH of R404A (R125/R143a/R134a,
// 0.3578/0.6039/0.0383 mole fractions, envelope top near 3735 kPa) and R407C
// (R32/R125/R134a, top near 4640 kPa), and SATP's bubble point of R404A. Each
// call takes a new pressure (0.01 kPa higher), so that no store of repeated
// requests answers; one call before the timing lets the library meet the
// envelope's top once, as any caller's first call above it does. The same at
// given temperature: TDFLSH of R404A (a vapour) and THFLSH of R407C (a
// vapour-like state) at temperatures above the envelope, 0.01 K apart, after
// one call that meets the envelope's top.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_fluids.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/td_flash.h"
#include "library/saturation/saturation.h"

namespace {

using valmeko::CompVec;

CompVec r404a() { return bench::load_blend({"R125.FLD", "R143A.FLD", "R134A.FLD"}, {0.357816784026, 0.603919220933, 0.038263995041}); }
CompVec r407c() { return bench::load_blend({"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.381109419954, 0.179558888662, 0.439331691384}); }

struct PhOut {
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// A compressed liquid (h in J/mol) at pressures from p0 [kPa] upward, all above the envelope's top.
void phflsh_above_envelope(benchmark::State& state, const CompVec& z, double p0, double h) {
  PhOut o;
  double p = p0;
  valmeko::PHFLSH(p, h, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
  for (auto _ : state) {
    p += 0.01;
    valmeko::PHFLSH(p, h, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
    benchmark::DoNotOptimize(o.T);
  }
  if (o.ierr != -235) state.SkipWithError(("PHFLSH: " + o.herr).c_str());
}

void BM_PHFLSH_R404A_AboveEnvelope(benchmark::State& state) { phflsh_above_envelope(state, r404a(), 3906.4, 5774.33); }
void BM_PHFLSH_R407C_AboveEnvelope(benchmark::State& state) { phflsh_above_envelope(state, r407c(), 5040.8, 3813.53); }

void BM_SATP_R404A_BubbleAboveEnvelope(benchmark::State& state) {
  const CompVec z = r404a();
  double p = 3906.4, t = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::SATP(p, z, 1, t, dl, dv, x, y, ierr, herr);
  for (auto _ : state) {
    p += 0.01;
    valmeko::SATP(p, z, 1, t, dl, dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(t);
  }
  if (ierr != 141) state.SkipWithError(("SATP: " + herr).c_str());
}

// The temperature of call i: from t0 upward in steps of 0.01 K, over 20 K.
double new_temperature(double t0, long i) { return t0 + 0.01 * static_cast<double>(i % 2000); }

void BM_TDFLSH_R404A_AboveEnvelopeNewTemperatures(benchmark::State& state) {
  const CompVec z = r404a();
  double P = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  long i = 0;
  for (auto _ : state) {
    valmeko::TDFLSH(new_temperature(360.0, i++), 2.0, z, P, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(P);
  }
  if (ierr > 0) state.SkipWithError(("TDFLSH: " + herr).c_str());
}

// R407C's dew points end at the envelope's highest temperature, short of the
// critical point: a failed dew point is kept once the bubble points' top is
// known, here from one TDFLSH above it (as in the consistency sweep, where the
// TD flash of a state precedes its TH flash), and a dew point is refused above
// it by 1e-3 of T: the calls start 0.4 K above the first failed one.
void BM_THFLSH_R407C_AboveEnvelopeNewTemperatures(benchmark::State& state) {
  const CompVec z = r407c();
  double P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, s = 0, Cv = 0, Cp = 0, w = 0, h = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::TDFLSH(370.0, 2.0, z, P, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
  valmeko::THFLSH(381.6, 44456.4, z, 1, P, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
  long i = 0;
  for (auto _ : state) {
    valmeko::THFLSH(new_temperature(382.0, i++), 44456.4, z, 1, P, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    benchmark::DoNotOptimize(P);
  }
  if (ierr > 0) state.SkipWithError(("THFLSH: " + herr).c_str());
}

}  // namespace

BENCHMARK(BM_PHFLSH_R404A_AboveEnvelope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PHFLSH_R407C_AboveEnvelope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SATP_R404A_BubbleAboveEnvelope)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TDFLSH_R404A_AboveEnvelopeNewTemperatures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_THFLSH_R407C_AboveEnvelopeNewTemperatures)->Unit(benchmark::kMicrosecond);
