// Which root the temperature flashes with enthalpy or entropy return: states
// of TPFLSH come back from (T, h) or (T, s) by the root flag, an isotherm
// with two roots gives each by its flag, one with a single root gives it for
// both flags, and a value no state on the isotherm has is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

enum class Given { kH, kS };

State TFlash(double T, Given g, double b, const CompVec& z, int kr) {
  State r;
  r.T = T;
  TBFLSH(T, b, z, kr, g == Given::kH ? "TH" : "TS", r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp,
         r.w, r.ierr, r.herr);
  return r;
}

double ValueAt(Given g, double T, double D, const CompVec& z) {
  double v = 0.0;
  if (g == Given::kH) HOFTD(T, D, z, v);
  else SOFTD(T, D, z, v);
  return v;
}

// What the flash must return for the value of the TPFLSH state.
enum class Expect {
  kSeed,        // the seed state (D within tol), no error
  kOtherRoot,   // another single-phase state with the same value (the second root)
  kTwoPhase,    // the two-phase state at T (0 < q < 1)
};

struct RootCase {
  const char* fluid;  // a fluid file, or "R410A"
  double T, P;        // the seed state's temperature [K] and pressure [kPa]
  Given given;
  int kr;
  Expect expect;
  int ierr;           // the code expected
  double tol;         // relative tolerance of D (kSeed)
  const char* why;
};

constexpr RootCase kCases[] = {
    // TS of a vapour below 1e-4 mol/dm3 was searched in a bracket about
    // 1e-12 mol/dm3 and stopped on a loose residual: P off 2e-5.
    {"R134A.FLD", 300.0, 1e-3, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9, "dilute vapour, TS"},
    {"R23.FLD", 122.0, 5e-4, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9, "vapour near the triple point, TS"},
    // TH of a dilute vapour stopped on the zero-density end of its bracket
    // (D 0, P 0, error 0): h fixes D only to some 1e-8 at 10 kPa.
    {"R134A.FLD", 300.0, 10.0, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-7, "dilute vapour, TH"},
    // Above the inversion of the enthalpy's slope: h above its zero-density
    // value has one root, on the rising side, for either flag; kr 1 answered
    // D 4e-16 with -239.
    {"R744.FLD", 1183.5570498125578, 100081.068532643, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-9,
     "only root, kr 1"},
    // (kr 2 warns as it does wherever the isotherm has a minimum.)
    {"R744.FLD", 1183.5570498125578, 100081.068532643, Given::kH, kHigherRoot, Expect::kSeed, kHigherDensityRootTaken,
     1e-9, "only root, kr 2"},
    // A dilute state below the zero-density value: two roots.
    {"R744.FLD", 1183.5570498125578, 1000.0, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-7,
     "two roots, kr 1"},
    {"R744.FLD", 1183.5570498125578, 1000.0, Given::kH, kHigherRoot, Expect::kOtherRoot, kHigherDensityRootTaken, 0.0,
     "two roots, kr 2"},
    // Liquid water below its density maximum: the entropy rises with density
    // above the saturated liquid, so a liquid shares its s with a two-phase
    // state. kr 2 answered a state at negative pressure, then the two-phase
    // root with error 0 and the text of error 4.
    {"WATER.FLD", 273.6, 500.0, Given::kS, kHigherRoot, Expect::kSeed, kNoError, 1e-9, "water near 4 C, kr 2"},
    {"WATER.FLD", 273.6, 500.0, Given::kS, kLowerRoot, Expect::kTwoPhase, kNoError, 0.0, "water near 4 C, kr 1"},
    // A normal liquid's entropy falls with density: no higher root exists for a
    // two-phase entropy, and kr 2 returns the two-phase state and says so.
    {"R134A.FLD", 250.0, 5000.0, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9, "compressed liquid, TS"},
    // Between some 0.9 Tc and Tc TH with kr 1 refused vapours at 1e-8 and
    // 1e-11 mol/dm3 with 248 (and handed out the iteration's last state,
    // D 0.5): the density iteration never closed in on a root so near the
    // zero end of [0, Dv]. h fixes D there only to its rounding: some 1e-7 of
    // D at 1e-8 mol/dm3, 1e-3 at 1e-11.
    {"BUTANE.FLD", 387.92656249999999, 3.2254009024354906e-05, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-6,
     "butane at 0.91 Tc, 1e-8 mol/dm3"},
    {"BUTANE.FLD", 387.92656249999999, 3.2259e-08, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-2,
     "butane at 0.91 Tc, 1e-11 mol/dm3"},
    {"AMMONIA.FLD", 343.87787500000002, 2.8591596e-05, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-6,
     "ammonia at 0.85 Tc, 1e-8 mol/dm3"},
    {"CO2.FLD", 266.63745749999998, 2.2170e-05, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-6,
     "CO2 at 0.88 Tc, 1e-8 mol/dm3"},
    // Above Tc the slope that tells the two roots apart was taken over a
    // relative step of 1e-6: at 1e-11 mol/dm3 its change of h lies below
    // h's rounding, and the dilute root was refused as the other one.
    {"RC318.FLD", 393.23475000000002, 3.2695356289735756e-08, Given::kH, kLowerRoot, Expect::kSeed,
     kLowerDensityRootTaken, 1e-2, "RC318 above Tc, 1e-11 mol/dm3"},
    {"R410A", 250.0, 50.0, Given::kH, kLowerRoot, Expect::kSeed, kNoError, 1e-8, "blend vapour, TH"},
    {"R410A", 250.0, 50.0, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9, "blend vapour, TS"},
    // Above a blend's envelope but below SATMAXTP's widened Tmax the dew and
    // bubble calls hand back the envelope's top, each a little apart: a value
    // between their values was taken for a two-phase state at T and refused
    // with 226 (R454B 5 K above its top, D between 7.0519 and 7.0575; R410A,
    // R513A within some 1e-5 of their tops' densities).
    // Such an isotherm has no saturation; kr 1 warns of the second root as
    // it does above Tmax.
    {"R454B", 356.8372282227341, 5901.629417, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-9,
     "R454B above its envelope, TH"},
    {"R454B", 356.8372282227341, 5901.629417, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9,
     "R454B above its envelope, TS"},
    {"R454B", 356.8372282227341, 5901.629417, Given::kS, kHigherRoot, Expect::kSeed, kNoError, 1e-9,
     "R454B above its envelope, TS kr 2"},
    {"R410A", 351.0, 5565.646483, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-9,
     "R410A above its envelope, TH"},
    {"R513A", 374.0, 4059.000974, Given::kS, kLowerRoot, Expect::kSeed, kNoError, 1e-9, "R513A above its envelope, TS"},
    // Dense states on isotherms above Tc whose minimum of h lies between the
    // state and the melting line: the extremum search stopped short of the
    // minimum (R507A at D 9.93, where dh/dD is some -285 J/mol per mol/dm3,
    // the minimum near 10.5), the bracket below it held no root and the
    // state was refused with 17.
    {"R507A", 348.48, 15662.7916249, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-9,
     "R507A above Tc, dense, TH"},
    {"PROPANE.FLD", 391.158675, 25082.4908003, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-9,
     "propane above Tc, dense, TH"},
    {"R1234YF.FLD", 367.85, 13357.7080825, Given::kH, kLowerRoot, Expect::kSeed, kLowerDensityRootTaken, 1e-9,
     "R1234yf at Tc, dense, TH"},
};

