#include "correlations/psychrometrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "correlations/moist_air.h"
#include "platform/console.h"

namespace condenser {
namespace {

// Saturation pressure of water, ASHRAE Handbook Fundamentals (2017), ch. 1, table 3.
struct SaturationCase {
  double t_celsius;
  double p_kpa;
};

TEST(Psatw, MatchesAshraeTable) {
  const SaturationCase cases[] = {
      {-20.0, 0.10326}, {0.0, 0.61121}, {25.0, 3.1699}, {60.0, 19.946}, {100.0, 101.42},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(PSATW(c.t_celsius + 273.15), c.p_kpa, 3e-4 * c.p_kpa) << c.t_celsius << " degC";
  }
}

TEST(Psatw, SwitchesFromIceToWaterAtTheTriplePointRegion) {
  EXPECT_NEAR(PSATW(273.15), 0.61121, 1e-5);   // over liquid water
  EXPECT_NEAR(PSATW(273.149), 0.61110, 2e-5);  // over ice
}

// 25 degC, 50 % relative humidity, 101.325 kPa: ASHRAE humidity ratio, dew
// point and wet bulb (psychrometric equations of ASHRAE Fundamentals, solved
// independently).
TEST(Psyst, StandardStateFromRelativeHumidity) {
  const double T = 298.15, P = 101.325;
  double RH = 0.5, W = 0.0, Tdew = 0.0, Twb = 0.0, cp = 0.0, R = 0.0, mu = 0.0, k = 0.0;
  PSYST(1, T, P, RH, W, Tdew, Twb, cp, R, mu, k);
  EXPECT_NEAR(W, 0.009881, 0.000004);
  EXPECT_NEAR(Tdew - 273.15, 13.864, 0.005);
  EXPECT_NEAR(Twb - 273.15, 17.889, 0.01);
  EXPECT_NEAR(TDEWPT(T, RH * PSATW(T)) - 273.15, 13.864, 0.005);
  EXPECT_NEAR(TWETB(P, T, W) - 273.15, 17.889, 0.01);
}

TEST(Psyst, EveryHumidityMeasureGivesTheSameState) {
  const double T = 303.15, P = 101.325;
  double RH = 0.6, W = 0.0, Tdew = 0.0, Twb = 0.0, cp = 0.0, R = 0.0, mu = 0.0, k = 0.0;
  PSYST(1, T, P, RH, W, Tdew, Twb, cp, R, mu, k);
  for (int mode : {2, 3, 4}) {
    double RH2 = 0.0, W2 = mode == 2 ? W : 0.0;
    double Tdew2 = mode == 3 ? Tdew : 0.0, Twb2 = mode == 4 ? Twb : 0.0;
    double cp2 = 0.0, R2 = 0.0, mu2 = 0.0, k2 = 0.0;
    PSYST(mode, T, P, RH2, W2, Tdew2, Twb2, cp2, R2, mu2, k2);
    EXPECT_NEAR(RH2, 0.6, 2e-4) << "mode " << mode;
    EXPECT_NEAR(W2, W, 3e-6) << "mode " << mode;
    if (mode != 3) {
      EXPECT_NEAR(Tdew2, Tdew, 0.01) << "mode " << mode;
    }
    if (mode != 4) {
      EXPECT_NEAR(Twb2, Twb, 0.01) << "mode " << mode;
    }
    EXPECT_NEAR(cp2, cp, 1e-5);
  }
}

TEST(Psyst, DryAirHasNoHumidity) {
  double RH = 0.0, W = 1.0, Tdew = 0.0, Twb = 0.0, cp = 0.0, R = 0.0, mu = 0.0, k = 0.0;
  PSYST(1, 300.0, 101.325, RH, W, Tdew, Twb, cp, R, mu, k);
  EXPECT_EQ(W, 0.0);
  EXPECT_LT(Tdew, 230.0);  // searched towards the 200 K bound
  EXPECT_GE(Tdew, 200.0);
}

TEST(Tdewpt, StartAtTheDewPointReturnsIt) {
  const double T = 285.0;
  EXPECT_EQ(TDEWPT(T, PSATW(T)), T);
}

TEST(Twetb, SaturatedAirHasWetBulbEqualToItsTemperature) {
  const double T = 293.15, P = 101.325;
  const double ws = 0.622 * PSATW(T) / (P - PSATW(T));
  EXPECT_NEAR(TWETB(P, T, ws), T, 0.01);
}

// Dew points on the steep high-temperature part of the vapour-pressure curve,
// and a wet-bulb search that stalls against its bound (two flat secants, the
// finder gives up): the searches end by themselves, never waiting for a
// console line.
TEST(DewAndWetBulb, HardSearchesNeverWaitForTheConsole) {
  std::istringstream input("a line the searches must not consume\n");
  std::ostringstream output;
  {
    platform::ConsoleRedirect console(input, output);
    for (double T : {380.0, 420.0, 450.0, 470.0}) {
      const double Tdew = TDEWPT(T + 40.0, PSATW(T) * 1.0000001);
      EXPECT_NEAR(Tdew, T, 0.01) << T;
    }
    const double Twb = TWETB(101.325, 300.0, 5.0);  // no wet bulb reaches this humidity
    EXPECT_LE(Twb, 300.0);
    EXPECT_GE(Twb, 200.0);
  }
  std::string line;
  EXPECT_TRUE(std::getline(input, line));
  EXPECT_EQ(line, "a line the searches must not consume");
}

TEST(Iter2c, FlatSecantTakesOneEmergencyStepThenGivesUp) {
  double xnew = 0.0;
  bool konv = true, pinch = false;
  ITER2C(1, 1.0, 0.0, 100.0, 10.0, 2.0, 1e-6, xnew, konv, pinch);
  EXPECT_EQ(xnew, 11.0);
  testing::internal::CaptureStdout();
  ITER2C(2, 1.0, 0.0, 100.0, 11.0, 2.0, 1e-6, xnew, konv, pinch);
  const std::string first = testing::internal::GetCapturedStdout();
  EXPECT_NE(first.find("ITER2A, Y(2) - Y(1) = "), std::string::npos);
  EXPECT_NE(first.find("DIVSION BY ZERO ERROR***"), std::string::npos);
  EXPECT_TRUE(konv);
  EXPECT_NEAR(xnew, 11.0 + 0.30000001192092896 * (11.0 - 10.0), 1e-12);
  testing::internal::CaptureStdout();
  const double before = xnew;
  ITER2C(3, 1.0, 0.0, 100.0, xnew, 2.0, 1e-6, xnew, konv, pinch);
  const std::string second = testing::internal::GetCapturedStdout();
  EXPECT_NE(second.find("OUT OF ITER2A, KONV=.FALSE."), std::string::npos);
  EXPECT_FALSE(konv);
  EXPECT_EQ(xnew, before);
}

TEST(Iter2c, NeverProposesOutsideTheBounds) {
  double xnew = 0.0;
  bool konv = true, pinch = false;
  ITER2C(1, 50.0, 0.0, 10.0, 5.0, 1.0, 0.1, xnew, konv, pinch);
  EXPECT_EQ(xnew, 10.0 - 0.05);
  ITER2C(2, 50.0, 0.0, 10.0, xnew, 1.001, 0.1, xnew, konv, pinch);  // secant far below 0
  EXPECT_EQ(xnew, 0.0 + 0.05);
}

// Moist air: dry air near 300 K against published values (Incropera, table
// A.4: cp 1.007 kJ/(kg K), mu 184.6e-7 Pa s, k 26.3e-3 W/(m K); R = 0.287 kJ/(kg K)).
TEST(Airprp, DryAirMatchesPublishedProperties) {
  double RH = 0.0, W = 0.7, cp = 0.0, R = 0.0, mu = 0.0, k = 0.0;
  AIRPRP(kRelativeHumidityGiven, 300.0, 101.325, RH, W, cp, R, mu, k);
  EXPECT_EQ(W, 0.0);
  EXPECT_NEAR(cp, 1.007, 0.005);
  EXPECT_NEAR(R, 0.2870, 0.0005);
  EXPECT_NEAR(mu, 184.6e-7, 0.02 * 184.6e-7);
  EXPECT_NEAR(k, 26.3e-6, 0.02 * 26.3e-6);
}

TEST(Airprp, HumidityConversionsRoundTrip) {
  const double T = 298.15, P = 101.325;
  double RH = 0.5, W = 0.0, cp = 0.0, R = 0.0, mu = 0.0, k = 0.0;
  AIRPRP(kRelativeHumidityGiven, T, P, RH, W, cp, R, mu, k);
  EXPECT_NEAR(W, 0.009884, 0.000004);
  double RH2 = -1.0;
  AIRPRP(kHumidityRatioGiven, T, P, RH2, W, cp, R, mu, k);
  EXPECT_NEAR(RH2, 0.5, 1e-12);
  double ws = 0.622 * PSATW(T) / (P - PSATW(T));
  AIRPRP(kHumidityRatioGiven, T, P, RH2, ws, cp, R, mu, k);
  EXPECT_NEAR(RH2, 1.0, 1e-12);
  double untouched = 0.42;
  double w3 = 0.01;
  AIRPRP(kHumidityRatioAlone, T, P, untouched, w3, cp, R, mu, k);
  EXPECT_EQ(untouched, 0.42);
  EXPECT_EQ(w3, 0.01);
}

// Saturated liquid water at 300 K (Incropera, table A.6): density 996.5 kg/m3,
// k 0.613 W/(m K), mu 855e-6 Pa s, latent heat 2438 kJ/kg. The viscosity fit
// lies about 4 % high there.
TEST(Watprp, LiquidWaterMatchesPublishedProperties) {
  double rho = 0.0, k = 0.0, mu = 0.0, hfg = 0.0, cp = 0.0;
  WATPRP(300.0, 0.0, 0.0, 0.0, rho, k, mu, hfg, cp);
  EXPECT_NEAR(rho, 996.5, 3.0);
  EXPECT_NEAR(k, 0.613e-3, 0.02 * 0.613e-3);
  EXPECT_NEAR(mu, 855e-6, 0.05 * 855e-6);
  EXPECT_NEAR(hfg, 2438.0, 10.0);
  EXPECT_EQ(cp, 4.1868);
}

TEST(Watprp, FreezingPointIsFrost) {
  double rho = 0.0, k = 0.0, mu = 0.0, hfg = 0.0, cp = 0.0;
  WATPRP(273.15, 260.0, 2.0, 0.003, rho, k, mu, hfg, cp);
  EXPECT_EQ(cp, 1.9259280363411904);
  EXPECT_EQ(hfg, 2835.393969774246);
  EXPECT_GT(rho, 0.0);
}

}  // namespace
}  // namespace condenser
