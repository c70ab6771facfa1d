// Two-phase splits of blends at given temperature and pressure: a split
// returned without an error is an equilibrium of the equation of state (both
// phases at P, equal fugacities) that closes the balance of z at its quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/quality_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/services/message_numbers.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::State;
using setup_test::ProjectBlend;

class BlendSplits : public setup_test::FreshLibrary {};

// Both phases of a split at (T, P): each density gives P to within ptol
// (relative), and fl, fv are the phases' fugacities.
void ExpectPhasesAtPressure(double T, double P, double Dl, double Dv, const CompVec& x, const CompVec& y,
                            double ptol, const std::string& where, CompVec& fl, CompVec& fv) {
  double Pl = 0.0, Pv = 0.0;
  PRESTD(T, Dl, x, Pl);
  PRESTD(T, Dv, y, Pv);
  EXPECT_NEAR(Pl / P, 1.0, ptol) << where << " liquid";
  EXPECT_NEAR(Pv / P, 1.0, ptol) << where << " vapour";
  int ierr = 0;
  std::string herr;
  FUGX(T, Dl, x, fl, ierr, herr);
  FUGX(T, Dv, y, fv, ierr, herr);
}

// States of the consistency sweep that reach the substitution of TPFL2.
// Before the fix its last step updated the vapour from the liquid of the pass
// before, and the split was taken with fugacities up to 4e-7 apart and
// (1 - q) x + q y off z by up to 8e-8 (R466A at 5.547 kPa; 2.5e-7 for R508B
// at 16.9 kPa in the sweep's order of calls). A converged split is now
// finished to equal fugacities with the balance closed.
struct SplitCase {
  const char* blend;
  double T, P;
};
const SplitCase kSubstitutionSplits[] = {
    {"R466A", 177.1331929, 5.555685258},  {"R466A", 177.1331929, 5.546970348},
    {"R466A", 177.1331929, 5.567321526},  {"R452A", 347.8567244, 3959.054373},
    {"R452A", 347.7304271, 3950.245461},  {"R407A", 355.1298313, 4494.050519},
};

TEST_F(BlendSplits, SubstitutionSplitsAreEquilibriaThatCloseTheBalance) {
  for (const SplitCase& c : kSubstitutionSplits) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const std::string where = std::string(c.blend) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    const State r = flash_test::TpFlash(c.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GT(r.q, 0.0) << where;
    ASSERT_LT(r.q, 1.0) << where;
    CompVec fl{}, fv{};
    ExpectPhasesAtPressure(c.T, c.P, r.Dl, r.Dv, r.x, r.y, 1e-8, where, fl, fv);
    double apart = 0.0;
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
      EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-12) << where << " component " << i;
      apart = std::max(apart, std::abs(r.x[i] - r.y[i]));
    }
    EXPECT_GT(apart, 1e-4) << where;
  }
}

// Near the critical point the substitution from a poor start either settles
// on the trivial solution or loses the liquid root of its composition and
// wanders; the split then failed with 226 or not depending on the start its
// caller passed (in the consistency sweep, on what earlier calls left in the
// stores). R407F at 4737.6 kPa, at the temperature where PQFLSH puts its vapour
// fraction at 0.6 (355.66 K, phase densities 6.42 and 5.28 mol/dm3),
// started from the bubble point at that T (the liquid z and its incipient
// vapour) failed from every vapour fraction. From any of these starts the
// split must be the same equilibrium: phases at P with equal fugacities, the
// balance of z closed, and the vapour fraction of PQFLSH.
TEST_F(BlendSplits, NearCriticalSplitDoesNotDependOnTheStart) {
  const CompVec z = flash_test::LoadMixtureFile("R407F");
  const double P = 4737.6048842875925, q_given = 0.6;
  const State pq = flash_test::PqFlash(P, q_given, z);
  ASSERT_EQ(pq.ierr, 0) << pq.herr;
  const double T = pq.T;
  struct Start {
    const char* end;
    double q;
  };
  for (const Start& start : {Start{"bubble", 0.01}, Start{"bubble", 0.5}, Start{"bubble", 0.99}, Start{"dew", 0.5}}) {
    const bool bubble = std::string(start.end) == "bubble";
    const State sat = flash_test::TqFlash(T, bubble ? 0.0 : 1.0, z);
    ASSERT_EQ(sat.ierr, 0) << start.end << ": " << sat.herr;
    const std::string where = std::string("from the ") + start.end + " point, q " + std::to_string(start.q);
    double Dl = sat.Dl, Dv = sat.Dv, q = start.q;
    CompVec x = sat.x, y = sat.y;
    int ierr = 0;
    std::string herr;
    TPFL2(T, P, z, Dl, Dv, x, y, q, ierr, herr);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    EXPECT_NEAR(q, q_given, 1e-6) << where;
    CompVec fl{}, fv{};
    ExpectPhasesAtPressure(T, P, Dl, Dv, x, y, 1e-8, where, fl, fv);
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
      EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - q) * x[i] + q * y[i], z[i], 1e-9) << where << " component " << i;
      EXPECT_NEAR(x[i], pq.x[i], 1e-6) << where << " component " << i;
      EXPECT_NEAR(y[i], pq.y[i], 1e-6) << where << " component " << i;
    }
  }
}