class TemperatureCaloricRoots : public setup_test::FreshLibrary {};

CompVec Load(const std::string& fluid) {
  setup_test::fresh_library();
  if (fluid == "R410A") return flash_test::LoadR410A();
  for (const setup_test::ProjectBlend* blend : {&setup_test::kR454B, &setup_test::kR507A, &setup_test::kR513A})
    if (fluid == blend->name) return setup_test::LoadProjectBlend(*blend);
  EXPECT_TRUE(testing::LoadProjectFluid(fluid));
  return testing::PureComposition();
}

TEST_F(TemperatureCaloricRoots, ValueOfATpStateComesBackByTheRootFlag) {
  for (const RootCase& c : kCases) {
    SCOPED_TRACE(std::string(c.fluid) + ": " + c.why);
    const CompVec z = Load(c.fluid);
    const State seed = flash_test::TpFlash(c.T, c.P, z);
    ASSERT_EQ(seed.ierr, kNoError) << seed.herr;
    const double b = c.given == Given::kH ? seed.h : seed.s;
    const State r = TFlash(c.T, c.given, b, z, c.kr);
    flash_test::ExpectSwitchesAtRest(c.why);
    EXPECT_EQ(r.ierr, c.ierr) << r.herr;
    // No text accompanies a clean answer.
    if (r.ierr == kNoError) {
      EXPECT_TRUE(setup_test::trimmed(r.herr).empty()) << r.herr;
    }
    switch (c.expect) {
      case Expect::kSeed:
        EXPECT_NEAR(r.D, seed.D, c.tol * seed.D);
        EXPECT_NEAR(ValueAt(c.given, c.T, r.D, z), b, 1e-12 * std::max(std::abs(b), 1000.0));
        break;
      case Expect::kOtherRoot:
        EXPECT_GT(r.D, 10.0 * seed.D);
        EXPECT_NEAR(ValueAt(c.given, c.T, r.D, z), b, 1e-10 * std::abs(b));
        break;
      case Expect::kTwoPhase:
        EXPECT_GT(r.q, 0.0);
        EXPECT_LT(r.q, 1.0);
        break;
    }
  }
}

