// Speed of the Helmholtz mixture model of R410A: the reducing functions, and
// every residual derivative a property set needs at new states (departure
// terms formed once per state) and at one repeated state (orders from the cache).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/mixture/hmx_model.h"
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

}  // namespace
