// Blends' two-phase states next to the bubble line, given back to THFLSH and
// TSFLSH by their temperature and the enthalpy or entropy of a TQFLSH state.
// There the bulk density moves with the vapour fraction some Dl/Dv times more
// than h or s do. Before the fix TQFLSH and TDFLSH closed the balance of z
// only to some 1e-9 (their vapour fraction resolved to 1e-9 over the phases'
// composition gap), the density finish of the caloric flashes was kept to the
// near-azeotropes, and the states missed the bulk density by up to 2.9e-7
// (R513A at 289.5 K, q 1e-4), h or s by up to 8e-8, with error 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"

namespace valmeko {
namespace {

using flash_test::BalanceMiss;
using flash_test::FugacityMiss;
using flash_test::State;
using setup_test::ProjectBlend;

// h and s of a split from its phases.
void split_values(const State& r, double& h, double& s) {
  double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
  PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
  PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
  h = (1.0 - r.q) * hl + r.q * hv;
  s = (1.0 - r.q) * sl + r.q * sv;
}

double bulk_density(const State& r) { return 1.0 / (r.q / r.Dv + (1.0 - r.q) / r.Dl); }

int components(const ProjectBlend& b) { return static_cast<int>(b.files.size()); }

// The phases close z to 1e-12; a near-azeotrope's split resolves its
// vapour fraction only to some 1e-12 over a composition gap of 1e-3..1e-2,
// and its passes loosen the balance towards 1e-11.
double balance_tolerance(const ProjectBlend& b) {
  return &b == &setup_test::kR507A || &b == &setup_test::kR513A ? 2e-11 : 1e-12;
}

struct NearBubble {
  const ProjectBlend* blend;
  double T, q;
};
const NearBubble kNearBubble[] = {
    {&setup_test::kR404A, 201.9, 1e-4}, {&setup_test::kR407C, 201.9, 1e-4}, {&setup_test::kR407C, 260.0, 0.5},
    {&setup_test::kR410A, 201.9, 1e-3}, {&setup_test::kR454B, 201.9, 1e-3}, {&setup_test::kR454B, 231.1, 1e-4},
    {&setup_test::kR507A, 216.5, 1e-6}, {&setup_test::kR507A, 216.5, 1e-2}, {&setup_test::kR507A, 245.7, 1e-6},
    {&setup_test::kR513A, 267.6, 1e-3}, {&setup_test::kR513A, 289.5, 1e-4}, {&setup_test::kR513A, 304.1, 1e-4},
    {&setup_test::kR513A, 304.1, 1e-2},
};

class BlendCaloricSplitDensity : public setup_test::FreshLibrary {};

TEST_F(BlendCaloricSplitDensity, TemperatureCaloricFlashesNextToTheBubbleLineReturnTheQualityFlashState) {
  for (const NearBubble& c : kNearBubble) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const int n = components(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
    State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    tq.T = c.T;
    EXPECT_LE(BalanceMiss(tq, z, n), balance_tolerance(*c.blend)) << where << " TQ";
    EXPECT_LE(FugacityMiss(tq, n), 1e-11) << where << " TQ";
    State results[2];
    State& th = results[0];
    State& ts = results[1];
    th.T = ts.T = c.T;
    THFLSH(c.T, tq.h, z, kLowerRoot, th.P, th.D, th.Dl, th.Dv, th.x, th.y, th.q, th.e, th.s, th.Cv, th.Cp, th.w,
           th.ierr, th.herr);
    TSFLSH(c.T, tq.s, z, kLowerRoot, ts.P, ts.D, ts.Dl, ts.Dv, ts.x, ts.y, ts.q, ts.e, ts.h, ts.Cv, ts.Cp, ts.w,
           ts.ierr, ts.herr);
    for (int k = 0; k < 2; ++k) {
      const State& r = results[k];
      const std::string flash = where + (k == 0 ? " TH" : " TS");
      ASSERT_LE(r.ierr, 0) << flash << ": " << r.herr;
      double h = 0.0, s = 0.0;
      split_values(r, h, s);
      // The given value from the returned phases, and the density they make.
      if (k == 0) EXPECT_NEAR(h / tq.h, 1.0, 1e-9) << flash;
      else EXPECT_NEAR(s / tq.s, 1.0, 1e-9) << flash;
      EXPECT_NEAR(bulk_density(r) / r.D, 1.0, 1e-14) << flash;
      EXPECT_NEAR(r.D / tq.D, 1.0, 1e-9) << flash;
      EXPECT_NEAR(r.q, c.q, 1e-10) << flash;
      EXPECT_NEAR(r.P / tq.P, 1.0, 1e-10) << flash;
      EXPECT_LE(BalanceMiss(r, z, n), balance_tolerance(*c.blend)) << flash;
      EXPECT_LE(FugacityMiss(r, n), 1e-11) << flash;
    }
  }
}

// TQFLSH's phases, and those of TDFLSH at the same T and bulk density, close
// the balance of z at the returned vapour fraction across the dome; TDFLSH
// gives the density back through the lever rule and the TQ state's P and q.
struct Balanced {
  const ProjectBlend* blend;
  double T;
};
const Balanced kBalanced[] = {
    {&setup_test::kR404A, 250.0}, {&setup_test::kR407C, 300.0}, {&setup_test::kR410A, 220.0},
    {&setup_test::kR454B, 330.0}, {&setup_test::kR507A, 260.0}, {&setup_test::kR513A, 300.0},
};
const double kQualities[] = {1e-6, 1e-3, 0.5, 0.99};

TEST_F(BlendCaloricSplitDensity, QualityAndDensityFlashesCloseTheBalanceOfTheBlend) {
  for (const Balanced& c : kBalanced) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const int n = components(*c.blend);
    for (double q : kQualities) {
      const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(q);
      State tq = flash_test::TqFlash(c.T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
      tq.T = c.T;
      EXPECT_LE(BalanceMiss(tq, z, n), balance_tolerance(*c.blend)) << where << " TQ";
      EXPECT_LE(FugacityMiss(tq, n), 1e-11) << where << " TQ";
      State td = flash_test::TdFlash(c.T, tq.D, z);
      ASSERT_EQ(td.ierr, 0) << where << " TD: " << td.herr;
      EXPECT_LE(BalanceMiss(td, z, n), balance_tolerance(*c.blend)) << where << " TD";
      EXPECT_LE(FugacityMiss(td, n), 1e-11) << where << " TD";
      EXPECT_NEAR(bulk_density(td) / tq.D, 1.0, 1e-12) << where << " TD";
      EXPECT_NEAR(td.P / tq.P, 1.0, 1e-10) << where << " TD";
      EXPECT_NEAR(td.q, q, 1e-9) << where << " TD";
    }
  }
}

// PQFLSH (the condenser's state of a blend at its pressure) closes the
// balance as TQFLSH does, with phases in equilibrium; TQFLSH at its
// temperature gives the pressure back.
TEST_F(BlendCaloricSplitDensity, QualityFlashAtPressureClosesTheBalanceAndReturnsThroughTheTemperature) {
  for (const Balanced& c : kBalanced) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const int n = components(*c.blend);
    const double P = flash_test::TqFlash(c.T, 0.5, z).P;
    for (double q : kQualities) {
      const std::string where = std::string(c.blend->name) + " P " + std::to_string(P) + " q " + std::to_string(q);
      const State pq = flash_test::PqFlash(P, q, z);
      ASSERT_EQ(pq.ierr, 0) << where << ": " << pq.herr;
      EXPECT_LE(BalanceMiss(pq, z, n), balance_tolerance(*c.blend)) << where;
      EXPECT_LE(FugacityMiss(pq, n), 1e-11) << where;
      const State tq = flash_test::TqFlash(pq.T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << " TQ: " << tq.herr;
      EXPECT_NEAR(tq.P / P, 1.0, 1e-10) << where << " TQ";
    }
  }
}

}  // namespace
}  // namespace valmeko