// R245fa's liquid at 0.83 Tc: its enthalpy falls with density from the
// saturated liquid to a minimum 0.12 mol/dm3 denser, so a liquid a little
// denser than the saturated one shares its h with one beyond the minimum.
// The search for the minimum ended on a residual that had stopped changing,
// and handed out its next, subdivided point (below the saturated liquid):
// both flags were refused with error 17. Each root is checked against the TP
// flash at its own pressure.
TEST_F(TemperatureCaloricRoots, TwoLiquidRootsAboutTheEnthalpyMinimum) {
  const CompVec z = Load("R245FA.FLD");
  const double T = 352.7981272566314;
  const State seed = flash_test::TpFlash(T, 798.3463088, z);
  ASSERT_EQ(seed.ierr, kNoError) << seed.herr;
  const State lower = TFlash(T, Given::kH, seed.h, z, kLowerRoot);
  const State higher = TFlash(T, Given::kH, seed.h, z, kHigherRoot);
  EXPECT_EQ(lower.ierr, kLowerDensityRootTaken) << lower.herr;
  EXPECT_EQ(higher.ierr, kHigherDensityRootTaken) << higher.herr;
  EXPECT_NEAR(lower.D, seed.D, 1e-9 * seed.D);
  EXPECT_GT(higher.D, seed.D + 0.1);
  for (const State* r : {&lower, &higher}) {
    EXPECT_NEAR(ValueAt(Given::kH, T, r->D, z), seed.h, 1e-12 * std::abs(seed.h));
    const State tp = flash_test::TpFlash(T, r->P, z);
    EXPECT_EQ(tp.ierr, kNoError) << tp.herr;
    EXPECT_NEAR(tp.D, r->D, 1e-10 * r->D);
  }
}

// kr 2 with an entropy between the saturated values of a normal fluid: no
// single-phase root lies above the saturated liquid; the two-phase state is
// returned with warning -239 (kr 2 tried the metastable branch before).
TEST_F(TemperatureCaloricRoots, HigherRootOfATwoPhaseEntropyOfANormalFluidIsTheTwoPhaseState) {
  const CompVec z = Load("R134A.FLD");
  const State tq = flash_test::TqFlash(250.0, 0.3, z);
  const State r = TFlash(250.0, Given::kS, tq.s, z, kHigherRoot);
  EXPECT_EQ(r.ierr, kLowerDensityRootTaken) << r.herr;
  EXPECT_NEAR(r.q, 0.3, 1e-9);
  EXPECT_NEAR(r.P, tq.P, 1e-9 * tq.P);
}

// A value below the minimum of a supercritical isotherm, or above the largest
// value it attains, has no state: refused with error 17, never answered as a
// zero density with warning -239.
TEST_F(TemperatureCaloricRoots, ValueTheIsothermDoesNotAttainIsRefused) {
  const CompVec z = Load("R744.FLD");
  for (const double h : {-1e5, 1e7}) {
    const State r = TFlash(1183.5570498125578, Given::kH, h, z, kLowerRoot);
    EXPECT_EQ(r.ierr, kInputOutsideLimits) << h << ": " << r.herr;
    EXPECT_NE(setup_test::trimmed(r.herr).find("[THFLSH error 17]"), std::string::npos) << r.herr;
  }
}

// R134a at 400 K (above Tc): h(T, D) falls from the dilute gas to a minimum
// near 10.4 mol/dm3 (some 32 MPa) and rises again up to the bracket's end
// at twice Pmax. States made by TD on both sides of the minimum come back by
// their flag (beyond Pmax with the range warning), a value a little above the
// minimum has both roots, and one below it is refused with a message naming
// the minimum (it named h at the bracket's end, 42643.2 J/mol, while values
// down to 38775 were answered).
TEST_F(TemperatureCaloricRoots, IsothermAboveTcAnswersDownToItsMinimumAndNamesIt) {
  const CompVec z = Load("R134A.FLD");
  constexpr double T = 400.0;
  double hmin = 1e300;  // the isotherm's minimum, scanned over 8-13 mol/dm3
  for (double D = 8.0; D <= 13.0; D += 1e-4) hmin = std::min(hmin, ValueAt(Given::kH, T, D, z));
  for (const double D0 : {6.0, 10.2, 10.6, 12.9}) {
    const State seed = flash_test::TdFlash(T, D0, z);
    ASSERT_EQ(seed.ierr, seed.P > 70000.0 ? -kPressureOutOfRange : kNoError) << seed.herr;
    const int kr = D0 > 10.4 ? kHigherRoot : kLowerRoot;
    const State r = TFlash(T, Given::kH, seed.h, z, kr);
    SCOPED_TRACE(D0);
    EXPECT_EQ(r.ierr, kr == kHigherRoot ? kHigherDensityRootTaken : kLowerDensityRootTaken) << r.herr;
    EXPECT_NEAR(r.D, D0, 1e-9 * D0);
    if (seed.P > 70000.0) {
      EXPECT_NE(r.herr.find("Pressure above upper limit"), std::string::npos) << r.herr;
    }
  }
  for (const int kr : {kLowerRoot, kHigherRoot}) {
    const State r = TFlash(T, Given::kH, hmin + 1.0, z, kr);
    EXPECT_LT(r.ierr, 0) << r.herr;
    EXPECT_NEAR(ValueAt(Given::kH, T, r.D, z), hmin + 1.0, 1e-12 * hmin);
    EXPECT_TRUE(kr == kHigherRoot ? r.D > 10.4 : r.D < 10.4) << r.D;
    const State below = TFlash(T, Given::kH, hmin - 1.0, z, kr);
    EXPECT_EQ(below.ierr, kInputOutsideLimits) << below.herr;
    char figure[64];
    std::snprintf(figure, sizeof figure, "Hmin = %.1f J/mol", hmin);
    EXPECT_NE(below.herr.find(figure), std::string::npos) << figure << " in " << below.herr;
  }
}

