// Blend states on a saturated end reached through a density: the answer is
// the saturation point itself. Its own phase is the given density at z, and
// the equation's pressure there, P(T, D, z), gives the answer's pressure to
// what the equation resolves (a stiff liquid near the triple point turns one
// digit of D into 1e-8 of P); its incipient phase is the point's, with the
// point's pressure and equal fugacities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/properties/pressure.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kReproduce = 1e-9;   // relative miss of an answer's own inputs and of its phases' pressure
constexpr double kFugacities = 1e-8;  // |ln(f_liquid / f_vapour)| of the two phases
constexpr double kSameDensity = 4.0 * std::numeric_limits<double>::epsilon();

double PressureAt(double T, double D, const CompVec& x) {
  double p = 0.0;
  PRESTD(T, D, x, p);
  return p;
}

// What P(T, D) resolves at the state: its rounding and the last digit of D.
double Resolution(double T, double D, const CompVec& x) {
  double dPdD = 0.0;
  PDERD(T, D, x, dPdD);
  return PressureResolution(T, D, x, D * std::abs(dPdD));
}

// |P(T, D, x) - P| within 1e-9 of P or the equation's resolution there.
void ExpectPhasePressure(const State& a, double D, const CompVec& x, const char* phase) {
  const double miss = std::abs(PressureAt(a.T, D, x) - a.P);
  EXPECT_LE(miss, std::max(kReproduce * a.P, Resolution(a.T, D, x))) << phase << " phase, P " << a.P;
}

// The answer a is the saturation point of z whose phase (liquid for q 0,
// vapour for q 1) has the given density D.
void ExpectSaturationPoint(const State& a, double D, double q_end, const CompVec& z) {
  const int n = FLDCONST.nc;
  // Beyond the end by 1e-16 is the single phase at its boundary, labelled so.
  EXPECT_NEAR(a.q, q_end, 1e-12);
  const bool liquid = q_end == 0.0;
  const double D_own = liquid ? a.Dl : a.Dv, D_incipient = liquid ? a.Dv : a.Dl;
  const CompVec& own = liquid ? a.x : a.y;
  const CompVec& incipient = liquid ? a.y : a.x;
  EXPECT_NEAR(D_own / D, 1.0, kSameDensity);
  for (int i = 1; i <= n; ++i) EXPECT_EQ(own[i], z[i]) << "component " << i;
  ExpectPhasePressure(a, D, z, "own");
  ExpectPhasePressure(a, D_incipient, incipient, "incipient");
  EXPECT_LE(flash_test::FugacityMiss(a, n), kFugacities);
}

