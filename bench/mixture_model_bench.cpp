// Speed of the Helmholtz mixture model of R410A: the reducing functions, and
// every residual derivative a property set needs at new states (departure
// terms formed once per state) and at one repeated state (orders from the cache);
// the critical-point estimate of new compositions (as the look-up table's phase
// compositions ask it) and of a few that repeat (answered from store).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/eos/critical.h"
#include "library/mixture/hmx_model.h"
#include "library/services/flash_flags.h"
#include "library/setup/setup.h"

namespace {

constexpr std::array<std::array<int, 2>, 10> kOrders = {
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}, {2, 1}}};

valmeko::CompVec load_r410a() {
  valmeko::FileNameList files;
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R32.FLD";
  files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/R125.FLD";
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  if (ierr > 0) {
    std::fprintf(stderr, "%s\n", herr.c_str());
    std::exit(1);
  }
  valmeko::CompVec x{};
  x[1] = 0.697614699376;
  x[2] = 0.302385300624;
  return x;
}

void BM_ReducingValues(benchmark::State& state) {
  const valmeko::CompVec x = load_r410a();
  double t = 0.0, d = 0.0;
  int ierr = 0;
  std::string herr;
  for (auto _ : state) {
    valmeko::RDXHMX(0, 0, 0, x, t, d, ierr, herr);
    benchmark::DoNotOptimize(t + d);
  }
}
BENCHMARK(BM_ReducingValues);

void BM_MixtureSumNewStates(benchmark::State& state) {
  const valmeko::CompVec x = load_r410a();
  double delta = 0.1;
  for (auto _ : state) {
    delta = delta > 2.5 ? 0.1 : delta + 0.013;
    double sum = 0.0;
    for (const auto& [a, b] : kOrders) sum += valmeko::HMXSUM(a, b, 1.2, delta, x);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MixtureSumNewStates);

void BM_DepartureRepeatedState(benchmark::State& state) {
  const valmeko::CompVec x = load_r410a();
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& [a, b] : kOrders) sum += valmeko::DEPHMX(1, 2, a, b, 1.2, 1.7, x);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DepartureRepeatedState);

// CRITMX as the table look-ups ask it: the message text left unformed.
void critical_point(const valmeko::CompVec& x, double& pc) {
  double tc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  valmeko::NestingGuard without_text;
  valmeko::CRITMX(x, tc, pc, dc, ierr, herr);
}

// A walk of compositions none of which repeats within a run of the benchmark.
void BM_CriticalEstimateNewCompositions(benchmark::State& state) {
  valmeko::CompVec x = load_r410a();
  std::int64_t step = 0;
  for (auto _ : state) {
    x[1] = 0.6 + 0.3 * static_cast<double>(step++ % 1000003) / 1000003.0;
    x[2] = 1.0 - x[1];
    double pc = 0.0;
    critical_point(x, pc);
    benchmark::DoNotOptimize(pc);
  }
}
BENCHMARK(BM_CriticalEstimateNewCompositions);

// Three compositions in turn: every call after the first three is a stored estimate.
void BM_CriticalEstimateStoredCompositions(benchmark::State& state) {
  valmeko::CompVec x = load_r410a();
  std::int64_t step = 0;
  for (auto _ : state) {
    x[1] = 0.6 + 0.1 * static_cast<double>(step++ % 3);
    x[2] = 1.0 - x[1];
    double pc = 0.0;
    critical_point(x, pc);
    benchmark::DoNotOptimize(pc);
  }
}
BENCHMARK(BM_CriticalEstimateStoredCompositions);

}  // namespace