// R407C 1-2 K below its critical point, on the sweep's isobars, where the
// saturation routine fails from the K-value estimate at T and P (a tie line
// several times too long): the flash starts the split from the phases between
// the bubble and dew points' tie lines instead. The temperature-pressure flash
// at the temperature of the quality flash must give back its vapour fraction
// and phases, as an equilibrium that closes the balance of z.
struct QualityCase {
  double P, q;
};
const QualityCase kNearCriticalQualities[] = {
    {4577.2446, 0.2}, {4461.36499, 0.4}, {4461.36499, 0.6}, {4461.36499, 0.8}};

TEST_F(BlendSplits, NearCriticalTpFlashGivesBackTheQualityOfItsQualityFlash) {
  const CompVec z = flash_test::LoadMixtureFile("R407C");
  for (const QualityCase& c : kNearCriticalQualities) {
    const std::string where = "P " + std::to_string(c.P) + " q " + std::to_string(c.q);
    const State pq = flash_test::PqFlash(c.P, c.q, z);
    ASSERT_EQ(pq.ierr, 0) << where << ": " << pq.herr;
    const State r = flash_test::TpFlash(pq.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_NEAR(r.q, c.q, 1e-6) << where;
    CompVec fl{}, fv{};
    ExpectPhasesAtPressure(pq.T, c.P, r.Dl, r.Dv, r.x, r.y, 1e-8, where, fl, fv);
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
      EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-9) << where << " component " << i;
      EXPECT_NEAR(r.x[i], pq.x[i], 1e-6) << where << " component " << i;
      EXPECT_NEAR(r.y[i], pq.y[i], 1e-6) << where << " component " << i;
    }
  }
}

// TPFL2 takes the fugacity difference of a split from the saturation
// routine's Newton iteration when that iteration met its test at the very
// split it gives back, instead of evaluating it again. What the iteration
// keeps must then hold: both densities those of its P at the compositions
// kept, and the fugacities of the phases there apart by no more than the
// difference kept, far below what a split is held to. Checked by evaluating
// them anew after a split of each of two binary blends, a ternary and a
// five-component one, mid-glide 0.01 K above the temperature of the quality
// flash at P (a state no store holds); a split given back from the kept one
// must be it, with its densities solved again.
struct KeptSplitCase {
  const char* blend;
  double P, q;
};
const KeptSplitCase kKeptSplits[] = {
    {"R410A", 2700.0, 0.4}, {"R407C", 1500.0, 0.3}, {"R448A", 1800.0, 0.6}, {"R454B", 2000.0, 0.5}};

