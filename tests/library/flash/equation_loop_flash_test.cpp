// Flashes of pure fluids whose equation's own critical point lies above the
// critical temperature of their fluid file (R40: 418.63 K against 416.3 K,
// R114 1.78 K, R13 and R21 1.2 K above theirs). Between the two the isotherm
// still holds a loop that the library's saturation, which ends at the file's
// Tc, does not describe. The loop is built here from the equation alone
// (the spinodals where dP/dD changes sign, the coexistence pressure where the
// outer roots have equal Gibbs energy), and the flashes must answer the root
// of lowest Gibbs energy or refuse the states between the coexisting phases,
// where no stable single phase exists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/properties/caloric.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::PhFlash;
using flash_test::State;
using flash_test::TdFlash;
using flash_test::TpFlash;

constexpr int kScanSteps = 400;    // densities of the scan for the spinodals, 0.3 to 2 Dc
constexpr int kBisections = 200;   // halvings of a bracket (they stop where the midpoint repeats)

// The root of f between a and b, where f changes its sign.
double Bisect(const std::function<double(double)>& f, double a, double b) {
  const bool negative_at_a = f(a) < 0.0;
  for (int k = 0; k < kBisections; ++k) {
    const double m = 0.5 * (a + b);
    if (m == a || m == b) break;
    ((f(m) < 0.0) == negative_at_a ? a : b) = m;
  }
  return 0.5 * (a + b);
}

struct Isotherm {
  double T;
  CompVec z;

  double P(double D) const {
    double p = 0.0;
    PRESTD(T, D, z, p);
    return p;
  }
  double Slope(double D) const {
    double s = 0.0;
    PDERD(T, D, z, s);
    return s;
  }
  double Gibbs(double D) const {
    double a = 0.0, g = 0.0;
    AGTD(T, D, z, a, g);
    return g;
  }
  double Enthalpy(double D) const {
    double h = 0.0;
    HOFTD(T, D, z, h);
    return h;
  }
};

// The loop at T: spinodal densities, and the coexisting phases.
struct Loop {
  double vapour_spinodal = 0.0, liquid_spinodal = 0.0;
  double p = 0.0, dv = 0.0, dl = 0.0;
};

// The vapour-like root of P below the vapour spinodal, the liquid-like one above the liquid spinodal.
double VapourRoot(const Isotherm& iso, const Loop& loop, double P) {
  return Bisect([&](double D) { return iso.P(D) - P; }, 1e-3 * loop.vapour_spinodal, loop.vapour_spinodal);
}
double LiquidRoot(const Isotherm& iso, const Loop& loop, double P) {
  return Bisect([&](double D) { return iso.P(D) - P; }, loop.liquid_spinodal, 3.0 * loop.liquid_spinodal);
}

bool BuildLoop(const Isotherm& iso, double dc, Loop& loop) {
  double before = 0.3 * dc;
  for (int k = 1; k <= kScanSteps; ++k) {
    const double D = 0.3 * dc + 1.7 * dc * k / kScanSteps;
    const auto slope = [&](double d) { return iso.Slope(d); };
    if (iso.Slope(before) > 0.0 && iso.Slope(D) <= 0.0) loop.vapour_spinodal = Bisect(slope, before, D);
    if (iso.Slope(before) <= 0.0 && iso.Slope(D) > 0.0) loop.liquid_spinodal = Bisect(slope, before, D);
    before = D;
  }
  if (!(loop.vapour_spinodal > 0.0 && loop.liquid_spinodal > loop.vapour_spinodal)) return false;
  const auto gap = [&](double P) { return iso.Gibbs(LiquidRoot(iso, loop, P)) - iso.Gibbs(VapourRoot(iso, loop, P)); };
  loop.p = Bisect(gap, iso.P(loop.liquid_spinodal), iso.P(loop.vapour_spinodal));
  loop.dv = VapourRoot(iso, loop, loop.p);
  loop.dl = LiquidRoot(iso, loop, loop.p);
  return true;
}

struct Band {
  const char* fluid;
  double T;  // K, above the file's critical temperature and below the equation's own
};

// Mid-band, and just above the files' Tc where the TP flash answered the
// metastable vapour at pressures some 0.2 % above the coexistence pressure.
const Band kBands[] = {
    {"R40.FLD", 417.5},  {"R114.FLD", 419.7},  {"R13.FLD", 302.5},  {"R21.FLD", 452.1},
    {"R40.FLD", 416.42}, {"R114.FLD", 418.92}, {"R13.FLD", 301.94},
};

class EquationLoopFlash : public setup_test::FreshLibrary {
 protected:
  // Loads the fluid of band b and builds the loop at its temperature.
  void Load(const Band& b, Isotherm& iso, Loop& loop) {
    ASSERT_TRUE(testing::LoadProjectFluid(b.fluid));
    iso = {b.T, testing::PureComposition()};
    double tc = 0.0, pc = 0.0, dc = 0.0;
    PureCriticalPoint(1, tc, pc, dc);
    ASSERT_GT(b.T, tc);
    ASSERT_TRUE(BuildLoop(iso, dc, loop));
  }
};

