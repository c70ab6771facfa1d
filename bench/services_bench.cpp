// Numerical services on the hot paths: the cubic of the Peng-Robinson density
// solver and the linear solver that mixture saturation reuses inside its
// iterations.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "library/services/cubic.h"
#include "library/services/linear_algebra.h"

namespace {

void BM_Cubicrt(benchmark::State& state) {
  // Compressibility-like cubic with three real roots 0.05, 0.3 and 0.9.
  const valmeko::Cubic3 a{0.0, -0.0135, 0.33, -1.25};
  valmeko::Cubic3 r{};
  for (auto _ : state) {
    valmeko::CUBICRT(a, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Cubicrt);

// A diagonally dominant n by n system of leading dimension 20.
std::array<double, 400> test_matrix(int n) {
  std::array<double, 400> a{};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i + 20 * j)] = i == j ? 4.0 + i : 1.0 / (1 + i + j);
  return a;
}

void BM_LudcmpFactorAndSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::array<double, 400> original = test_matrix(n);
  std::string herr;
  for (auto _ : state) {
    std::array<double, 400> a = original;
    std::array<double, 21> b{};
    b.fill(1.0);
    int ierr = 0;
    valmeko::LUDCMP(n, 20, a, b, ierr, herr);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_LudcmpFactorAndSolve)->Arg(2)->Arg(6)->Arg(20);

void BM_LudcmpReuse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::array<double, 400> a = test_matrix(n);
  std::array<double, 21> b{};
  std::string herr;
  int ierr = 0;
  valmeko::LUDCMP(n, 20, a, b, ierr, herr);
  for (auto _ : state) {
    b.fill(1.0);
    ierr = valmeko::kReuseFactors;
    valmeko::LUDCMP(n, 20, a, b, ierr, herr);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_LudcmpReuse)->Arg(2)->Arg(6)->Arg(20);

}  // namespace