TEST_F(BlendSplits, SplitKeptByTheSaturationNewtonIterationIsAnEquilibrium) {
  int given_back = 0;
  for (const KeptSplitCase& c : kKeptSplits) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const std::string where = std::string(c.blend) + " P " + std::to_string(c.P);
    State b;
    PQFLSH(c.P, c.q, z, kQualityMolar, b.T, b.D, b.Dl, b.Dv, b.x, b.y, b.e, b.h, b.s, b.Cv, b.Cp, b.w, b.ierr, b.herr);
    ASSERT_EQ(b.ierr, 0) << where << ": " << b.herr;
    const double T = b.T + 0.01;
    const State r = flash_test::TpFlash(T, c.P, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GT(r.q, 0.0) << where;
    ASSERT_LT(r.q, 1.0) << where;
    const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
    ASSERT_TRUE(k.kept) << where;
    ASSERT_EQ(k.z, z) << where;
    CompVec fl{}, fv{};
    ExpectPhasesAtPressure(k.t, k.p, k.dl, k.dv, k.x, k.y, 1e-9, where, fl, fv);
    EXPECT_LT(k.unequal, 1e-10) << where;
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
      EXPECT_LE(std::abs(fl[i] / fv[i] - 1.0), k.unequal + 1e-13) << where << " component " << i;
      EXPECT_GT(std::abs(k.x[i] - k.y[i]), 1e-4) << where << " component " << i;
    }
    if (k.t != T || k.p != c.P) continue;
    ++given_back;
    EXPECT_EQ(r.x, k.x) << where;
    EXPECT_EQ(r.y, k.y) << where;
    EXPECT_NEAR(r.Dl / k.dl, 1.0, 1e-13) << where;
    EXPECT_NEAR(r.Dv / k.dv, 1.0, 1e-13) << where;
  }
  EXPECT_GE(given_back, 2);
}

// Splits of three-component blends next to their bubble and dew lines and
// across the glide, at the pressure the quality flash gives for (T, q). Before
// the fix the saturation routine's Newton iteration held the balance of z by
// ratios of x - z, some 1e-9 at small q and so carried by rounding, and took
// the vapour fraction from R143a, whose phases in R404A differ by 1e-4 beside
// 2e-2 for the others: splits missed the balance by up to 1e-9, and q came
// back 6.5e-2 (1e-6) to 0.65 (1e-7) relative off. The split must close the
// balance to 1e-12 with equal fugacities and give back q to what fugacities
// equal to 1e-13 resolve next to a line (abs. some 1e-12).
struct LineCase {
  const ProjectBlend* blend;
  double T, q;
};
const LineCase kNearTheLines[] = {
    {&setup_test::kR404A, 275.6402013, 1e-6},       {&setup_test::kR404A, 316.8, 1e-7},
    {&setup_test::kR404A, 273.0, 1e-5},             {&setup_test::kR404A, 316.8, 1.0 - 1e-6},
    {&setup_test::kR404A, 302.2, 1.0 - 1e-6},       {&setup_test::kR404A, 305.4033235644888, 0.9},
    {&setup_test::kR407C, 235.0, 1e-6},             {&setup_test::kR407C, 316.8, 1.0 - 1e-6},
    {&setup_test::kR407C, 310.0, 0.5},
};

TEST_F(BlendSplits, SplitsNextToTheLinesCloseTheBalanceAndGiveBackTheirQuality) {
  for (const LineCase& c : kNearTheLines) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    const State r = flash_test::TpFlash(c.T, tq.P, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_LT(flash_test::BalanceMiss(r, z, FLDCONST.nc), 1e-12) << where;
    EXPECT_LT(flash_test::FugacityMiss(r, FLDCONST.nc), 1e-12) << where;
    EXPECT_NEAR(r.q, c.q, 1e-4 * std::min(c.q, 1.0 - c.q)) << where;
  }
}

// Whether the saturation routine's Newton iteration ends on its convergence
// test or on a step below its tolerance (with the densities of the
// compositions before that step), a split of distinct phases from 100 kPa up
// and away from the critical point reaches TPFL2 with densities at the roots
// of its own compositions and its fugacity difference, in SPLITNEWTON. Checked
// against the density solver's roots solved afresh at the split returned, on
// splits across the glide of three blends at 0.001 K and 0.004 K above the
// quality flash's temperature.
struct GlideCase {
  const char* blend;
  double P;
};
const GlideCase kGlideSplits[] = {{"R410A", 1000.0}, {"R410A", 2700.0}, {"R407C", 1500.0}, {"R454B", 2000.0}};

