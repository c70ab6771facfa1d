#include "correlations/boiling_prefactors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace condenser {
namespace {

TEST(BoilingPrefactor, StephanAbdelsalamGroups) {
  // Water-like liquid: sigma 0.0756 N/m, 1000 and 0.005 kg/m3.
  const double d_b = bubble_size_scale(0.0756, 1000.0, 0.005);
  EXPECT_NEAR(d_b, 0.5110000120475888 * std::sqrt(2.0 * 0.0756 / (999.995 * 9.8100004196167)), 1e-15);
  const double pf = boiling_prefactor(0.00056, d_b, 1000.0, 0.005, 13.0);
  EXPECT_NEAR(pf,
              207.0 * std::pow(0.00056 / d_b, 0.2549999952316284) * std::pow(0.005 / 1000.0, 0.5809999704360962) *
                  std::pow(13.0, 0.5329999923706055),
              1e-12 * pf);
  // Doubling the liquid Prandtl number raises the prefactor by 2^0.533.
  EXPECT_NEAR(boiling_prefactor(0.00056, d_b, 1000.0, 0.005, 26.0) / pf, std::pow(2.0, 0.5329999923706055), 1e-14);
}

}  // namespace
}  // namespace condenser
