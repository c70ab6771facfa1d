// Pressure flashes of dilute vapours, far below the triple-point pressure:
// the state given back is the vapour it was made from, never a stretched
// liquid whose isotherm passes through the same tiny pressure inside the
// saturation dome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/flash/ph_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::PhFlash;
using flash_test::PsFlash;
using flash_test::State;

class LowPressureVapourFlash : public setup_test::FreshLibrary {};

// The saturated (dew) vapour's density at T, or 0 above the critical point.
double saturated_vapour_density(double T, const CompVec& z) {
  double Tc = 0.0, Pc = 0.0, Dc = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  CRITMX(z, Tc, Pc, Dc, ierr, herr);
  if (T >= Tc) return 0.0;
  SATT(T, z, kPhaseVapour, p, dl, dv, x, y, ierr, herr);
  EXPECT_LT(ierr, kFirstStoppingError) << herr;
  return dv;
}

struct Case {
  const char* fluid;  // fluid file stem, or the blend R410A, R407C or R513A
  double T, P;        // K, kPa
};

// The states of the consistency sweep's dilute seeds (1e-11 mol/dm3) that
// PHFLSH and PSFLSH answered with a liquid-like root inside the dome, error 0
// (nitrogen at 63.651 K: T 119.64 K, D 13.76 mol/dm3, between the saturated
// densities 4.34 and 18.85): the saturation below the triple point of a fluid
// without a sublimation line answers the triple point, and the single-phase
// Newton started from that point's vapour, twelve orders of magnitude denser
// than the vapour at P. Now it starts from the vapour at P, and a pure
// fluid's answer off the vapour's branch below its triple-point pressure is
// refused.
constexpr Case kCases[] = {
    {"NITROGEN", 63.651, 5.292238601e-09},  {"NITROGEN", 88.6119, 7.367603301e-09},
    {"NITROGEN", 70.0, 1.0},                {"NITROGEN", 100.0, 1e-13},
    {"R236EA", 243.5, 2.024571647e-08},     {"R236EA", 300.0, 1e-5},
    {"RC318", 233.85, 1.944337083e-08},     {"RC318", 300.0, 2e-8},
    {"R410A", 250.0, 1e-5},                 {"R410A", 200.0, 1e-5},
    // Blends at some 1e-8 kPa, where no dew point is found: PHFLSH and PSFLSH
    // refused them with 223 or 226 (a bubble point or a split that could not
    // converge); a stable vapour at P is now taken.
    {"R410A", 143.38608455631532, 1.1921782399848708e-08},
    {"R410A", 185.74991909675555, 1.5444107586264921e-08},
    {"R410A", 460.0, 3.8e-8},
    {"R407C", 152.89153615693397, 1.2712109619854229e-08},
    {"R407C", 280.66292326519738, 2.3335613837470611e-08},
    // R513A vapours below 1e-6 kPa whose enthalpy lies below the critical
    // point's: PHFLSH refused them with 224, the fall-back's single-phase
    // flash (started without start values from a liquid-like density) having
    // settled on a stretched liquid (334 K, 8.6 mol/dm3 for the first); it is
    // now started again from the ideal gas.
    {"R513A", 135.01301525913317, 1.1225606683155264e-08},
    {"R513A", 159.85406273461956, 1.3291006289424211e-08},
    {"R513A", 150.0, 5.6e-08},
    {"R513A", 160.0, 3.2e-07},
    // Below 1e-12 kPa, solved without a phase: PHFLSH answered R513A vapours
    // at 150-165 K with a stretched liquid (337.5 K, 8.19 mol/dm3 for the
    // first), error 0; other blends' PH and PS were refused with 248 (PS at
    // 1e-15 kPa with 207). Only a state the tangent-plane test keeps stands.
    {"R513A", 150.0, 1e-14},
    {"R513A", 165.0, 1e-13},
    {"R513A", 160.0, 1e-15},
    {"R404A", 235.0, 1e-14},
    {"R407C", 205.0, 3.16e-13},
    {"R454B", 300.0, 1e-15},
};

CompVec load(const std::string& fluid) {
  if (fluid == "R410A") return flash_test::LoadR410A();
  for (const setup_test::ProjectBlend* blend :
       {&setup_test::kR404A, &setup_test::kR407C, &setup_test::kR454B, &setup_test::kR507A, &setup_test::kR513A}) {
    if (fluid == blend->name) return setup_test::LoadProjectBlend(*blend);
  }
  EXPECT_TRUE(testing::LoadProjectFluid(fluid + ".FLD")) << fluid;
  return testing::PureComposition();
}

TEST_F(LowPressureVapourFlash, DiluteVapoursComeBackAsTheStableVapour) {
  for (const Case& c : kCases) {
    const std::string what = std::string(c.fluid) + " at " + std::to_string(c.T) + " K, P " + ::testing::PrintToString(c.P) +
                             " kPa";
    const CompVec z = load(c.fluid);
    const State tp = flash_test::TpFlash(c.T, c.P, z);
    ASSERT_EQ(tp.ierr, 0) << what << ": " << tp.herr;
    const double dv = saturated_vapour_density(c.T, z);
    ASSERT_TRUE(dv == 0.0 || tp.D < dv) << what << ": the seed is no vapour";
    const State results[] = {PhFlash(c.P, tp.h, z), PsFlash(c.P, tp.s, z)};
    for (const State& r : results) {
      const std::string call = (&r == &results[0] ? "PHFLSH " : "PSFLSH ") + what;
      ASSERT_EQ(r.ierr, 0) << call << ": " << r.herr;
      EXPECT_NEAR(r.T / c.T, 1.0, 1e-8) << call;
      EXPECT_NEAR(r.D / tp.D, 1.0, 1e-8) << call;
      const double dv_at_r = saturated_vapour_density(r.T, z);
      EXPECT_TRUE(dv_at_r == 0.0 || r.D < dv_at_r) << call << ": D " << r.D << " above the saturated vapour's "
                                                   << dv_at_r << " at " << r.T << " K";
    }
  }
}

