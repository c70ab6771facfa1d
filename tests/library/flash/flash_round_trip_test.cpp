// Round trips through the flashes for every pure fluid file of the project:
// states from TPFLSH over a grid of liquid, vapour and supercritical states,
// and two-phase states from the saturation lines, must come back from
// PHFLSH and PSFLSH with their temperature and quality; PQFLSH at q = 0 and 1
// must give SATP's bubble and dew states. After every outermost call the
// nesting counter, the flash lock count and the fall-back flag are 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "library/flash/quality_code_values.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using testing::LoadProjectFluid;
using testing::PureComposition;

const char* const kFluids[] = {"ISOBUTAN.FLD", "NITROGEN.FLD", "PROPANE.FLD", "R1234YF.FLD", "R1234ZEE.FLD",
                               "R125.FLD",     "R134A.FLD",    "R143A.FLD",   "R22.FLD",     "R32.FLD"};

void ExpectGuardsDown() {
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
  EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);
}

struct Bulk {
  double T = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

Bulk TpFlash(double T, double P) {
  Bulk r;
  r.T = T;
  TPFLSH(T, P, PureComposition(), r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  ExpectGuardsDown();
  return r;
}

Bulk PhFlash(double P, double h) {
  Bulk r;
  r.h = h;
  PHFLSH(P, h, PureComposition(), r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  ExpectGuardsDown();
  return r;
}

Bulk PsFlash(double P, double s) {
  Bulk r;
  r.s = s;
  PSFLSH(P, s, PureComposition(), r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  ExpectGuardsDown();
  return r;
}

Bulk PqFlash(double P, double q) {
  Bulk r;
  r.q = q;
  PQFLSH(P, q, PureComposition(), kQualityMolar, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr,
         r.herr);
  ExpectGuardsDown();
  return r;
}

struct Saturated {
  double T = 0, Dl = 0, Dv = 0;
  int ierr = 0;
};

Saturated SatP(double P) {
  Saturated r;
  CompVec x{}, y{};
  std::string herr;
  r.T = 300.0;
  SATP(P, PureComposition(), kPhaseLiquid, r.T, r.Dl, r.Dv, x, y, r.ierr, herr);
  return r;
}

constexpr double kTemperatureTolerance = 5e-6;  // K
// The entropy residual has the same floor of 1000 in its scale, which is
// coarse for J/(mol K): hot gases come back within some 1e-5 K.
constexpr double kEntropyFlashTolerance = 2e-5;  // K

void ExpectSameState(const Bulk& back, const Bulk& there, const std::string& what,
                     double temperature_tolerance = kTemperatureTolerance) {
  ASSERT_LT(back.ierr, kFirstStoppingError) << what << ": " << back.herr;
  // The single-phase solve stops on a residual scaled by max(|b|, 1000) that
  // is allowed to widen with the iteration count; that bounds T to a few 1e-6 K.
  EXPECT_NEAR(back.T, there.T, temperature_tolerance) << what;
  EXPECT_NEAR(back.D, there.D, 1e-7 * there.D + 1e-12) << what;
  if (there.q > 0.0 && there.q < 1.0) {
    EXPECT_NEAR(back.q, there.q, 1e-7) << what;
  } else if (back.q != there.q) {
    // Below the saturation bounds the pressure flashes return the caloric
    // quality of a single-phase state: below 0 for a liquid, above 1 for a vapour.
    EXPECT_TRUE((there.q == kQualitySubcooled && back.q < 0.0) || (there.q == kQualitySuperheated && back.q > 1.0))
        << what << " q=" << back.q << " TPFLSH q=" << there.q;
  }
}

class FlashRoundTrip : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadProjectFluid(GetParam()));
    const int i = 1;
    tc_ = FLDCONST.tcrit[i], pc_ = FLDCONST.pcrit[i];
    tmin_ = FLDCONST.ttpn[i] > FLDCONST.tmeos[i] ? FLDCONST.ttpn[i] : FLDCONST.tmeos[i];
  }
  double tc_ = 0, pc_ = 0, tmin_ = 0;
};

// Single-phase states: TPFLSH, then PHFLSH and PSFLSH with its h and s.
TEST_P(FlashRoundTrip, SinglePhaseStatesComeBackFromPressureFlashes) {
  const double temperatures[] = {0.6 * tc_, 0.8 * tc_, 0.95 * tc_, 1.1 * tc_, 1.5 * tc_};
  const double pressures[] = {0.02 * pc_, 0.3 * pc_, 0.9 * pc_, 1.5 * pc_, 4.0 * pc_};
  for (double T : temperatures) {
    if (T < tmin_ + 1.0) continue;
    for (double P : pressures) {
      const std::string what = std::string(GetParam()) + " T=" + std::to_string(T) + " P=" + std::to_string(P);
      const Bulk there = TpFlash(T, P);
      ASSERT_LT(there.ierr, kFirstStoppingError) << what << ": " << there.herr;
      ASSERT_TRUE(there.q == kQualitySuperheated || there.q == kQualitySubcooled || there.q == kQualitySupercritical)
          << what << " q=" << there.q;
      ExpectSameState(PhFlash(P, there.h), there, what + " PH");
      ExpectSameState(PsFlash(P, there.s), there, what + " PS", kEntropyFlashTolerance);
    }
  }
}

// Two-phase states between the saturated ends of SATP: the pressure flashes
// give the saturation temperature and the quality of the lever rule; PQFLSH
// at q = 0 and q = 1 gives SATP's bubble and dew states.
TEST_P(FlashRoundTrip, TwoPhaseStatesAndSaturatedEnds) {
  for (double fraction : {0.05, 0.3, 0.7, 0.95}) {
    const double P = fraction * pc_;
    const Saturated sat = SatP(P);
    ASSERT_LT(sat.ierr, kFirstStoppingError) << GetParam() << " P=" << P;
    if (sat.T < tmin_ + 1.0) continue;
    const std::string what = std::string(GetParam()) + " P=" + std::to_string(P);

    const Bulk bubble = PqFlash(P, 0.0);
    ASSERT_LT(bubble.ierr, kFirstStoppingError) << what << ": " << bubble.herr;
    EXPECT_NEAR(bubble.T, sat.T, 1e-9 * sat.T) << what;
    EXPECT_NEAR(bubble.D, sat.Dl, 1e-9 * sat.Dl) << what;
    EXPECT_GT(bubble.Cp, 0.0) << what;  // real properties of the saturated liquid, not markers
    const Bulk dew = PqFlash(P, 1.0);
    ASSERT_LT(dew.ierr, kFirstStoppingError) << what << ": " << dew.herr;
    EXPECT_NEAR(dew.T, sat.T, 1e-9 * sat.T) << what;
    EXPECT_NEAR(dew.D, sat.Dv, 1e-9 * sat.Dv) << what;

    for (double q : {0.1, 0.5, 0.9}) {
      Bulk there;
      there.T = sat.T;
      there.q = q;
      there.h = (1.0 - q) * bubble.h + q * dew.h;
      there.s = (1.0 - q) * bubble.s + q * dew.s;
      there.D = 1.0 / ((1.0 - q) / sat.Dl + q / sat.Dv);
      const Bulk mid = PqFlash(P, q);
      ASSERT_LT(mid.ierr, kFirstStoppingError) << what;
      EXPECT_NEAR(mid.h, there.h, 1e-9 * std::abs(dew.h - bubble.h)) << what;
      EXPECT_NEAR(mid.D, there.D, 1e-9 * there.D) << what;
      EXPECT_EQ(mid.Cv, -9999990.0);
      const Bulk by_h = PhFlash(P, there.h);
      ExpectSameState(by_h, there, what + " PH q=" + std::to_string(q));
      EXPECT_EQ(by_h.Cp, -9999980.0);
      ExpectSameState(PsFlash(P, there.s), there, what + " PS q=" + std::to_string(q));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PureFluids, FlashRoundTrip, ::testing::ValuesIn(kFluids),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name(info.param);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace valmeko