State DensityCaloricFlash(double D, char letter, double b, const CompVec& z) {
  State r;
  r.D = D;
  if (letter == 'H') {
    r.h = b;
    DHFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    r.s = b;
    DSFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

// A blend of the project's files by its mass fractions, as the dense sweep
// sets it up (the mole fractions of project_blends.h are rounded to 1e-10).
CompVec LoadByMass(const setup_test::ProjectBlend& blend, const std::vector<double>& mass_fractions) {
  setup_test::LoadProjectBlend(blend);
  CompVec mass{}, z{};
  for (std::size_t i = 0; i < mass_fractions.size(); ++i) mass[i + 1] = mass_fractions[i];
  double molar_mass = 0.0;
  XMOLEFR(mass, z, molar_mass);
  return z;
}

// Saturated liquids near the blends' lowest temperatures, as the dense sweep
// handed them to DHFLSH and DSFLSH (each flash alone after a fresh set-up).
// The saturation at the density stopped with its temperature some 1e-11 K
// off, the liquid density of a point up to 1e-9 K away taken from the
// saturation store, so the liquid missed D by 1e-14 and P(T, D) missed P by
// up to 1.3e-6 of it (R513A at 0.005 kPa).
TEST(BlendSaturatedEnd, DensityCaloricFlashesOnTheBubbleLine) {
  const struct {
    const setup_test::ProjectBlend* blend;
    std::vector<double> mass;
    char letter;  // 'H' or 'S'
    double D, b;  // mol/dm3; J/mol or J/(mol K)
  } cases[] = {{&setup_test::kR507A, {0.5, 0.5}, 'H', 15.143102272936051, 6400.8416019191927},
               {&setup_test::kR513A, {0.56, 0.44}, 'H', 14.755982824410653, 4119.092511146504},
               {&setup_test::kR410A, {0.5, 0.5}, 'H', 21.754760425916633, 1528.6636591247548},
               {&setup_test::kR454B, {0.689, 0.311}, 'S', 23.69384395872277, -3.2339289244428455},
               {&setup_test::kR407C, {0.23, 0.25, 0.52}, 'S', 18.626314599210659, 29.134465041833629},
               {&setup_test::kR404A, {0.44, 0.52, 0.04}, 'H', 15.385458736983709, 5606.2586879147439}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.blend->name) + " D" + c.letter + " D " + std::to_string(c.D));
    setup_test::fresh_library();
    const CompVec z = LoadByMass(*c.blend, c.mass);
    const State a = DensityCaloricFlash(c.D, c.letter, c.b, z);
    ASSERT_EQ(a.ierr, kNoError) << a.herr;
    ExpectSaturationPoint(a, c.D, 0.0, z);
    double value = 0.0;
    HSEPRP(c.letter == 'H' ? kLetterEnthalpy : kLetterEntropy, a.T, c.D, z, value);
    const double scale = std::max(std::abs(c.b), c.letter == 'H' ? 8.314462618 * a.T : 8.314462618);
    EXPECT_LE(std::abs(value - c.b) / scale, kReproduce);
    // The bubble point at the answer's T, found at T itself.
    const State bubble = flash_test::TqFlash(a.T, 0.0, z);
    ASSERT_EQ(bubble.ierr, kNoError) << bubble.herr;
    EXPECT_NEAR(bubble.P / a.P, 1.0, kReproduce);
  }
}

// TDFLSH and PDFLSH at the density of a bubble (dew) point of TQFLSH: the
// state is that point. Its incipient phase came back as the other end's own
// phase: at a bubble end the dew point's vapour at z (R404A at 161.56 K: its
// pressure 15 % below the bubble pressure), at a dew end the bubble point's
// liquid with the incipient liquid's composition, and given P the liquid's
// density was that of the bubble point at P, not at the T found.
TEST(BlendSaturatedEnd, TemperatureAndPressureDensityFlashesAtAnEnd) {
  const struct {
    const setup_test::ProjectBlend* blend;
    double T;  // K
  } cases[] = {{&setup_test::kR404A, 161.56033343539181}, {&setup_test::kR513A, 135.01301525913306},
               {&setup_test::kR407C, 280.66292326519437}, {&setup_test::kR410A, 250.0},
               {&setup_test::kR454B, 200.0},              {&setup_test::kR507A, 166.60627584376056}};
  for (const auto& c : cases) {
    for (const double q_end : {0.0, 1.0}) {
      SCOPED_TRACE(std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(q_end));
      setup_test::fresh_library();
      const CompVec z = setup_test::LoadProjectBlend(*c.blend);
      const State sat = flash_test::TqFlash(c.T, q_end, z);
      ASSERT_EQ(sat.ierr, kNoError) << sat.herr;
      const double D = q_end == 0.0 ? sat.Dl : sat.Dv;
      const State td = flash_test::TdFlash(c.T, D, z);
      ASSERT_EQ(td.ierr, kNoError) << td.herr;
      {
        SCOPED_TRACE("TD");
        ExpectSaturationPoint(td, D, q_end, z);
        EXPECT_NEAR(td.P / sat.P, 1.0, kReproduce);
      }
      const State pd = flash_test::PdFlash(sat.P, D, z);
      ASSERT_EQ(pd.ierr, kNoError) << pd.herr;
      {
        SCOPED_TRACE("PD");
        ExpectSaturationPoint(pd, D, q_end, z);
        EXPECT_NEAR(pd.T / c.T, 1.0, kReproduce);
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