TEST_F(BlendSplits, SplitsAcrossTheGlideComeWithTheirOwnRootsAndFugacities) {
  for (const GlideCase& c : kGlideSplits) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    for (const double q : {0.1, 0.5, 0.9}) {
      State b;
      PQFLSH(c.P, q, z, kQualityMolar, b.T, b.D, b.Dl, b.Dv, b.x, b.y, b.e, b.h, b.s, b.Cv, b.Cp, b.w, b.ierr, b.herr);
      ASSERT_EQ(b.ierr, 0) << c.blend << " P " << c.P << " q " << q << ": " << b.herr;
      for (const double dT : {0.001, 0.004}) {
        const double T = b.T + dT;
        const std::string where = std::string(c.blend) + " P " + std::to_string(c.P) + " T " + std::to_string(T);
        const State r = flash_test::TpFlash(T, c.P, z);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        ASSERT_GT(r.q, 0.0) << where;
        ASSERT_LT(r.q, 1.0) << where;
        const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
        ASSERT_TRUE(k.kept && k.t == T && k.p == c.P && k.x == r.x && k.y == r.y) << where;
        double dl = r.Dl, dv = r.Dv;
        int ierr = 0;
        std::string herr;
        TPRHO(T, c.P, r.x, kPhaseLiquid, kNoStartValues, dl, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        TPRHO(T, c.P, r.y, kPhaseVapour, kNoStartValues, dv, ierr, herr);
        ASSERT_EQ(ierr, 0) << where << ": " << herr;
        EXPECT_NEAR(r.Dl / dl, 1.0, 1e-12) << where;
        EXPECT_NEAR(r.Dv / dv, 1.0, 1e-12) << where;
        CompVec fl{}, fv{};
        ExpectPhasesAtPressure(T, c.P, r.Dl, r.Dv, r.x, r.y, 1e-11, where, fl, fv);
        for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i)
          EXPECT_LE(std::abs(fl[i] / fv[i] - 1.0), k.unequal + 1e-13) << where << " component " << i;
        EXPECT_LT(k.unequal, 5e-7) << where;
      }
    }
  }
}

// ln f_i of composition w in the phase kph (1 liquid, 2 vapour) at (T, P).
bool log_fugacities(double T, double P, const CompVec& w, int kph, CompVec& lnf) {
  double D = 0.0;
  int ierr = 0;
  std::string herr;
  TPRHO(T, P, w, kph, kNoStartValues, D, ierr, herr);
  if (StopsTheCall(ierr) || !(D > 0.0)) return false;
  CompVec f{};
  FUGX(T, D, w, f, ierr, herr);
  for (std::size_t i = 1; i < w.size(); ++i) lnf[i] = w[i] > 0.0 ? std::log(f[i]) : 0.0;
  return true;
}

// Lowest tangent-plane distance sum_i w_i (ln f_i(w) - ln f_i(z)) of a
// liquid w against the vapour z at (T, P), over a grid of compositions of
// step 1/n (for two or three components).
double lowest_liquid_distance(double T, double P, const CompVec& z, int nc, int n) {
  CompVec lnfz{};
  if (!log_fugacities(T, P, z, kPhaseVapour, lnfz)) return -1.0;
  double lowest = 1.0;
  for (int a = 1; a < n; ++a) {
    const int b_first = nc == 2 ? n - a : 1, b_last = n - a - (nc == 2 ? 0 : 1);
    for (int b = b_first; b <= b_last; ++b) {
      CompVec w{}, lnfw{};
      w[1] = static_cast<double>(a) / n, w[2] = static_cast<double>(b) / n;
      if (nc == 3) w[3] = 1.0 - w[1] - w[2];
      if (!log_fugacities(T, P, w, kPhaseLiquid, lnfw)) continue;
      double distance = 0.0;
      for (int i = 1; i <= nc; ++i) distance += w[i] * (lnfw[i] - lnfz[i]);
      lowest = std::min(lowest, distance);
    }
  }
  return lowest;
}

// Dew points far below the triple point of a component, by TQFLSH (and by
// PQFLSH at the pressure it returned). Before the fix the Newton iteration
// settled there on a liquid against which the vapour was already unstable:
// R508B at 123.6 K gave 0.3388 kPa with an R116-rich liquid, while PQFLSH at
// 0.3388 kPa gave 126.09 K with an R23-rich one (the vapour at 123.6 K lies
// 3.7e-4 below the tangent plane of that liquid). A dew point's vapour must
// be stable against every liquid: checked on a grid of liquid compositions.
struct DewCase {
  const char* blend;
  double T;
};
const DewCase kLowDewPoints[] = {{"R508B", 123.597206266}, {"R508A", 145.0}, {"R466A", 140.0}, {"R503", 110.0}};

