// Speed of the pure-fluid saturation routines for R134a with the saturation
// cache switched off, so every call iterates: low, middle and near-critical
// temperatures, eight temperatures in turn (caches on), SATP at a middle
// pressure, and SATD at the liquid and vapour densities of 300 K.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fluids.h"
#include "library/saturation/saturation.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup.h"

namespace {

// R134a with the saturation cache switched off for one benchmark. The switch
// outlives SETUP, so it is put back when the benchmark ends: the benchmarks
// after it in the process run with the caches on.
class R134aWithoutCache {
 public:
  R134aWithoutCache() : cache_(valmeko::LIBFLAGS.lcache2) {
    bench::load_project_fluid("R134A.FLD", "ASH");
    valmeko::LIBFLAGS.lcache2 = false;
  }
  R134aWithoutCache(const R134aWithoutCache&) = delete;
  R134aWithoutCache& operator=(const R134aWithoutCache&) = delete;
  ~R134aWithoutCache() { valmeko::LIBFLAGS.lcache2 = cache_; }

 private:
  bool cache_;
};

void satt_at(benchmark::State& state, double t) {
  const R134aWithoutCache fluid;
  valmeko::CompVec z{}, x{}, y{};
  z[1] = 1.0;
  double p = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    valmeko::SATT(t, z, 1, p, dl, dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(p);
  }
  if (ierr != 0) state.SkipWithError(herr.c_str());
}

void satp_at(benchmark::State& state, double p) {
  const R134aWithoutCache fluid;
  valmeko::CompVec z{}, x{}, y{};
  z[1] = 1.0;
  double t = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    t = 0.0;
    valmeko::SATP(p, z, 1, t, dl, dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(t);
  }
  if (ierr != 0) state.SkipWithError(herr.c_str());
}

void satd_at(benchmark::State& state, int kph) {
  const R134aWithoutCache fluid;
  valmeko::CompVec z{}, x{}, y{};
  z[1] = 1.0;
  double p = 0.0, dl = 0.0, dv = 0.0, t = 0.0;
  int ierr = 0, kr = 0;
  std::string herr;
  valmeko::SATT(300.0, z, 1, p, dl, dv, x, y, ierr, herr);
  const double d = kph == 1 ? dl : dv;
  for (auto _ : state) {
    valmeko::SATD(d, z, 0, kr, t, p, dl, dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(t);
  }
  if (ierr != 0) state.SkipWithError(herr.c_str());
}

// Eight temperatures in turn with the caches on, as a caller meets SATT: the
// saturation cache (last state only) never holds the temperature asked, while
// what depends on temperature alone is kept within the call.
void BM_SattR134aTemperatures(benchmark::State& state) {
  bench::load_project_fluid("R134A.FLD", "ASH");
  valmeko::CompVec z{}, x{}, y{};
  z[1] = 1.0;
  double p = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
  constexpr double kT[] = {250.0, 295.0, 260.0, 305.0, 270.0, 315.0, 280.0, 325.0};
  int i = 0;
  for (auto _ : state) {
    valmeko::SATT(kT[i], z, 1, p, dl, dv, x, y, ierr, herr);
    benchmark::DoNotOptimize(p);
    if (ierr != 0) {
      state.SkipWithError(herr.c_str());
      break;
    }
    i = (i + 1) & 7;
  }
}

void BM_SattR134aLow(benchmark::State& state) { satt_at(state, 200.0); }
void BM_SattR134aMiddle(benchmark::State& state) { satt_at(state, 300.0); }
void BM_SattR134aNearCritical(benchmark::State& state) { satt_at(state, 372.0); }
void BM_SatpR134aMiddle(benchmark::State& state) { satp_at(state, 1000.0); }
void BM_SatdR134aLiquid(benchmark::State& state) { satd_at(state, 1); }
void BM_SatdR134aVapour(benchmark::State& state) { satd_at(state, 2); }

}  // namespace

BENCHMARK(BM_SattR134aLow);
BENCHMARK(BM_SattR134aMiddle);
BENCHMARK(BM_SattR134aNearCritical);
BENCHMARK(BM_SattR134aTemperatures);
BENCHMARK(BM_SatpR134aMiddle);
BENCHMARK(BM_SatdR134aLiquid);
BENCHMARK(BM_SatdR134aVapour);
