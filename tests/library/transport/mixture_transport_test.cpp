// Viscosity and thermal conductivity of two refrigerant blends on their
// saturation lines, by extended corresponding states on the nitrogen
// reference: saturated liquid at the bubble point, saturated vapour at the dew
// point, 0 and 40 C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/conductivity.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_entry.h"

namespace valmeko {
namespace {

using setup_test::ProjectBlend;

const ProjectBlend kBlends[] = {setup_test::kR410A, setup_test::kR407C};

constexpr double kTemperatures[] = {273.15, 313.15};

struct Values {
  double eta = 0.0, tcx = 0.0;  // uPa s, W/(m K)
};

// Saturated liquid (kph 1, bubble point) or vapour (kph 2, dew point) of z at T.
Values Saturated(double T, const CompVec& z, int kph) {
  double p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(T, z, kph, p, dl, dv, x, y, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  Values v;
  TRNPRP(T, kph == kPhaseLiquid ? dl : dv, z, v.eta, v.tcx, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  return v;
}

// The same state by corresponding states alone.
Values SaturatedByCorrespondingStates(double T, const CompVec& z, int kph) {
  double p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(T, z, kph, p, dl, dv, x, y, ierr, herr);
  Values v;
  TRNECS(T, kph == kPhaseLiquid ? dl : dv, z, v.eta, v.tcx, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  return v;
}

class MixtureTransportTest : public setup_test::FreshLibrary {};

// Sound values and orderings: the liquid is more viscous and conducts better
// than the vapour; heating lowers the liquid viscosity and raises the vapour
// viscosity along the saturation line.
TEST_F(MixtureTransportTest, SaturatedValuesAreOrderedSensibly) {
  for (const ProjectBlend& b : kBlends) {
    const CompVec z = setup_test::LoadProjectBlend(b);
    Values liquid[2], vapour[2];
    for (int k = 0; k < 2; ++k) {
      liquid[k] = Saturated(kTemperatures[k], z, kPhaseLiquid);
      vapour[k] = Saturated(kTemperatures[k], z, kPhaseVapour);
      for (const Values& v : {liquid[k], vapour[k]}) {
        EXPECT_TRUE(std::isfinite(v.eta) && std::isfinite(v.tcx)) << b.name;
        EXPECT_GT(v.eta, 0.0) << b.name;
        EXPECT_GT(v.tcx, 0.0) << b.name;
      }
      EXPECT_GT(liquid[k].eta, 3.0 * vapour[k].eta) << b.name << " at " << kTemperatures[k];
      EXPECT_GT(liquid[k].tcx, 2.0 * vapour[k].tcx) << b.name << " at " << kTemperatures[k];
    }
    EXPECT_LT(liquid[1].eta, liquid[0].eta) << b.name;
    EXPECT_GT(vapour[1].eta, vapour[0].eta) << b.name;
    EXPECT_LT(liquid[1].tcx, liquid[0].tcx) << b.name;
    EXPECT_GT(vapour[1].tcx, vapour[0].tcx) << b.name;
  }
}

// The blend against its components, each on its own saturation line at the
// same temperature and in the same phase. The blend is computed by
// corresponding states, so each component is taken both by its own
// correlation and by corresponding states (TRNECS), and the band spanned by
// all of these values is the reference. The liquid lies inside it. The vapour
// is allowed 3 % beyond it: R32 and R125 vapours have nearly equal
// viscosities (unlike molar masses, 52 and 120 g/mol, lift the mixed
// dilute-gas value), and the R410A dew point at 40 C lies at a higher reduced
// temperature and density than saturated R32 vapour, where the residual and
// critical-enhancement parts of the conductivity add more (2 % above R32).
TEST_F(MixtureTransportTest, BlendLiesWithinTheBandOfItsComponents) {
  for (const ProjectBlend& b : kBlends) {
    const CompVec z = setup_test::LoadProjectBlend(b);
    for (double T : kTemperatures) {
      for (int kph : {kPhaseLiquid, kPhaseVapour}) {
        const Values mix = Saturated(T, z, kph);
        Values lo{1e300, 1e300}, hi{0.0, 0.0};
        for (std::size_t i = 1; i <= b.files.size(); ++i) {
          CompVec pure{};
          pure[i] = 1.0;
          const Values own = Saturated(T, pure, kph);
          const Values ecs = SaturatedByCorrespondingStates(T, pure, kph);
          for (const Values& v : {own, ecs}) {
            lo.eta = std::min(lo.eta, v.eta), hi.eta = std::max(hi.eta, v.eta);
            lo.tcx = std::min(lo.tcx, v.tcx), hi.tcx = std::max(hi.tcx, v.tcx);
          }
        }
        const double margin = kph == kPhaseLiquid ? 1.0 : 1.03;
        const std::string where =
            std::string(b.name) + (kph == kPhaseLiquid ? " liquid at " : " vapour at ") + std::to_string(T);
        EXPECT_GE(mix.eta, lo.eta / margin) << where;
        EXPECT_LE(mix.eta, hi.eta * margin) << where;
        EXPECT_GE(mix.tcx, lo.tcx / margin) << where;
        EXPECT_LE(mix.tcx, hi.tcx * margin) << where;
      }
    }
  }
}

// Dilute and low-pressure vapour of blends holding R134a, down to 200 K, on
// isotherms from zero density to 90 % of the dew-point density. A dilute-gas
// blend conducts heat like its components (a few 0.01 W/(m K) at most near
// 250 K): its conductivity lies within the band of the components' dilute-gas
// values, 10 % allowed either way for the mixing rule and the small residual
// part, and it grows with density along each isotherm. Zero density is a
// valid state of a blend as of a pure fluid.
TEST_F(MixtureTransportTest, LowTemperatureVapourOfBlendsHoldingR134aStaysWithItsComponents) {
  // R513A: R1234yf/R134a 56/44 by mass.
  const ProjectBlend r513a{"R513A", {"R1234YF.FLD", "R134A.FLD"}, {0.532425740212, 0.467574259788}};
  for (const ProjectBlend& b : {setup_test::kR407C, r513a}) {
    const CompVec z = setup_test::LoadProjectBlend(b);
    for (double T : {200.0, 225.0, 250.0, 275.0}) {
      double lo = 1e300, hi = 0.0;
      for (std::size_t i = 1; i <= b.files.size(); ++i) {
        CompVec pure{};
        pure[i] = 1.0;
        double eta = 0.0, tcx = 0.0;
        int ierr = 0;
        std::string herr;
        TRNPRP(T, 0.0, pure, eta, tcx, ierr, herr);
        ASSERT_EQ(ierr, 0) << herr;
        lo = std::min(lo, tcx);
        hi = std::max(hi, tcx);
      }
      double p = 0.0, dl = 0.0, dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(T, z, kPhaseVapour, p, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << herr;
      double previous = 0.0;
      for (double fraction : {0.0, 0.01, 0.1, 0.3, 0.6, 0.9}) {
        const double D = fraction * dv;
        const std::string where = std::string(b.name) + " at " + std::to_string(T) + " K, " + std::to_string(D);
        double eta = 0.0, tcx = 0.0;
        TRNPRP(T, D, z, eta, tcx, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        EXPECT_GE(tcx, lo / 1.1) << where;
        EXPECT_LE(tcx, hi * 1.1) << where;
        EXPECT_GT(tcx, previous) << where;
        previous = tcx;
      }
    }
  }
}

// R404A vapour at 310 K: from 0.2 to 0.22 mol/dm3 the mapping of the blend
// onto its R143a converges on another branch (R143a at 190 to 200 K, deep in
// its two-phase region, where denser states find 278 K and more and lighter
// ones no root), and on that branch the conductivity jumps by 3 %. The
// fallback replaces such a root with simple corresponding states: along the
// isotherm the conductivity rises by about 0.1 % per 0.01 mol/dm3.
TEST_F(MixtureTransportTest, VapourMappedOntoAnotherBranchFallsBack) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  constexpr double kT = 310.0;
  double previous = 0.0;
  for (double D : {0.19, 0.20, 0.21, 0.22}) {
    double eta = 0.0, tcx = 0.0;
    int ierr = 0;
    std::string herr;
    TRNPRP(kT, D, z, eta, tcx, ierr, herr);
    ASSERT_EQ(ierr, 0) << D << ": " << herr;
    if (previous > 0.0) {
      EXPECT_GT(tcx, previous) << D;
      EXPECT_LT(tcx, 1.003 * previous) << D;
    }
    previous = tcx;
  }
}

// Each conformal mapping starts from the nearest one kept in this thread, or
// from simple corresponding states after a set-up: both ways give the same
// values to rounding and the same codes. States of R410A along a condensing
// path (vapour cooling, then liquid: each next to the one before), far jumps,
// a hot gas heated along an isobar (near the ideal gas, where a start from a
// neighbour would end on another near-solution), liquids far beyond their
// bubble point (whose R32 mapping onto propane has a second root), and the
// R407C state whose R32 mapping does not converge; each against the same state
// computed after a fresh set-up.
TEST_F(MixtureTransportTest, KeptMappingsGiveTheValuesOfAFreshStart) {
  struct State {
    const char* blend;
    double T, D;
  };
  const State kStates[] = {{"R410A", 350.0, 1.2},  {"R410A", 340.0, 1.35},  {"R410A", 330.0, 1.5},
                           {"R410A", 320.0, 1.7},  {"R410A", 300.0, 13.6},  {"R410A", 295.0, 13.9},
                           {"R410A", 290.0, 14.1}, {"R410A", 250.0, 16.0},  {"R410A", 360.0, 0.05},
                           {"R410A", 330.0, 1.51}, {"R410A", 500.0, 0.752}, {"R410A", 510.0, 0.737},
                           {"R410A", 520.0, 0.723}, {"R410A", 530.0, 0.709}, {"R410A", 540.0, 0.696},
                           {"R410A", 550.0, 0.683}, {"R410A", 327.5, 6.717223}, {"R410A", 330.0, 8.793079},
                           {"R410A", 340.0, 8.550927}, {"R410A", 342.5, 8.592694}, {"R407C", 357.5, 7.48828},
                           {"R407C", 300.0, 12.0}};
  struct Answer {
    double eta = 0.0, tcx = 0.0;
    int ierr = 0;
  };
  auto ask = [](const State& s, const CompVec& z) {
    Answer a;
    std::string herr;
    TRNPRP(s.T, s.D, z, a.eta, a.tcx, a.ierr, herr);
    return a;
  };
  std::vector<Answer> in_turn;
  std::string loaded;
  CompVec z{};
  for (const State& s : kStates) {
    if (loaded != s.blend) z = setup_test::LoadProjectBlend(std::string(s.blend)), loaded = s.blend;
    in_turn.push_back(ask(s, z));
    in_turn.push_back(ask(s, z));  // the same state again
  }
  for (std::size_t k = 0; k < std::size(kStates); ++k) {
    const State& s = kStates[k];
    // Loading another blend first makes the set-up read the files again, which forgets the kept mappings.
    setup_test::LoadProjectBlend(std::string(s.blend) == "R410A" ? "R407C" : "R410A");
    const Answer fresh = ask(s, setup_test::LoadProjectBlend(std::string(s.blend)));
    const std::string where = std::string(s.blend) + " at " + std::to_string(s.T) + " K, " + std::to_string(s.D);
    ASSERT_GT(fresh.eta, 0.0) << where;
    for (const Answer& a : {in_turn[2 * k], in_turn[2 * k + 1]}) {
      EXPECT_EQ(a.ierr, fresh.ierr) << where;
      EXPECT_NEAR(a.eta, fresh.eta, 1e-11 * fresh.eta) << where;
      EXPECT_NEAR(a.tcx, fresh.tcx, 1e-11 * fresh.tcx) << where;
    }
    EXPECT_EQ(in_turn[2 * k + 1].eta, in_turn[2 * k].eta) << where;
    EXPECT_EQ(in_turn[2 * k + 1].tcx, in_turn[2 * k].tcx) << where;
  }
}

// Near the R407C critical point the iteration for the R32 component does not
// converge: the values stand, and the warning reaches the caller instead of
// being dropped (by the transport entry as its error 510, values kept).
TEST_F(MixtureTransportTest, ConformalWarningReachesTheCaller) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  const double T = 357.5, D = 7.48828;
  double eta = 0.0, tcx = 0.0;
  int ierr = 0;
  std::string herr;
  TRNECS(T, D, z, eta, tcx, ierr, herr);
  EXPECT_EQ(ierr, kConformalStateNotConverged) << herr;
  EXPECT_GT(eta, 0.0);
  EXPECT_GT(tcx, 0.0);
  double eta2 = 0.0, tcx2 = 0.0;
  TRNPRP(T, D, z, eta2, tcx2, ierr, herr);
  EXPECT_EQ(ierr, kEcsFallbackFailed);
  EXPECT_NE(herr.find("[CONFTD warning -558]"), std::string::npos) << herr;
  EXPECT_EQ(eta2, eta);
  EXPECT_EQ(tcx2, tcx);
}

// The blend's crossover state, taken once while the equation's tables hold the
// state, is the one the separate evaluations give: heat capacities as CPCVTD,
// dP/dD as PDERD, and the enhancement the same bits as when it evaluates them
// itself (liquid, vapour, near-critical and supercritical states).
TEST_F(MixtureTransportTest, CrossoverStateIsThatOfTheSeparateEvaluations) {
  struct State {
    const char* blend;
    double T, D;
  };
  const State kStates[] = {{"R410A", 300.0, 13.6}, {"R410A", 330.0, 1.5},  {"R410A", 345.0, 6.3},
                           {"R410A", 400.0, 3.0},  {"R407C", 300.0, 12.0}, {"R407C", 357.5, 7.48828}};
  for (const State& s : kStates) {
    const CompVec z = setup_test::LoadProjectBlend(std::string(s.blend));
    const std::string where = std::string(s.blend) + " at " + std::to_string(s.T) + " K, " + std::to_string(s.D);
    const CrossoverState st = CrossoverStateAt(s.T, s.D, z);
    double cv = 0.0, cp = 0.0, dPdD = 0.0;
    CPCVTD(s.T, s.D, z, cv, cp);
    PDERD(s.T, s.D, z, dPdD);
    EXPECT_EQ(st.cv, cv) << where;
    EXPECT_EQ(st.cp, cp) << where;
    EXPECT_EQ(st.dPdD, dPdD) << where;
    EXPECT_GT(st.dPdDref, 0.0) << where;  // the reference temperature lies far above the critical one
    int ierr = 0, ierr_known = 0;
    std::string herr, herr_known;
    const double own = TCXM1C(s.T, s.D, z, ierr, herr);
    const double known = TCXM1C(s.T, s.D, z, CrossoverStateAt(s.T, s.D, z), ierr_known, herr_known);
    EXPECT_GT(own, 0.0) << where;
    EXPECT_EQ(known, own) << where;
    EXPECT_EQ(ierr_known, ierr) << where;
  }
  // Outside the heat capacities' range dP/dD is still PDERD's, and cv, cp are left as they were.
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  double cv = -1.0, cp = -2.0, dPdD = 0.0, expected = 0.0;
  CPCVTD(2e15, 1.0, z, cv, cp, dPdD);
  PDERD(2e15, 1.0, z, expected);
  EXPECT_EQ(cv, -1.0);
  EXPECT_EQ(cp, -2.0);
  EXPECT_EQ(dPdD, expected);
}

}  // namespace
}  // namespace valmeko
