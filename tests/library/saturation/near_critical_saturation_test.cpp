// Pure-fluid saturation within 1e-6..1e-9 (relative) of Tmax, where the
// isotherm's loop is shallow and narrow: SATT's states against the identities
// of coexistence (equal pressure and Gibbs energy, both phases on rising
// branches on either side of the inflection point), its refusal where the
// equation has no loop, and the enthalpy and entropy of those states found
// again by SATH and SATS.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "library/eos/pressure.h"
#include "library/properties/caloric.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "saturation_fixture.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::LoadProjectFluid;
using testing::PureComposition;

struct Critical {
  double t = 0.0, p = 0.0, d = 0.0;
};

Critical TmaxOfLoadedFluid() {
  Critical c;
  int ierr = 0;
  std::string herr;
  SATMAXTP(1, PureComposition(), c.t, c.p, c.d, ierr, herr);
  return c;
}

struct SatAtT {
  double p = 0.0, dl = 0.0, dv = 0.0;
  int ierr = 0;
  std::string herr;
};

// SATT at t with an empty saturation store, so that every call solves.
SatAtT SaturationAt(double t, int kph) {
  FLASHFLAGS.satcachevalid.fill(0);
  SatAtT s;
  CompVec x{}, y{};
  SATT(t, PureComposition(), kph, s.p, s.dl, s.dv, x, y, s.ierr, s.herr);
  return s;
}

double GibbsOverRT(double t, double d) {
  double a = 0.0, g = 0.0;
  AGTD(t, d, PureComposition(), a, g);
  return g / (GASCONST.rxgas * t);
}

struct NearTop {
  const char* file;
  double below;  // T = Tmax (1 - below)
};

// R134a, R32 and CO2 reach closer to their file's Tc than the equation's own
// (5e-6, 1e-9 and 1e-11 below it); R152a, R1123 and R116 reach it before
// (6e-9, 5e-8 and 7e-7 below); SO2's file Dc lies 1.4 % above the equation's.
// R1234yf and R1233zd(E) are where SATH and SATS lost their roots; R22's
// Helmholtz sum carries some 1e-13 of rounding in P, water's 1e-14.
const std::vector<NearTop> kNearTop{
    {"R134A.FLD", 1e-6},   {"R134A.FLD", 1e-8},   {"R134A.FLD", 1e-10},  {"R32.FLD", 3e-8},
    {"R32.FLD", 1e-9},     {"CO2.FLD", 1e-8},     {"CO2.FLD", 1e-10},    {"R152A.FLD", 1e-6},
    {"R152A.FLD", 3e-8},   {"R1123.FLD", 2e-7},   {"R116.FLD", 1e-6},    {"SO2.FLD", 1e-5},
    {"SO2.FLD", 1e-9},     {"R1234YF.FLD", 1e-7}, {"R1234YF.FLD", 3e-9}, {"R1233ZDE.FLD", 5e-8},
    {"R22.FLD", 1e-6},     {"R22.FLD", 1e-8},     {"WATER.FLD", 1e-9},
};

TEST(NearCriticalSaturation, CoexistenceIdentitiesHoldJustBelowTmax) {
  for (const NearTop& c : kNearTop) {
    ASSERT_TRUE(LoadProjectFluid(c.file));
    const Critical top = TmaxOfLoadedFluid();
    const double t = top.t * (1.0 - c.below);
    const std::string where = std::string(c.file) + " T = Tmax (1 - " + std::to_string(c.below) + ")";
    const SatAtT bubble = SaturationAt(t, kPhaseLiquid);
    ASSERT_EQ(bubble.ierr, 0) << where << ": " << bubble.herr;
    double pl = 0.0, pv = 0.0, slope_l = 0.0, slope_v = 0.0, curve_l = 0.0, curve_v = 0.0;
    PRESTD(t, bubble.dl, PureComposition(), pl);
    PRESTD(t, bubble.dv, PureComposition(), pv);
    EXPECT_NEAR(pl / bubble.p, 1.0, 1e-10) << where;
    EXPECT_NEAR(pv / bubble.p, 1.0, 1e-10) << where;
    EXPECT_NEAR(GibbsOverRT(t, bubble.dl), GibbsOverRT(t, bubble.dv), 1e-10) << where;
    // Two distinct phases, each on a mechanically stable branch of the loop:
    // the liquid beyond the inflection point (P curving up), the vapour before it.
    PDERD(t, bubble.dl, PureComposition(), slope_l);
    PDERD(t, bubble.dv, PureComposition(), slope_v);
    PDERD2(t, bubble.dl, PureComposition(), curve_l);
    PDERD2(t, bubble.dv, PureComposition(), curve_v);
    EXPECT_GT(bubble.dl, bubble.dv * (1.0 + 1e-6)) << where;
    EXPECT_GT(slope_l, 0.0) << where;
    EXPECT_GT(slope_v, 0.0) << where;
    EXPECT_GT(curve_l, 0.0) << where;
    EXPECT_LT(curve_v, 0.0) << where;
    // The dew point at t is the same state.
    const SatAtT dew = SaturationAt(t, kPhaseVapour);
    ASSERT_EQ(dew.ierr, 0) << where << ": " << dew.herr;
    EXPECT_EQ(dew.p, bubble.p) << where;
    EXPECT_EQ(dew.dl, bubble.dl) << where;
    EXPECT_EQ(dew.dv, bubble.dv) << where;
  }
  ExpectFlagsAtRest();
}

