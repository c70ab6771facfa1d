// The enthalpy-entropy flash against states of the temperature-pressure and
// temperature-quality flashes: liquid, vapour, two-phase, a dilute gas, near
// the critical point, next to the triple point and blends. The h and s of each
// state must bring back the state itself, never a single phase that the
// library calls unstable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

enum class Fluid { kPure, kBlend };
enum class Via { kTP, kTQ };

struct HsCase {
  const char* what;
  Fluid kind;
  const char* name;  // fluid file or blend
  Via via;
  double T, second;  // K, then P [kPa] or the molar vapour fraction
  bool may_refuse = false;  // next to a blend's critical point refusal 260 is sound too
  double tol = 1e-9;        // relative in T, D and P
};

const HsCase kCases[] = {
    {"compressed liquid", Fluid::kPure, "R134A.FLD", Via::kTP, 280.0, 2000.0},
    {"superheated vapour", Fluid::kPure, "R134A.FLD", Via::kTP, 350.0, 500.0},
    // Refused with 248: the single-phase iteration from 300 K ran off to GPa;
    // it now starts again from the saturated liquid of the same h.
    {"liquid the iteration from 300 K lost", Fluid::kPure, "R21.FLD", Via::kTP, 200.5, 25.906},
    {"two-phase", Fluid::kPure, "R134A.FLD", Via::kTQ, 300.0, 0.4},
    // The saturated-vapour h has a maximum: the roots at this h were incomplete
    // and a supersaturated vapour came back.
    {"two-phase below the vapour's enthalpy maximum", Fluid::kPure, "R125.FLD", Via::kTQ, 298.0, 0.78},
    {"two-phase 1 K below Tc", Fluid::kPure, "R125.FLD", Via::kTQ, 338.2, 0.5},
    {"supercritical", Fluid::kPure, "R125.FLD", Via::kTP, 400.0, 6000.0},
    {"dilute gas", Fluid::kPure, "NITROGEN.FLD", Via::kTP, 725.0, 1.4e-8},
    {"dilute steam", Fluid::kPure, "WATER.FLD", Via::kTP, 800.0, 5e-8},
    // Refused with 260: the saturation search at h failed, and its unconverged
    // root sent this vapour to the two-phase search.
    {"dilute vapour whose saturation roots at h did not converge", Fluid::kPure, "R114.FLD", Via::kTP, 325.2985,
     2.7046822179414727e-08},
    {"vapour next to the triple point", Fluid::kPure, "R32.FLD", Via::kTP, 137.5, 6e-5},
    {"two-phase next to the triple point", Fluid::kPure, "R22.FLD", Via::kTQ, 117.0, 0.35},
    // R13's line is cut at its file's Tc, 2.5 mol/dm3 short of meeting: the
    // saturation roots at h sent SATD into the gap some 20 times, 0.1-0.2 s
    // per flash.
    {"R13 supercritical just above Tc", Fluid::kPure, "R13.FLD", Via::kTP, 304.1558, 4072.88814101},
    {"R13 dense supercritical", Fluid::kPure, "R13.FLD", Via::kTP, 318.8705, 4498.0},
    {"R13 two-phase 12 K below Tc", Fluid::kPure, "R13.FLD", Via::kTQ, 289.4411, 0.63},
    // 3 K below Tc the two-phase search resolves D and P to some 5e-9 (as before).
    {"R13 two-phase 3 K below Tc", Fluid::kPure, "R13.FLD", Via::kTQ, 298.8612, 0.49, false, 1e-8},
    // Refused with 260: the pressure search stepped below the triple-point
    // pressure, where the pressure-entropy flash has no state, and went on
    // with that pass's value; the search now halves its bracket there.
    {"two-phase 0.5 K above the triple point", Fluid::kPure, "AMMONIA.FLD", Via::kTQ, 195.995, 0.2},
    {"saturated vapour 0.5 K above the triple point", Fluid::kPure, "CO2.FLD", Via::kTQ, 217.092, 1.0},
    // Refused with 260: 25 passes that at most halve the pressure did not
    // reach it from the first saturation root, and the flash's own rounding
    // of h (some 1e-7 J/mol) kept the search from a 1e-8 J/mol match.
    {"vapour-rich two-phase far below the first saturation root", Fluid::kPure, "WATER.FLD", Via::kTQ, 312.2508, 0.8},
    {"two-phase at 0.4 mPa", Fluid::kPure, "R22.FLD", Via::kTQ, 116.23, 0.4},
    {"two-phase at 0.7 mPa with h near 0", Fluid::kPure, "BUTANE.FLD", Via::kTQ, 135.395, 0.6},
    {"blend two-phase", Fluid::kBlend, "R407C", Via::kTQ, 300.0, 0.5},
    {"blend two-phase near the top of the envelope", Fluid::kBlend, "R407C", Via::kTQ, 330.0, 0.67},
    {"blend vapour", Fluid::kBlend, "R410A", Via::kTP, 320.0, 1000.0},
    // Refused with 260: the blend's secant on h through the pressure-entropy
    // flash, whose states carry some 1e-5 J/mol of noise in h and 1e-9 of s in
    // s, never met its 1e-8 J/mol match; h is now corrected by T ds, settled by
    // Newton steps and the state finished by a step along the isobar.
    {"blend two-phase at 60 kPa", Fluid::kBlend, "R404A", Via::kTQ, 217.26091833472145, 0.4},
    {"near-azeotrope two-phase near its critical point", Fluid::kBlend, "R513A", Via::kTQ, 357.0, 0.6, true},
    // The single phase of this h and s is a vapour at 47 K and 3e-4 Pa,
    // where the pressure-entropy flash finds no dew point: the search starts
    // again from the saturation root at h. At 5 kPa h fixes P only through
    // dh = v dP at given s: the flashes' agreement on h, some 1e-10 of it,
    // leaves P some 2e-9 uncertain.
    {"blend two-phase whose single phase is a vapour at 47 K", Fluid::kBlend, "R404A", Via::kTQ, 180.12719506850169,
     0.6, false, 1e-8},
};

