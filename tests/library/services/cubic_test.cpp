#include "library/services/cubic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace valmeko {
namespace {

// Coefficients a(1..3) of the monic cubic with the given roots.
Cubic3 with_roots(double p, double q, double s) {
  Cubic3 a{};
  a[3] = -(p + q + s);
  a[2] = p * q + q * s + p * s;
  a[1] = -p * q * s;
  return a;
}

double residual(const Cubic3& a, double x) { return ((x + a[3]) * x + a[2]) * x + a[1]; }

TEST(Cubicrt, ThreeRealRootsAreOrderedAsDocumented) {
  struct Case {
    std::array<double, 3> roots;
    double r1, r2;
  };
  const Case cases[] = {
      {{1.0, 2.0, 3.0}, 1.0, 3.0},
      {{-1.0, 0.0, 1.0}, 1.0, 1.0},      // smallest root negative: r(1) is the largest
      {{0.05, 0.3, 0.9}, 0.05, 0.9},     // compressibility-like roots
      {{-4.0, -2.0, -1.0}, -1.0, -1.0},  // all negative
      {{2.0, 2.0 + 1e-3, 5.0}, 2.0, 5.0},
  };
  for (const auto& c : cases) {
    const Cubic3 a = with_roots(c.roots[0], c.roots[1], c.roots[2]);
    Cubic3 r{};
    CUBICRT(a, r);
    EXPECT_NEAR(r[1], c.r1, 1e-9);
    EXPECT_NEAR(r[2], c.r2, 1e-9);
    // r(3) is the remaining root of the trigonometric form: each is a root.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(residual(a, r[k]), 0.0, 1e-9) << k;
  }
}

TEST(Cubicrt, TextbookCubicsFromTheLibraryNotes) {
  Cubic3 r{};
  CUBICRT(Cubic3{0.0, -6.0, 11.0, -6.0}, r);  // roots 1, 2, 3
  EXPECT_NEAR(r[1], 1.0, 1e-12);
  EXPECT_NEAR(r[2], 3.0, 1e-12);
  EXPECT_NEAR(r[3], 2.0, 1e-12);
  CUBICRT(Cubic3{0.0, 0.0, -1.0, 0.0}, r);  // x^3 - x, s = 0
  EXPECT_NEAR(r[1], 1.0, 1e-15);
  EXPECT_NEAR(r[2], 1.0, 1e-15);
  EXPECT_NEAR(r[3], 0.0, 1e-15);
}

TEST(Cubicrt, OneRealRootFillsAllThree) {
  Cubic3 r{};
  CUBICRT(Cubic3{0.0, -1.0, 0.0, 0.0}, r);  // x^3 - 1
  for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(r[k], 1.0);
  // (x - 2)(x^2 + x + 1): one real root 2.
  const Cubic3 a{0.0, -2.0, -1.0, -1.0};
  CUBICRT(a, r);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r[k], 2.0, 1e-12);
}

TEST(Cubicrt, DoubleRoot) {
  // (x - 1)^2 (x - 4): discriminant exactly 0.
  Cubic3 r{};
  CUBICRT(Cubic3{0.0, -4.0, 9.0, -6.0}, r);
  EXPECT_NEAR(r[2], 4.0, 1e-12);
  EXPECT_NEAR(r[1], 1.0, 1e-6);
  EXPECT_NEAR(r[3], 1.0, 1e-6);
}

}  // namespace
}  // namespace valmeko
