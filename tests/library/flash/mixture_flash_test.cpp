// Flash round trips of two refrigerant blends across and around the two-phase
// dome: P-q states are flashed back from their enthalpy, T-P states outside
// the dome likewise, and every outermost call leaves the flash switches at rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/fugacities.h"
#include "library/services/flash_flags.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

struct Blend {
  const char* name;
  std::vector<const char*> files;
  std::vector<double> mass_fractions;
  double min_glide;  // smallest dew-minus-bubble temperature difference accepted at 1000 kPa [K]
  double max_glide;
};

// R410A is near-azeotropic (published glide about 0.1 K); R407C is zeotropic
// (published glide 6-7 K near atmospheric pressure, narrowing as the pressure rises).
const Blend kBlends[] = {
    {"R410A", {"R32.FLD", "R125.FLD"}, {0.50, 0.50}, 0.05, 0.2},
    {"R407C", {"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.23, 0.25, 0.52}, 5.0, 7.0},
};

void expect_switches_at_rest(const std::string& where) {
  EXPECT_EQ(FLASHFLAGS.nesting, 0) << where;
  EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0) << where;
  EXPECT_EQ(FLASHFLAGS.sattguard, 0) << where;
  EXPECT_EQ(FLASHFLAGS.satfallback, 0) << where;
}

class MixtureFlashTest : public setup_test::FreshLibrary {
 protected:
  // Loads the blend and returns its mole fractions.
  CompVec load(const Blend& blend) {
    FileNameList files;
    files.fill("");
    CompVec w{};
    const int nc = static_cast<int>(blend.files.size());
    for (int i = 1; i <= nc; ++i) {
      files[static_cast<std::size_t>(i)] = std::string(PROJECT_DATA_DIR) + "/fluids/" + blend.files[i - 1];
      w[static_cast<std::size_t>(i)] = blend.mass_fractions[i - 1];
    }
    int ierr = 0;
    std::string herr;
    SETUP(nc, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    CompVec z{};
    double wm = 0.0;
    XMOLEFR(w, z, wm);
    return z;
  }
};

struct PhResult {
  double T = 0.0, D = 0.0, q = 0.0, h = 0.0;
  int ierr = 0;
  std::string herr;
};

PhResult flash_ph(double P, double h, const CompVec& z) {
  PhResult r;
  double Dl = 0.0, Dv = 0.0, e = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0;
  CompVec x{}, y{};
  PHFLSH(P, h, z, r.T, r.D, Dl, Dv, x, y, r.q, e, s, Cv, Cp, w, r.ierr, r.herr);
  return r;
}

// PHFLSH stops once the enthalpy residual, scaled by the latent heat, is below
// 1e-9 / (Tdew/Tbub - 1) capped at 5e-6: in effect a tolerance on the quality.
// Temperature and density follow from it through the glide and the phase volumes.
constexpr double kQualityTolerance = 5e-6;

struct DomeState {
  double q, T, D, Dl, Dv, h;
};

// Across the dome at fixed pressure: temperature rises with quality, the glide
// has the published size, and PHFLSH at each state's enthalpy finds T and q again.
TEST_F(MixtureFlashTest, QualityStatesAcrossTheDomeRoundTripThroughEnthalpy) {
  for (const Blend& blend : kBlends) {
    const CompVec z = load(blend);
    for (double P : {1000.0, 2000.0}) {
      std::vector<DomeState> states;
      for (double q : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const std::string where = std::string(blend.name) + " P " + std::to_string(P) + " q " + std::to_string(q);
        DomeState st{q, 0.0, 0.0, 0.0, 0.0, 0.0};
        double e = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0;
        CompVec x{}, y{};
        int ierr = 0;
        std::string herr;
        PQFLSH(P, q, z, kQualityMolar, st.T, st.D, st.Dl, st.Dv, x, y, e, st.h, s, Cv, Cp, w, ierr, herr);
        expect_switches_at_rest(where);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        if (!states.empty()) {
          EXPECT_GT(st.T, states.back().T) << where;
        }
        states.push_back(st);
      }
      const double glide = states.back().T - states.front().T;
      if (P == 1000.0) {
        EXPECT_GT(glide, blend.min_glide) << blend.name;
        EXPECT_LT(glide, blend.max_glide) << blend.name;
      }
      for (const DomeState& st : states) {
        const std::string where = std::string(blend.name) + " P " + std::to_string(P) + " q " + std::to_string(st.q);
        const PhResult back = flash_ph(P, st.h, z);
        expect_switches_at_rest(where + " (PHFLSH)");
        ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
        EXPECT_NEAR(back.q, st.q, kQualityTolerance) << where;
        EXPECT_NEAR(back.T, st.T, kQualityTolerance * glide + 1e-9 * st.T) << where;
        const double volume_span = std::abs(1.0 / st.Dv - 1.0 / st.Dl);
        EXPECT_NEAR(back.D / st.D, 1.0, kQualityTolerance * volume_span * st.D + 1e-9) << where;
      }
    }
  }
}

// PHFLSH at a bubble point's enthalpy returned quality 0 with the dew point's
// incipient liquid as its liquid (x unlike z, fugacities 60 % apart): the
// phases it returns are the bulk alone or two phases in equilibrium.
TEST_F(MixtureFlashTest, PhasesAtTheBubblePointEnthalpyAreInEquilibrium) {
  for (const Blend& blend : kBlends) {
    const CompVec z = load(blend);
    const int nc = static_cast<int>(blend.files.size());
    for (double P : {23.17592203, 300.0, 1000.0}) {
      const std::string where = std::string(blend.name) + " P " + std::to_string(P);
      double T = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, h = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0, q = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      PQFLSH(P, 0.0, z, kQualityMolar, T, D, Dl, Dv, x, y, e, h, s, Cv, Cp, w, ierr, herr);
      ASSERT_EQ(ierr, 0) << where << ": " << herr;
      PHFLSH(P, h, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
      ASSERT_LE(ierr, 0) << where << ": " << herr;
      double gap = 0.0;
      for (int i = 1; i <= nc; ++i) gap = std::max(gap, std::abs(x[i] - y[i]));
      if (gap < 1e-9) continue;  // one phase, the bulk
      ASSERT_GE(q, 0.0) << where;
      ASSERT_LE(q, 1.0) << where;
      CompVec fl{}, fv{};
      FUGX(T, Dl, x, fl, ierr, herr);
      FUGX(T, Dv, y, fv, ierr, herr);
      for (int i = 1; i <= nc; ++i) {
        EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-6) << where << " component " << i;
        EXPECT_NEAR((1.0 - q) * x[i] + q * y[i], z[i], 1e-8) << where << " component " << i;
      }
    }
  }
}

// Outside the dome: a T-P state below the bubble point and one above the dew
// point flash back from their enthalpy to the same temperature and density.
TEST_F(MixtureFlashTest, SinglePhaseStatesRoundTripThroughEnthalpy) {
  struct Case {
    double T, P;
  };
  for (const Blend& blend : kBlends) {
    const CompVec z = load(blend);
    // At 1000 kPa the dome spans about 280 K (R410A) and 292-297 K (R407C);
    // at 3000 kPa it lies above 320 K, at 300 kPa below 270 K.
    for (const Case& c : {Case{250.0, 1000.0}, Case{350.0, 1000.0}, Case{280.0, 3000.0}, Case{330.0, 300.0}}) {
      const std::string where =
          std::string(blend.name) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
      double D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, h = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      TPFLSH(c.T, c.P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
      expect_switches_at_rest(where);
      ASSERT_EQ(ierr, 0) << where << ": " << herr;
      EXPECT_TRUE(q < 0.0 || q > 1.0) << where << " q " << q;

      const PhResult back = flash_ph(c.P, h, z);
      expect_switches_at_rest(where + " (PHFLSH)");
      ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
      EXPECT_NEAR(back.T, c.T, 1e-6) << where;
      EXPECT_NEAR(back.D / D, 1.0, 1e-8) << where;
      EXPECT_TRUE(back.q < 0.0 || back.q > 1.0) << where << " q " << back.q;
    }
  }
}

// A liquid on or below the bubble point at its pressure, from 1 mK to 40 K
// subcooled and on both sides of the dome's pressures up to near the critical
// point, flashes back from its enthalpy and from its entropy to the T-P
// state, as a single phase; the bubble point's own values give quality 0 at
// the bubble temperature.
TEST_F(MixtureFlashTest, LiquidsBelowTheBubblePointRoundTripThroughEnthalpyAndEntropy) {
  for (const Blend& blend : kBlends) {
    const CompVec z = load(blend);
    for (double P : {100.0, 1800.0, 4300.0}) {
      double Tb = 0.0, Db = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, hb = 0.0, sb = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      PQFLSH(P, 0.0, z, kQualityMolar, Tb, Db, Dl, Dv, x, y, e, hb, sb, Cv, Cp, w, ierr, herr);
      const std::string at = std::string(blend.name) + " P " + std::to_string(P);
      ASSERT_EQ(ierr, 0) << at << ": " << herr;
      for (double subcooling : {0.0, 1e-3, 1.0, 40.0}) {
        const std::string where = at + " subcooled " + std::to_string(subcooling) + " K";
        double T = Tb, D = Db, h = hb, s = sb, q = 0.0;
        if (subcooling > 0.0) {
          T = Tb - subcooling;
          TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
          ASSERT_EQ(ierr, 0) << where << ": " << herr;
        }
        for (const char letter : {'H', 'S'}) {
          const std::string call = where + (letter == 'H' ? " (PHFLSH)" : " (PSFLSH)");
          double Tf = 0.0, Df = 0.0, qf = 0.0, hf = 0.0, sf = 0.0;
          if (letter == 'H') {
            PHFLSH(P, h, z, Tf, Df, Dl, Dv, x, y, qf, e, sf, Cv, Cp, w, ierr, herr);
          } else {
            PSFLSH(P, s, z, Tf, Df, Dl, Dv, x, y, qf, e, hf, Cv, Cp, w, ierr, herr);
          }
          expect_switches_at_rest(call);
          ASSERT_EQ(ierr, 0) << call << ": " << herr;
          EXPECT_NEAR(Tf, T, 1e-6) << call;
          EXPECT_NEAR(Df / D, 1.0, 1e-8) << call;
          if (subcooling == 0.0) {
            EXPECT_NEAR(qf, 0.0, 1e-9) << call;
          } else {
            EXPECT_LT(qf, 0.0) << call;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