CompVec load(const HsCase& c) {
  setup_test::fresh_library();
  if (c.kind == Fluid::kBlend) return flash_test::LoadMixtureFile(c.name);
  EXPECT_TRUE(testing::LoadProjectFluid(c.name));
  return testing::PureComposition();
}

State reference(const HsCase& c, const CompVec& z) {
  return c.via == Via::kTP ? flash_test::TpFlash(c.T, c.second, z) : flash_test::TqFlash(c.T, c.second, z);
}

class HsRoundTrip : public ::testing::TestWithParam<HsCase> {
 protected:
  void TearDown() override { setup_test::fresh_library(); }
};

TEST_P(HsRoundTrip, GivesBackTheStateOfItsEnthalpyAndEntropy) {
  const HsCase& c = GetParam();
  const CompVec z = load(c);
  const State ref = reference(c, z);
  ASSERT_LE(ref.ierr, 0) << ref.herr;
  const State r = flash_test::HsFlash(ref.h, ref.s, z);
  flash_test::ExpectSwitchesAtRest(c.what);
  if (c.may_refuse && r.ierr > 0) {
    EXPECT_EQ(r.ierr, kEnthalpyEntropyUnsolved) << r.herr;
    return;
  }
  ASSERT_LE(r.ierr, 0) << r.herr;
  const double R = 8.3144598;
  EXPECT_NEAR(r.T, ref.T, c.tol * ref.T);
  EXPECT_NEAR(r.D, ref.D, c.tol * ref.D);
  // A liquid's pressure is fixed by its h and s only to its bulk modulus.
  EXPECT_NEAR(r.P, ref.P, c.tol * std::max(ref.P, 1e-3 * ref.D * R * ref.T));
  if (c.via == Via::kTQ) EXPECT_NEAR(r.q, ref.q, c.tol);
  else EXPECT_GT(std::abs(r.q), 1.0);
}