TEST_F(BlendSplits, DewPointsBelowATriplePointHaveAStableVapour) {
  for (const DewCase& c : kLowDewPoints) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const int nc = FLDCONST.nc;
    const std::string where = std::string(c.blend) + " T " + std::to_string(c.T);
    const State dew = flash_test::TqFlash(c.T, 1.0, z);
    ASSERT_EQ(dew.ierr, 0) << where << ": " << dew.herr;
    CompVec fl{}, fv{};
    int ierr = 0;
    std::string herr;
    FUGX(c.T, dew.Dl, dew.x, fl, ierr, herr);
    FUGX(c.T, dew.Dv, dew.y, fv, ierr, herr);
    for (int i = 1; i <= nc; ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
    EXPECT_GT(lowest_liquid_distance(c.T, dew.P, z, nc, nc == 2 ? 1000 : 100), -1e-9) << where;
    // The dew point at that pressure is the same point.
    State back;
    PQFLSH(dew.P, 1.0, z, kQualityMolar, back.T, back.D, back.Dl, back.Dv, back.x, back.y, back.e, back.h, back.s,
           back.Cv, back.Cp, back.w, back.ierr, back.herr);
    ASSERT_EQ(back.ierr, 0) << where << ": " << back.herr;
    EXPECT_NEAR(back.T, c.T, 1e-6) << where;
  }
}

// R466A at 153 K (below R125's triple point), on the liquid side next to its
// bubble point (0.5057 kPa): the substitution of TPFL2 can settle there on an
// equilibrium that is not the stable state, a vapour of about z beside a
// liquid rich in R13I1 (q 0.997), while the liquid of z lies 6e-3 lower in
// G / RT. THFLSH reached its states only while the vapour-fraction solve threw
// away exact roots of the Rachford-Rice sum (a halving kicked the substitution
// off that split); with the roots kept it failed with 226. Such a split is now
// refused and the substitution starts again from the liquid of z. Each state
// must reproduce h as an equilibrium that closes the balance of z, and lie no
// higher in G / RT = sum_i z_i ln f_i than the liquid of z at its T and P.
TEST_F(BlendSplits, LiquidSideStatesBelowATriplePointAreStableSplits) {
  const CompVec z = flash_test::LoadMixtureFile("R466A");
  const int nc = FLDCONST.nc;
  const double T = 153.00459066883207;
  for (const double h : {6083.9781031283674, 6174.6924672663263, 6341.8957469987645, 6474.3987063617096}) {
    const std::string where = "R466A T " + std::to_string(T) + " h " + std::to_string(h);
    State r;
    THFLSH(T, h, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    ASSERT_GT(r.q, 0.0) << where;
    ASSERT_LT(r.q, 0.1) << where;
    CompVec fl{}, fv{}, lnf_liquid{};
    ExpectPhasesAtPressure(T, r.P, r.Dl, r.Dv, r.x, r.y, 1e-8, where, fl, fv);
    double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, s = 0.0, g = 0.0;
    PEHSG(T, r.Dl, r.x, p, e, hl, s, g);
    PEHSG(T, r.Dv, r.y, p, e, hv, s, g);
    EXPECT_NEAR((1.0 - r.q) * hl + r.q * hv, h, 1e-7 * h) << where;
    ASSERT_TRUE(log_fugacities(T, r.P, z, kPhaseLiquid, lnf_liquid)) << where;
    double g_split = 0.0, g_liquid = 0.0;
    for (int i = 1; i <= nc; ++i) {
      EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-9) << where << " component " << i;
      EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-12) << where << " component " << i;
      g_split += z[i] * std::log(fl[i]);
      g_liquid += z[i] * lnf_liquid[i];
    }
    EXPECT_LT(g_split, g_liquid + 1e-9) << where;
  }
}

}  // namespace
}  // namespace valmeko
