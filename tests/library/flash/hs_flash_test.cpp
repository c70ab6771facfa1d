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
#include "library/flash/caloric_flash.h"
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
    {"two-phase", Fluid::kPure, "R134A.FLD", Via::kTQ, 300.0, 0.4},
    // The saturated-vapour h has a maximum: the roots at this h were incomplete
    // and a supersaturated vapour came back.
    {"two-phase below the vapour's enthalpy maximum", Fluid::kPure, "R125.FLD", Via::kTQ, 298.0, 0.78},
    {"two-phase 1 K below Tc", Fluid::kPure, "R125.FLD", Via::kTQ, 338.2, 0.5},
    {"supercritical", Fluid::kPure, "R125.FLD", Via::kTP, 400.0, 6000.0},
    {"dilute gas", Fluid::kPure, "NITROGEN.FLD", Via::kTP, 725.0, 1.4e-8},
    {"dilute steam", Fluid::kPure, "WATER.FLD", Via::kTP, 800.0, 5e-8},
    {"vapour next to the triple point", Fluid::kPure, "R32.FLD", Via::kTP, 137.5, 6e-5},
    {"two-phase next to the triple point", Fluid::kPure, "R22.FLD", Via::kTQ, 117.0, 0.35},
    {"blend two-phase", Fluid::kBlend, "R407C", Via::kTQ, 300.0, 0.5},
    {"blend two-phase near the top of the envelope", Fluid::kBlend, "R407C", Via::kTQ, 330.0, 0.67},
    {"blend vapour", Fluid::kBlend, "R410A", Via::kTP, 320.0, 1000.0},
    {"near-azeotrope two-phase near its critical point", Fluid::kBlend, "R513A", Via::kTQ, 357.0, 0.6, true},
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

State hs_flash(double h, double s, const CompVec& z) {
  State r;
  r.h = h, r.s = s;
  HSFLSH(h, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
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
  const State r = hs_flash(ref.h, ref.s, z);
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
      const State r = hs_flash(ref.h, ref.s, z);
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

}  // namespace
}  // namespace valmeko