// Isobutane at 534.82 K, above Tc: an h 4.3e-8 J/mol (1e-12 of it) above the
// isotherm's minimum, near 35 MPa. The iteration takes the minimum itself
// for either root (its value holds h within the iteration's tolerance); the
// higher root was then refused with 248 as one that cannot be told from the
// lower. The two roots lie 9.4e-6 of D either side of the minimum, both
// within the equation's range (Pmax 35 MPa, flagged above 35.01 MPa): both
// flags answer, each with its warning, a state that holds h to 1e-12.
TEST_F(TemperatureCaloricRoots, ValueOnTheMinimumAboveTcIsAnsweredByBothRoots) {
  const CompVec z = Load("ISOBUTAN.FLD");
  const double T = 534.81652643507664, h = 44383.192355815459;
  double hmin = 1e300, Dmin = 0.0;  // the isotherm's minimum, scanned over 6.99-7.00 mol/dm3
  for (double D = 6.99; D <= 7.0; D += 1e-7) {
    const double v = ValueAt(Given::kH, T, D, z);
    if (v < hmin) hmin = v, Dmin = D;
  }
  ASSERT_NEAR(h - hmin, 4.3e-8, 1e-8);
  for (const int kr : {kLowerRoot, kHigherRoot}) {
    SCOPED_TRACE(kr);
    const State r = TFlash(T, Given::kH, h, z, kr);
    EXPECT_EQ(r.ierr, kr == kHigherRoot ? kHigherDensityRootTaken : kLowerDensityRootTaken) << r.herr;
    EXPECT_NEAR(r.D, Dmin, 2e-5 * Dmin);
    EXPECT_NEAR(ValueAt(Given::kH, T, r.D, z), h, 1e-12 * h);
    double own = 0.0;
    PRESTD(T, r.D, z, own);
    EXPECT_EQ(r.P, own);
    EXPECT_LT(r.P, 35010.0);
  }
}

// The hunt's R22 saturated liquid 42 K above the triple point: h fixes the
// liquid root only to some 2e-13 in D, here denser than the saturated liquid
// by what moves P(T, D) 3.3e-7 kPa above Psat (0.4 kPa), 1.4 sampled
// roundings of P but within what P resolves there. The root is that liquid
// at the saturation pressure, and gives it back to that resolution.
TEST_F(TemperatureCaloricRoots, LiquidRootOnTheLineNearTheTriplePointIsAtTheSaturationPressure) {
  const CompVec z = Load("R22.FLD");
  const double T = 157.59553912304199, h = 6415.4137317233071;
  const State r = TFlash(T, Given::kH, h, z, kHigherRoot);
  const State sat = flash_test::TqFlash(T, 0.0, z);
  ASSERT_LE(r.ierr, 0) << r.herr;
  ASSERT_EQ(sat.ierr, 0) << sat.herr;
  EXPECT_NEAR(r.D / sat.Dl, 1.0, 1e-12);
  EXPECT_EQ(r.P, sat.P);
  EXPECT_NEAR(ValueAt(Given::kH, T, r.D, z), h, 1e-12 * std::abs(h));
  double own = 0.0, dPdD = 0.0;
  PRESTD(T, r.D, z, own);
  PDERD(T, r.D, z, dPdD);
  EXPECT_GT(std::abs(own - r.P), PressureRounding(T, r.D, z));
  EXPECT_LE(std::abs(own - r.P), PressureResolution(T, r.D, z, r.D * dPdD));
}

}  // namespace
}  // namespace valmeko