std::string case_name(const ::testing::TestParamInfo<HsCase>& info) {
  std::string name = info.param.what;
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(States, HsRoundTrip, ::testing::ValuesIn(kCases), case_name);

// A saturated liquid next to the triple point kept the pressure recomputed
// from its stiff liquid, which its incipient vapour (solved at the searched
// pressure) missed by up to 3e-6: both phases now lie at the answer's P.
TEST(HsFlashSaturatedEnd, BothPhasesLieAtTheAnswersPressure) {
  // h and s of saturated liquids 0.5 K above the triple point, as the
  // density-entropy flash answers them.
  struct Case {
    const char* file;
    double h, s;
  };
  const Case cases[] = {{"BUTANE.FLD", -16721.909550259541, -84.490266538036707},
                        {"ETHANE.FLD", -6555.7891648718805, -49.368408930291068}};
  for (const Case& c : cases) {
    setup_test::fresh_library();
    ASSERT_TRUE(testing::LoadProjectFluid(c.file));
    const CompVec z = testing::PureComposition();
    const State r = flash_test::HsFlash(c.h, c.s, z);
    SCOPED_TRACE(c.file);
    ASSERT_LE(r.ierr, 0) << r.herr;
    // The saturated liquid, or the two-phase state a rounding of the inputs
    // inside it.
    ASSERT_GE(r.q, 0.0);
    ASSERT_LE(r.q, 1e-12);
    double p_liquid = 0.0, p_vapour = 0.0, dPdD = 0.0;
    PRESTD(r.T, r.Dl, z, p_liquid);
    PRESTD(r.T, r.Dv, z, p_vapour);
    PDERD(r.T, r.Dl, z, dPdD);
    EXPECT_NEAR(p_vapour, r.P, 1e-9 * r.P);
    // The liquid to the digits of its density.
    EXPECT_NEAR(p_liquid, r.P, std::max(1e-9 * r.P, 1e-13 * r.Dl * dPdD));
  }
  setup_test::fresh_library();
}

// R134a's saturation line is cut at the file's critical temperature, where
// the equation's liquid and vapour have not met (5.10 and 4.93 mol/dm3): an h
// between theirs has one saturation root, a vapour near 258 K. Its two-phase
// states lie at higher temperatures and lower entropy than that root, its
// vapours at higher entropy (the R114 dilute vapour above is the case a lone
// root read as the liquid's refused); all of them come back.
TEST(HsFlashCutLine, StatesOfAnEnthalpyBetweenTheCutEnds) {
  setup_test::fresh_library();
  ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  const CompVec z = testing::PureComposition();
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, z, tc, pc, dc, ierr, herr);
  const State liquid_end = flash_test::TqFlash(tc - 1e-4, 0.0, z), vapour_end = flash_test::TqFlash(tc - 1e-4, 1.0, z);
  ASSERT_LE(liquid_end.ierr, 0) << liquid_end.herr;
  ASSERT_LE(vapour_end.ierr, 0) << vapour_end.herr;
  const double h = 0.5 * (liquid_end.h + vapour_end.h);
  for (const double T : {270.0, 320.0, 360.0, 373.0}) {
    const State sl = flash_test::TqFlash(T, 0.0, z), sv = flash_test::TqFlash(T, 1.0, z);
    const double q = (h - sl.h) / (sv.h - sl.h);
    ASSERT_GT(q, 0.0);
    ASSERT_LT(q, 1.0);
    const State ref = flash_test::TqFlash(T, q, z);
    const State r = flash_test::HsFlash(h, ref.s, z);
    SCOPED_TRACE("two-phase at T " + std::to_string(T));
    ASSERT_LE(r.ierr, 0) << r.herr;
    EXPECT_NEAR(r.T, T, 1e-9 * T);
    EXPECT_NEAR(r.q, q, 1e-9);
  }
  for (const double P : {1e-10, 1e-6, 1.0, 100.0}) {
    const State ref = flash_test::PhFlash(P, h, z);
    ASSERT_LE(ref.ierr, 0) << ref.herr;
    const State r = flash_test::HsFlash(h, ref.s, z);
    SCOPED_TRACE("vapour at P " + std::to_string(P));
    ASSERT_LE(r.ierr, 0) << r.herr;
    EXPECT_NEAR(r.T, ref.T, 1e-9 * ref.T);
    EXPECT_NEAR(r.P, ref.P, 1e-9 * ref.P);
    EXPECT_GT(r.q, 1.0);
  }
  setup_test::fresh_library();
}

// h and s of the phases of an answer, weighted by its vapour fraction.
void phase_average(const State& r, const CompVec& z, double& h, double& s) {
  if (!(r.q > 0.0 && r.q < 1.0)) {
    HOFTD(r.T, r.D, z, h);
    SOFTD(r.T, r.D, z, s);
    return;
  }
  double p = 0, e = 0, g = 0, hl = 0, sl = 0, hv = 0, sv = 0;
  PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
  PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
  h = (1.0 - r.q) * hl + r.q * hv;
  s = (1.0 - r.q) * sl + r.q * sv;
}