// Within 1 % of the top SATT solves on the loop and stops on the pressure,
// which fixes the densities ever more loosely towards the top: they were off
// by up to 3e-5 in ln D 1e-4 K below it. Coexisting densities 1e-4 to 1e-5 K
// below each equation's top, solved in 50-digit arithmetic from the files'
// coefficients (equal pressure and Gibbs energy); the pair is found to some
// 1e-10 there. Water's and CO2's terms that are not analytic at the critical
// density are not smooth across the gap: the rule over it left water's pair
// 5.5e-9 off 1e-2 K below (the polish refused), 1.1e-8 3e-3 K below, CO2's
// 2.9e-9 1e-3 K below and 2.2e-6 1e-4 K below; the plain differences of z
// and g left water's 6.4e-10 off 3e-2 K below and CO2's 1.5e-10 1e-2 K
// below. Nearer the top the pair is
// resolved only to the rounding of dP/dD (R T times some 1e-16) over its
// value at the ends (R T times 7e-8 1e-5 K below water's top): some 1e-9.
TEST(NearCriticalSaturation, PairNearTheTopAsCoexistenceSolvedIndependently) {
  const struct {
    const char* file;
    double t, dl, dv;   // K, mol/dm3
    double tol = 1e-9;  // in ln D
  } rows[] = {
      {"SO2.FLD", 430.6399, 8.0959831158349866, 8.0605765134274118},
      {"PROPANE.FLD", 369.8899, 5.0198128977791804, 4.9801961824560956},
      {"R134A.FLD", 374.2099, 5.1053787160363752, 4.9288663934487452},
      {"R1234ZEE.FLD", 382.51299120591528, 4.3240754669020777, 4.24634317657422},
      {"R245FA.FLD", 427.00997873462597, 3.9327559178991393, 3.8307719143056988},
      {"R123.FLD", 456.82938034230602, 3.6252494504039959, 3.5676526461329921},
      {"IPENTANE.FLD", 460.34945830456024, 3.2971514252020264, 3.2450402165906267},
      {"R41.FLD", 317.27836141382596, 9.3736866730069189, 9.2248448289771088},
      {"WATER.FLD", 647.066, 19.180608887020825, 16.559422140937063, 3e-11},
      {"WATER.FLD", 647.086, 18.708803234433933, 17.029809661300505, 1e-10},
      {"WATER.FLD", 647.093, 18.355901740140923, 17.386964814105060, 1e-10},
      {"WATER.FLD", 647.095, 18.161010030259691, 17.584900845152075, 1e-10},
      {"WATER.FLD", 647.0959, 17.967580277712254, 17.779755551149473, 5e-10},
      {"WATER.FLD", 647.09599, 17.903768767583004, 17.843677685392220, 2e-9},
      {"CO2.FLD", 304.1182, 11.282501634031892, 10.026024899402227, 3e-11},
      {"CO2.FLD", 304.1272, 10.955632385091631, 10.343956278259414, 1e-10},
      {"CO2.FLD", 304.1281, 10.777333377594601, 10.499307827639319, 5e-10},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(LoadProjectFluid(row.file));
    const std::string where = std::string(row.file) + " T=" + std::to_string(row.t);
    const SatAtT s = SaturationAt(row.t, kPhaseLiquid);
    ASSERT_EQ(s.ierr, 0) << where << ": " << s.herr;
    EXPECT_LT(std::abs(std::log(s.dl / row.dl)), row.tol) << where;
    EXPECT_LT(std::abs(std::log(s.dv / row.dv)), row.tol) << where;
  }
  ExpectFlagsAtRest();
}