// Densities between the coexisting phases (a metastable vapour, the unstable
// middle of the loop, a metastable liquid) are refused; beyond them the state
// is answered with its own pressure.
TEST_F(EquationLoopFlash, TdFlashRefusesTheDensitiesBetweenTheCoexistingPhases) {
  for (const Band& b : kBands) {
    SCOPED_TRACE(std::string(b.fluid) + " at " + std::to_string(b.T) + " K");
    Isotherm iso{};
    Loop loop;
    Load(b, iso, loop);
    for (const double D : {0.5 * (loop.dv + loop.vapour_spinodal), 0.5 * (loop.vapour_spinodal + loop.liquid_spinodal),
                           0.5 * (loop.liquid_spinodal + loop.dl)}) {
      const State td = TdFlash(b.T, D, iso.z);
      EXPECT_EQ(td.ierr, kInsideEquationLoop) << "D " << D << " P " << td.P << " " << td.herr;
    }
    for (const double D : {0.98 * loop.dv, 1.02 * loop.dl}) {
      const State td = TdFlash(b.T, D, iso.z);
      ASSERT_LE(td.ierr, 0) << "D " << D << " " << td.herr;
      EXPECT_NEAR(td.P / iso.P(D), 1.0, 1e-12) << "D " << D;
    }
  }
}

// At pressures either side of the coexistence pressure the TP flash answers
// the outer root of lower Gibbs energy: the liquid's above, the vapour's below.
TEST_F(EquationLoopFlash, TpFlashAnswersTheRootOfLowestGibbsEnergy) {
  for (const Band& b : kBands) {
    SCOPED_TRACE(std::string(b.fluid) + " at " + std::to_string(b.T) + " K");
    Isotherm iso{};
    Loop loop;
    Load(b, iso, loop);
    // Shares of the way from the coexistence pressure to the spinodals' (the
    // liquid's below it, the vapour's above).
    const double low = iso.P(loop.liquid_spinodal), high = iso.P(loop.vapour_spinodal);
    for (const double f : {-0.8, -0.1, 0.1, 0.8}) {
      const double P = loop.p + f * (f < 0.0 ? loop.p - low : high - loop.p);
      const double vapour = VapourRoot(iso, loop, P), liquid = LiquidRoot(iso, loop, P);
      const double stable = iso.Gibbs(liquid) < iso.Gibbs(vapour) ? liquid : vapour;
      ASSERT_EQ(stable == liquid, f > 0.0);  // the construction's own check
      const State tp = TpFlash(b.T, P, iso.z);
      ASSERT_LE(tp.ierr, 0) << "P " << P << " " << tp.herr;
      EXPECT_NEAR(tp.D / stable, 1.0, 1e-9) << "P " << P << ": vapour " << vapour << ", liquid " << liquid;
    }
  }
}

// Along an isobar within the loop's pressures the stable states jump at the
// coexistence temperature from the liquid's h to the vapour's: an h between
// them belongs to no stable single phase, and the PH flash refuses it; the h
// of the stable liquid above that pressure comes back as that liquid.
TEST_F(EquationLoopFlash, PhFlashRefusesTheEnthalpiesBetweenTheCoexistingPhases) {
  for (const Band& b : kBands) {
    SCOPED_TRACE(std::string(b.fluid) + " at " + std::to_string(b.T) + " K");
    Isotherm iso{};
    Loop loop;
    Load(b, iso, loop);
    const double h = 0.5 * (iso.Enthalpy(loop.dl) + iso.Enthalpy(loop.dv));
    const State between = PhFlash(loop.p, h, iso.z);
    EXPECT_GT(between.ierr, 0) << "T " << between.T << " D " << between.D << " dP/dD " << iso.Slope(between.D);
    const double P = 0.5 * (loop.p + iso.P(loop.vapour_spinodal)), D = LiquidRoot(iso, loop, P);
    const State liquid = PhFlash(P, iso.Enthalpy(D), iso.z);
    ASSERT_LE(liquid.ierr, 0) << liquid.herr;
    EXPECT_NEAR(liquid.T, b.T, 1e-7 * b.T);
    EXPECT_NEAR(liquid.D / D, 1.0, 1e-7);
  }
}

// The hunt's R114 state: the PH flash answered the middle of the loop at
// 420.243 K (dP/dD = -7.1), whose pressure missed P by 1.9e-8.
TEST_F(EquationLoopFlash, PhFlashDoesNotAnswerTheMiddleOfTheLoop) {
  ASSERT_TRUE(testing::LoadProjectFluid("R114.FLD"));
  const CompVec z = testing::PureComposition();
  const State ph = PhFlash(3331.9700537299418, 65656.201520420189, z);
  if (ph.ierr > 0) return;
  double p = 0.0, slope = 0.0;
  PRESTD(ph.T, ph.D, z, p);
  PDERD(ph.T, ph.D, z, slope);
  EXPECT_GT(slope, 0.0) << "T " << ph.T << " D " << ph.D;
  EXPECT_NEAR(p / 3331.9700537299418, 1.0, 1e-9);
}

}  // namespace
}  // namespace valmeko