// Values of h whose saturation roots lie within some 1e-5 K of the top of a
// pure fluid's line, where each saturation state at given density is a solve
// of its own: CO2 just above Tc, and two R245fa states, a two-phase one at
// 347.6 K and a vapour at 5e-4 kPa. The search along the line closed on those
// roots by a quarter of its residual per step (0.12-0.24 s per flash). Each
// answer holds h and s and comes back through the temperature-pressure or the
// temperature-quality flash.
TEST(HsFlashNearTheTop, StatesWhoseSaturationRootsLieAtTheTop) {
  struct Row {
    const char* fluid;
    double h, s;  // J/mol, J/(mol K)
    bool two_phase;
  };
  const double R = 8.3144598;
  for (const Row& row : {Row{"CO2.FLD", 14641.648877335223, 63.126948616104421, false},
                         Row{"R245FA.FLD", 61537.786381736507, 238.50075442667185, true},
                         Row{"R245FA.FLD", 61514.042966847846, 355.00230967967855, false}}) {
    setup_test::fresh_library();
    ASSERT_TRUE(testing::LoadProjectFluid(row.fluid));
    const CompVec z = testing::PureComposition();
    SCOPED_TRACE(std::string(row.fluid) + " h " + std::to_string(row.h));
    const State r = flash_test::HsFlash(row.h, row.s, z);
    ASSERT_LE(r.ierr, 0) << r.herr;
    double h = 0.0, s = 0.0;
    phase_average(r, z, h, s);
    EXPECT_NEAR(h, row.h, 1e-12 * std::max(std::abs(row.h), R * r.T));
    EXPECT_NEAR(s, row.s, 1e-12 * std::max(std::abs(row.s), R));
    if (row.two_phase) {
      ASSERT_GT(r.q, 0.0);
      ASSERT_LT(r.q, 1.0);
      const State back = flash_test::TqFlash(r.T, r.q, z);
      ASSERT_LE(back.ierr, 0) << back.herr;
      EXPECT_NEAR(back.P, r.P, 1e-9 * r.P);
    } else {
      EXPECT_GT(r.q, 1.0);
      const State back = flash_test::TpFlash(r.T, r.P, z);
      ASSERT_LE(back.ierr, 0) << back.herr;
      EXPECT_NEAR(back.D, r.D, 1e-9 * r.D);
    }
  }
  setup_test::fresh_library();
}

// Blend states 1e-7 in q inside the bubble and dew lines, from the
// temperature-quality flash. Refused with 260 next to the bubble line (the
// step along the isobar through the temperature-pressure flash took the state
// for the liquid, which that flash is within 1e-7 of the bubble pressure);
// next to the dew line a vapour some 3e-5 K below its dew point came back as
// the saturated vapour, error 0 (the pressure-entropy flash takes an entropy
// within 1e-7 of the dew point's for the phase alone). Next to the bubble
// line h and s fix the pressure only to some 1e-9 of it (dh = v dP at given
// s, v the liquid's), and q to some 1e-9 with it.
TEST(HsFlashBlendLines, StatesNextToTheBubbleAndDewLines) {
  const double R = 8.3144598;
  for (const char* blend : {"R404A", "R407C", "R410A", "R454B", "R507A", "R513A"}) {
    setup_test::fresh_library();
    const CompVec z = flash_test::LoadMixtureFile(blend);
    for (const double T : {200.0, 260.0, 320.0}) {
      for (const double q : {1e-7, 1.0 - 1e-7}) {
        const State ref = flash_test::TqFlash(T, q, z);
        ASSERT_LE(ref.ierr, 0) << ref.herr;
        const State r = flash_test::HsFlash(ref.h, ref.s, z);
        SCOPED_TRACE(std::string(blend) + " T " + std::to_string(T) + " q " + std::to_string(q));
        ASSERT_LE(r.ierr, 0) << r.herr;
        double h = 0.0, s = 0.0;
        phase_average(r, z, h, s);
        EXPECT_NEAR(h, ref.h, 1e-9 * std::max(std::abs(ref.h), R * T));
        EXPECT_NEAR(s, ref.s, 1e-9 * std::max(std::abs(ref.s), R));
        EXPECT_NEAR(r.T, T, 1e-9 * T);
        EXPECT_NEAR(r.P, ref.P, 1e-8 * ref.P);
        EXPECT_NEAR(r.q, q, 1e-8);
      }
    }
  }
  setup_test::fresh_library();
}