// Blends' vapours at 1e-12 to 1e-10 kPa, some 1e-14 mol/dm3: PHFLSH answered
// them at some 5.8e-5 mol/dm3 and a temperature a few mK off, error 0 (R404A
// at 250 K and 1e-10 kPa: 250.0038 K, 5.53e-5 mol/dm3). The pressure flash's
// density iteration passes any pressure residual below 1e-4 mol/dm3, and the
// Newton that finishes it halved the density at most once a step. At these
// pressures the ideal gas holds to some 1e-14: D = P/(R T), as TPFLSH gives.
constexpr Case kDiluteBlendCases[] = {
    {"R404A", 250.0, 1e-10},  {"R404A", 350.0, 1e-11}, {"R404A", 170.0, 1e-10}, {"R407C", 210.0, 1e-12},
    {"R407C", 370.0, 1e-10},  {"R410A", 150.0, 1e-11}, {"R454B", 250.0, 3.16e-11}, {"R507A", 290.0, 1e-10},
    {"R513A", 240.0, 1e-10},  {"R513A", 330.0, 1e-11},
    // Neither the dew nor the bubble point is found up to some 5e-6 kPa: the
    // stable vapour was tried only below 1e-6 kPa, and these were refused
    // with 226 (a split guessed from the ancillaries) or 223.
    {"R404A", 250.0, 1e-6},   {"R404A", 180.0, 2e-6},  {"R507A", 250.0, 3.16e-6}, {"R507A", 170.0, 1e-6},
};

// The case's state by TP, then PHFLSH and PSFLSH at its P with that state's h
// and s; check(call, z, R, tp, answer) judges each answer given with error 0.
template <class Check>
void round_trip_through_ph_and_ps(const Case& c, Check check) {
  const std::string what = std::string(c.fluid) + " at " + std::to_string(c.T) + " K, P " + ::testing::PrintToString(c.P) +
                           " kPa";
  const CompVec z = load(c.fluid);
  double R = 0.0;
  RGASMX(z, R);
  const State tp = flash_test::TpFlash(c.T, c.P, z);
  ASSERT_EQ(tp.ierr, 0) << what << ": " << tp.herr;
  const State results[] = {PhFlash(c.P, tp.h, z), PsFlash(c.P, tp.s, z)};
  for (const State& r : results) {
    const std::string call = (&r == &results[0] ? "PHFLSH " : "PSFLSH ") + what;
    ASSERT_EQ(r.ierr, 0) << call << ": " << r.herr;
    check(call, z, R, tp, r);
  }
}

TEST_F(LowPressureVapourFlash, DiluteBlendVapoursReproduceTheirPressure) {
  for (const Case& c : kDiluteBlendCases) {
    round_trip_through_ph_and_ps(c, [&](const std::string& call, const CompVec&, double R, const State& tp, const State& r) {
      EXPECT_NEAR(r.T / c.T, 1.0, 1e-9) << call;
      EXPECT_NEAR(r.D / tp.D, 1.0, 1e-9) << call;
      EXPECT_NEAR(r.D * R * c.T / c.P, 1.0, 1e-8) << call;  // the second virial term: some 3e-9 at 1e-6 kPa
    });
  }
}

// Blends' vapours at 1e-12 to 1e-10 kPa between 200 and 350 K that PHFLSH
// or PSFLSH refused with 226 (R404A at 323.02 K and 1e-10 kPa: T 496 K at
// 5.0 mol/dm3): neither saturation point is found there, and the stable
// vapour the single-phase flash found was not taken, the tangent-plane test
// being undecided. Its liquid-like trial has no liquid root at these
// temperatures, and the vapour's root it then takes is the ideal gas's, which
// inside another routine came back with the failed root's error number.
constexpr Case kRefusedDiluteCases[] = {
    {"R404A", 323.01586093778212, 1e-10}, {"R404A", 331.62961722945636, 1e-12}, {"R407C", 327.74301599065080, 1e-11},
    {"R407C", 345.70153741479600, 1e-10}, {"R410A", 200.0, 1e-12},               {"R410A", 340.0, 1e-11},
    {"R454B", 199.14518247306518, 1e-12}, {"R454B", 323.10587554804590, 1e-12}, {"R507A", 321.66024690609345, 1e-11},
    {"R507A", 338.81546007441870, 1e-10}, {"R513A", 259.21825263656530, 1e-12}, {"R513A", 347.64728652398361, 1e-10},
};

TEST_F(LowPressureVapourFlash, DiluteBlendVapoursRoundTripThroughPhAndPs) {
  for (const Case& c : kRefusedDiluteCases) {
    round_trip_through_ph_and_ps(c, [&](const std::string& call, const CompVec& z, double R, const State& tp, const State& r) {
      double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
      PEHSG(r.T, r.D, z, p, e, h, s, g);
      EXPECT_NEAR(p / c.P, 1.0, 1e-9) << call;
      EXPECT_NEAR((h - tp.h) / std::max(std::abs(tp.h), R * c.T), 0.0, 1e-9) << call;
      EXPECT_NEAR((s - tp.s) / std::max(std::abs(tp.s), R), 0.0, 1e-9) << call;
      // The ideal gas holds to some 1e-14 here.
      EXPECT_NEAR(r.D * R * r.T / c.P, 1.0, 1e-9) << call;
      EXPECT_NEAR(r.T / c.T, 1.0, 1e-9) << call;
    });
  }
}

}  // namespace
}  // namespace valmeko
