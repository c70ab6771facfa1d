// K-values between a blend's bubble and dew points from their tie lines alone.
// For ideal solutions with vapour pressures of Clausius-Clapeyron form,
// K_i = exp(A_i - B_i / T) / P, ln K_i is linear in ln P at given T and in 1/T
// at given P: the K-values are then exact everywhere between the two points,
// and every pressure, temperature, vapour fraction and phase they give must
// satisfy Raoult's law.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "library/flash/tie_line_kvalues.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kComponents = 3;
constexpr std::array<double, kComponents> kA = {9.2, 8.4, 7.9};           // ln(P / kPa) at 1/T = 0
constexpr std::array<double, kComponents> kB = {1700.0, 1650.0, 1700.0};  // K

double vapour_pressure(int i, double T) { return std::exp(kA[i - 1] - kB[i - 1] / T); }

// Root of a monotonic f between lo and hi by halving.
double halving_root(const std::function<double(double)>& f, double lo, double hi) {
  const bool rising = f(hi) > f(lo);
  for (int n = 0; n < 200; ++n) {
    const double mid = 0.5 * (lo + hi);
    ((f(mid) > 0.0) == rising ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

constexpr double kQualities[] = {1e-4, 0.05, 0.2, 0.5, 0.8, 0.95, 1.0 - 1e-4};

class TieLineKValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_nc_ = FLDCONST.nc;
    FLDCONST.nc = kComponents;
    z_[1] = 0.5, z_[2] = 0.3, z_[3] = 0.2;
  }
  void TearDown() override { FLDCONST.nc = saved_nc_; }

  double bubble_sum(double T, double P) const {  // sum z_i K_i - 1
    double s = 0.0;
    for (int i = 1; i <= kComponents; ++i) s += z_[i] * vapour_pressure(i, T) / P;
    return s - 1.0;
  }
  double dew_sum(double T, double P) const {  // sum z_i / K_i - 1
    double s = 0.0;
    for (int i = 1; i <= kComponents; ++i) s += z_[i] * P / vapour_pressure(i, T);
    return s - 1.0;
  }
  // The incipient phases of the bubble point (T, pbub) and dew point (T', pdew).
  void incipient_phases(double t_bub, double p_bub, double t_dew, double p_dew) {
    for (int i = 1; i <= kComponents; ++i) {
      ybub_[i] = z_[i] * vapour_pressure(i, t_bub) / p_bub;
      xdew_[i] = z_[i] * p_dew / vapour_pressure(i, t_dew);
    }
  }
  // Raoult's Rachford-Rice sum at (T, P) and vapour fraction q.
  double rachford_rice(double T, double P, double q) const {
    double g = 0.0;
    for (int i = 1; i <= kComponents; ++i) {
      const double K = vapour_pressure(i, T) / P;
      g += z_[i] * (K - 1.0) / (1.0 + q * (K - 1.0));
    }
    return g;
  }
  // The K-values at T between Raoult's bubble and dew pressures.
  void at_temperature(double T, TieLineKValues& k, double& p_bub, double& p_dew) {
    double inverse_dew = 0.0;
    p_bub = 0.0;
    for (int i = 1; i <= kComponents; ++i) {
      p_bub += z_[i] * vapour_pressure(i, T);
      inverse_dew += z_[i] / vapour_pressure(i, T);
    }
    p_dew = 1.0 / inverse_dew;
    incipient_phases(T, p_bub, T, p_dew);
    ASSERT_TRUE(MakeTieLineKValues(true, p_bub, p_dew, z_, ybub_, xdew_, k));
  }
  void expect_raoult_split(const TieLineKValues& k, double T, double P, double q, const std::string& where) {
    EXPECT_NEAR(rachford_rice(T, P, q), 0.0, 1e-12) << where;
    double back = 0.0;
    ASSERT_TRUE(TieLineQuality(k, z_, k.temperature_given ? P : T, back)) << where;
    EXPECT_NEAR(back, q, 1e-12) << where;
    CompVec x{}, y{};
    TieLinePhases(k, z_, k.temperature_given ? P : T, q, x, y);
    for (int i = 1; i <= kComponents; ++i) {
      EXPECT_NEAR((1.0 - q) * x[i] + q * y[i], z_[i], 1e-12) << where << " balance " << i;
      EXPECT_NEAR(y[i] * P, x[i] * vapour_pressure(i, T), 1e-12 * P) << where << " Raoult " << i;
    }
  }

  // At every quality the unknown (P at given T, T at given P) lies strictly
  // between the two saturated ends and splits z as Raoult's law does.
  void expect_splits_between(const TieLineKValues& k, double given, double end_a, double end_b) {
    for (const double q : kQualities) {
      double unknown = 0.0;
      ASSERT_TRUE(TieLineIterate(k, z_, q, unknown)) << q;
      EXPECT_GT(unknown, std::min(end_a, end_b)) << q;
      EXPECT_LT(unknown, std::max(end_a, end_b)) << q;
      const double T = k.temperature_given ? given : unknown, P = k.temperature_given ? unknown : given;
      std::string where = k.temperature_given ? "T given, q " : "P given, q ";
      where += std::to_string(q);
      expect_raoult_split(k, T, P, q, where);
    }
  }

  int saved_nc_ = 0;
  CompVec z_{}, ybub_{}, xdew_{};
};


TEST_F(TieLineKValuesTest, AtGivenTemperatureThePressuresAreRaoultsSplits) {
  const double T = 150.0;
  TieLineKValues k;
  double p_bub = 0.0, p_dew = 0.0;
  at_temperature(T, k, p_bub, p_dew);
  expect_splits_between(k, T, p_bub, p_dew);
}

TEST_F(TieLineKValuesTest, AtGivenPressureTheTemperaturesAreRaoultsSplits) {
  const double P = 0.5;
  const double t_bub = halving_root([&](double T) { return bubble_sum(T, P); }, 100.0, 400.0);
  const double t_dew = halving_root([&](double T) { return dew_sum(T, P); }, 100.0, 400.0);
  incipient_phases(t_bub, P, t_dew, P);
  TieLineKValues k;
  ASSERT_TRUE(MakeTieLineKValues(false, t_bub, t_dew, z_, ybub_, xdew_, k));
  expect_splits_between(k, P, t_bub, t_dew);
}

TEST_F(TieLineKValuesTest, RefusesWhatPlacesNoSplit) {
  TieLineKValues k;
  double p_bub = 0.0, p_dew = 0.0, value = 0.0, q = 0.0;
  at_temperature(150.0, k, p_bub, p_dew);
  TieLineKValues refused;
  EXPECT_FALSE(MakeTieLineKValues(true, p_bub, p_bub, z_, ybub_, xdew_, refused)) << "ends that coincide";
  CompVec lacking = ybub_;
  lacking[2] = 0.0;
  EXPECT_FALSE(MakeTieLineKValues(true, p_bub, p_dew, z_, lacking, xdew_, refused)) << "an end without a component of z";
  EXPECT_FALSE(TieLineIterate(k, z_, 0.0, value)) << "at the bubble point itself";
  EXPECT_FALSE(TieLineIterate(k, z_, 1.0, value)) << "at the dew point itself";
  EXPECT_FALSE(TieLineIterate(k, z_, std::nan(""), value));
  // Far above the bubble pressure every K-value lies below one: no split.
  EXPECT_FALSE(TieLineQuality(k, z_, 1e3 * p_bub, q));
}

}  // namespace
}  // namespace valmeko