// The blend's search runs through pressure-entropy flashes, which start from
// the states kept at the same or a nearby pressure, and their answers differ
// within their tolerance with the calls made before: R507A's two-phase state
// came back alone, and was refused with 260 after a pressure-entropy flash at
// its own pressure. One answer after either history.
TEST(HsFlashHistory, TheSameAnswerAfterOtherCalls) {
  setup_test::fresh_library();
  CompVec z = flash_test::LoadMixtureFile("R507A");
  const State ref = flash_test::PqFlash(127.98449853366375, 0.2, z);
  ASSERT_LE(ref.ierr, 0) << ref.herr;
  const auto answer = [&](bool ps_before) {
    setup_test::fresh_library();
    z = flash_test::LoadMixtureFile("R507A");
    if (ps_before) {
      EXPECT_LE(flash_test::PsFlash(ref.P, ref.s, z).ierr, 0);
    }
    return flash_test::HsFlash(ref.h, ref.s, z);
  };
  const State alone = answer(false), after = answer(true);
  ASSERT_LE(alone.ierr, 0) << alone.herr;
  ASSERT_LE(after.ierr, 0) << after.herr;
  for (const State* r : {&alone, &after}) {
    EXPECT_NEAR(r->T, ref.T, 1e-9 * ref.T);
    EXPECT_NEAR(r->P, ref.P, 1e-9 * ref.P);
    EXPECT_NEAR(r->q, ref.q, 1e-9);
  }
  EXPECT_NEAR(after.T, alone.T, 1e-12 * alone.T);
  EXPECT_NEAR(after.P, alone.P, 1e-12 * alone.P);
  EXPECT_NEAR(after.q, alone.q, 1e-12);
  setup_test::fresh_library();
}