// Above the equation's own critical temperature, which lies below the
// file's Tmax for these fluids, the isotherm rises everywhere: no two phases.
TEST(NearCriticalSaturation, RefusedWhereTheEquationHasNoLoop) {
  const std::vector<NearTop> above{{"R116.FLD", 1e-7}, {"R1123.FLD", 1e-8}, {"ISOBUTAN.FLD", 1e-6}};
  for (const NearTop& c : above) {
    ASSERT_TRUE(LoadProjectFluid(c.file));
    const Critical top = TmaxOfLoadedFluid();
    const double t = top.t * (1.0 - c.below);
    for (double share = 0.9; share <= 1.1; share += 0.001) {
      double slope = 0.0;
      PDERD(t, share * top.d, PureComposition(), slope);
      ASSERT_GT(slope, 0.0) << c.file << " D = " << share << " Dc";
    }
    const SatAtT s = SaturationAt(t, kPhaseLiquid);
    EXPECT_EQ(s.ierr, kSaturationAtTNotConverged) << c.file << ": " << s.herr;
    EXPECT_EQ(s.p, top.p) << c.file;
    EXPECT_EQ(s.dl, top.d) << c.file;
  }
  ExpectFlagsAtRest();
}

struct Root {
  double t = 0.0, p = 0.0, d = 0.0;
};

// One of the roots lies at t and reproduces the value v of the property
// (HOFTD or SOFTD) to 1e-7. Next to the critical point the saturated
// densities, and with them h and s, carry the rounding of P magnified by
// P / (D dP/dD) (some 1e7 here), so the root's t is known to about 1e-8 only.
bool HasRootAt(const std::vector<Root>& roots, double t, double v,
               void (*property)(double, double, const CompVec&, double&)) {
  for (const Root& r : roots) {
    double value = 0.0;
    property(r.t, r.d, PureComposition(), value);
    if (std::abs(r.t / t - 1.0) <= 1e-7 && std::abs(value / v - 1.0) <= 1e-7) return true;
  }
  return false;
}

// The enthalpy and entropy of a saturated state just below Tmax have their
// root at that state's temperature (the band where SATT failed before held
// the roots that SATH and SATS missed).
TEST(NearCriticalSaturation, EnthalpyAndEntropyFoundAgainNearTmax) {
  const std::vector<NearTop> states{{"R1234YF.FLD", 5.62e-8}, {"R1233ZDE.FLD", 3.16e-8}, {"R152A.FLD", 3.16e-8},
                                    {"R116.FLD", 1e-6}};
  for (const NearTop& c : states) {
    ASSERT_TRUE(LoadProjectFluid(c.file));
    const Critical top = TmaxOfLoadedFluid();
    const double t = top.t * (1.0 - c.below);
    for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string where = std::string(c.file) + " kph " + std::to_string(kph);
      const SatAtT sat = SaturationAt(t, kph);
      ASSERT_EQ(sat.ierr, 0) << where << ": " << sat.herr;
      const double d = kph == kPhaseLiquid ? sat.dl : sat.dv;
      double h = 0.0, s = 0.0;
      HOFTD(t, d, PureComposition(), h);
      SOFTD(t, d, PureComposition(), s);
      int nroot = 0, k1 = 0, k2 = 0, k3 = 0, ierr = 0;
      std::vector<Root> roots(3);
      std::string herr;
      SATH(h, PureComposition(), kph, nroot, k1, roots[0].t, roots[0].p, roots[0].d, k2, roots[1].t, roots[1].p,
           roots[1].d, ierr, herr);
      ASSERT_EQ(ierr, 0) << where << " SATH: " << herr;
      roots.resize(static_cast<std::size_t>(nroot));
      EXPECT_TRUE(HasRootAt(roots, t, h, HOFTD)) << where << " SATH, nroot " << nroot;
      roots.assign(3, Root{});
      SATS(s, PureComposition(), kph, nroot, k1, roots[0].t, roots[0].p, roots[0].d, k2, roots[1].t, roots[1].p,
           roots[1].d, k3, roots[2].t, roots[2].p, roots[2].d, ierr, herr);
      ASSERT_EQ(ierr, 0) << where << " SATS: " << herr;
      roots.resize(static_cast<std::size_t>(nroot));
      EXPECT_TRUE(HasRootAt(roots, t, s, SOFTD)) << where << " SATS, nroot " << nroot;
    }
  }
  ExpectFlagsAtRest();
}

}  // namespace
}  // namespace valmeko