// Supersaturated vapour fault: h and s of R125's two-phase states along an
// isotherm below the vapour's enthalpy maximum; every answer is either the
// two-phase state or, where HSFLSH says it is single-phase, a stable one
// (positive cp, and not between the saturated densities at its T).
TEST(HsFlashStability, NeverAnswersAStateInsideTheDome) {
  setup_test::fresh_library();
  ASSERT_TRUE(testing::LoadProjectFluid("R125.FLD"));
  const CompVec z = testing::PureComposition();
  for (double T : {250.0, 290.0, 320.0, 335.0, 339.0}) {
    for (double q : {0.05, 0.3, 0.6, 0.9, 0.99}) {
      const State ref = flash_test::TqFlash(T, q, z);
      ASSERT_LE(ref.ierr, 0) << ref.herr;
      const State r = flash_test::HsFlash(ref.h, ref.s, z);
      SCOPED_TRACE("T " + std::to_string(T) + " q " + std::to_string(q));
      ASSERT_LE(r.ierr, 0) << r.herr;
      if (r.q > 0.0 && r.q < 1.0) {
        EXPECT_NEAR(r.T, T, 1e-9 * T);
        EXPECT_NEAR(r.q, q, 1e-9);
        continue;
      }
      double cv = 0, cp = 0;
      CPCVTD(r.T, r.D, z, cv, cp);
      EXPECT_GT(cp, 0.0);
      double p = 0, dl = 0, dv = 0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(r.T, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
      if (ierr <= 0) {
        EXPECT_FALSE(r.D > dv * (1 + 1e-9) && r.D < dl * (1 - 1e-9)) << "D " << r.D;
      }
    }
  }
}

// Superheated liquid fault: states 1e-10..1e-9 in q inside the bubble line,
// where a stiff liquid of the same h and s lies within 1e-9 of the saturated
// density (water at 2 kPa came back a liquid 2.5e-8 of its pressure below the
// saturation pressure at its T). A liquid answer lies at or above that
// pressure, less what the last digits of its density fix of it.
TEST(HsFlashStability, NoLiquidBelowItsSaturationPressure) {
  struct Row {
    const char* fluid;
    double T;  // K
  };
  for (const Row& row : {Row{"WATER.FLD", 291.1932}, Row{"R134A.FLD", 224.526}, Row{"PROPANE.FLD", 166.4505}}) {
    setup_test::fresh_library();
    ASSERT_TRUE(testing::LoadProjectFluid(row.fluid));
    const CompVec z = testing::PureComposition();
    for (double q : {1e-10, 1e-9}) {
      SCOPED_TRACE(std::string(row.fluid) + " q " + std::to_string(q));
      const State ref = flash_test::TqFlash(row.T, q, z);
      ASSERT_LE(ref.ierr, 0) << ref.herr;
      const State r = flash_test::HsFlash(ref.h, ref.s, z);
      ASSERT_LE(r.ierr, 0) << r.herr;
      if (r.q >= 0.0 && r.q <= 1.0) continue;
      double p = 0, dl = 0, dv = 0, P = 0, dPdD = 0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(r.T, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
      ASSERT_LE(ierr, 0) << herr;
      PRESTD(r.T, r.D, z, P);
      PDERD(r.T, r.D, z, dPdD);
      EXPECT_GE(P, p - 1e-15 * r.D * dPdD) << "T " << r.T << " D " << r.D;
    }
  }
}


// Compressed liquids are answered without the saturation states at their h
// where they lie well on the dense side of the liquid line; next to the line
// and on it the saturation states decide. Along isotherms of water at its
// density maximum (where the liquid's entropy rises with P) and of R134a and
// propane, liquids from 1 Pa to 30 MPa above the saturation pressure come
// back as themselves; the saturated liquid holds h and s, and a state 1e-6 in
// q inside the line comes back as two phases.
TEST(HsFlashDenseSide, LiquidsFromTheLineUpwardAndTheLineItself) {
  struct Row {
    const char* fluid;
    double T;  // K
  };
  for (const Row& row : {Row{"WATER.FLD", 273.66}, Row{"WATER.FLD", 277.0}, Row{"R134A.FLD", 250.0},
                         Row{"PROPANE.FLD", 300.0}}) {
    setup_test::fresh_library();
    ASSERT_TRUE(testing::LoadProjectFluid(row.fluid));
    const CompVec z = testing::PureComposition();
    const State saturated = flash_test::TqFlash(row.T, 0.0, z);
    ASSERT_LE(saturated.ierr, 0) << saturated.herr;
    for (const double dP : {1e-3, 1.0, 100.0, 1e4, 3e4}) {
      const State ref = flash_test::TpFlash(row.T, saturated.P + dP, z);
      ASSERT_LE(ref.ierr, 0) << ref.herr;
      const State r = flash_test::HsFlash(ref.h, ref.s, z);
      SCOPED_TRACE(std::string(row.fluid) + " T " + std::to_string(row.T) + " dP " + std::to_string(dP));
      ASSERT_LE(r.ierr, 0) << r.herr;
      EXPECT_LT(r.q, -1.0);
      EXPECT_NEAR(r.T, ref.T, 1e-9 * ref.T);
      EXPECT_NEAR(r.D, ref.D, 1e-9 * ref.D);
    }
    // Inside the line: two phases. On it: the saturated liquid, or the
    // liquid on the line, whichever holds h and s (near the density maximum
    // they fix T only to some 1e-6 K).
    const double R = 8.3144598;
    for (const double q : {0.0, 1e-6}) {
      const State ref = flash_test::TqFlash(row.T, q, z);
      ASSERT_LE(ref.ierr, 0) << ref.herr;
      const State r = flash_test::HsFlash(ref.h, ref.s, z);
      SCOPED_TRACE(std::string(row.fluid) + " T " + std::to_string(row.T) + " q " + std::to_string(q));
      ASSERT_LE(r.ierr, 0) << r.herr;
      double h = 0.0, s = 0.0;
      phase_average(r, z, h, s);
      EXPECT_NEAR(h, ref.h, 1e-9 * std::max(std::abs(ref.h), R * row.T));
      EXPECT_NEAR(s, ref.s, 1e-9 * std::max(std::abs(ref.s), R));
      if (q > 0.0) {
        EXPECT_NEAR(r.q, q, 1e-8);
        EXPECT_NEAR(r.T, row.T, 1e-9 * row.T);
      }
    }
  }
  setup_test::fresh_library();
}

}  // namespace
}  // namespace valmeko
