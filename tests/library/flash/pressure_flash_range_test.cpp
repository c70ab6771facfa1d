// The pressure flashes keep the composition's property range (the value at
// 1.5 Tmax and the lowest liquid at the lower temperature limit) between calls.
// What is kept must be the range of the fluids, composition and reference
// state in force: a reference state moves every enthalpy by one constant, so
// the range must move by exactly that; another set-up must never meet it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/ph_flash.h"
#include "library/flash/pressure_flash_range_store.h"
#include "library/properties/caloric.h"
#include "library/setup/reference_state.h"

namespace valmeko {
namespace {

using flash_test::R134aLoaded;
using flash_test::PhFlash;
using flash_test::State;

// The range kept for z and H, nullptr when none is valid now.
const PressureFlashRange* kept_range(const CompVec& z) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z, tmin, tmax, dmax, pmax);
  return FindPressureFlashRange('H', z, tmin, tmax);
}

double enthalpy(double T, double D, const CompVec& z) {
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(T, D, z, p, e, h, s, g);
  return h;
}

TEST_F(R134aLoaded, PressureFlashRangeIsTheFluidsAndMovesWithTheReferenceState) {
  ASSERT_EQ(kept_range(z_), nullptr);
  const State first = PhFlash(1000.0, 30000.0, z_);
  ASSERT_EQ(first.ierr, 0) << first.herr;
  const PressureFlashRange* kept = kept_range(z_);
  ASSERT_NE(kept, nullptr);
  const PressureFlashRange before = *kept;
  // The lowest liquid: a liquid on the 1000 kPa isobar, no higher in h than
  // the liquid there, and far below the value at 1.5 Tmax.
  double p = 0.0;
  PRESTD(before.tl, before.dl, z_, p);
  EXPECT_NEAR(p, 1000.0, 1e-6);
  EXPECT_LE(before.ylo, enthalpy(before.tl, before.dl, z_));
  EXPECT_GT(before.yhi, before.ylo + 10000.0);
  // A flash at the same composition answers as a library that never kept it.
  const State again = PhFlash(1000.0, 30000.0, z_);
  EXPECT_EQ(again.T, first.T);
  EXPECT_EQ(again.D, first.D);

  // A reference state of the caller's own moves every enthalpy by one constant.
  const double h_fixed = enthalpy(300.0, 10.0, z_);
  int ierr = 0;
  std::string herr;
  SETREF("OTH", kReferencePure, z_, 1000.0, 5.0, 300.0, 1000.0, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  const double shift = enthalpy(300.0, 10.0, z_) - h_fixed;
  ASSERT_GT(std::abs(shift), 100.0);
  EXPECT_EQ(kept_range(z_), nullptr);
  const State moved = PhFlash(1000.0, 30000.0 + shift, z_);
  ASSERT_EQ(moved.ierr, 0) << moved.herr;
  EXPECT_NEAR(moved.T, first.T, 1e-6);
  const PressureFlashRange* after = kept_range(z_);
  ASSERT_NE(after, nullptr);
  EXPECT_NEAR(after->ylo - before.ylo, shift, 1e-9 * std::abs(before.ylo));
  EXPECT_NEAR(after->yhi - before.yhi, shift, 1e-9 * std::abs(before.yhi));
  EXPECT_EQ(after->tl, before.tl);
}

// A vapour next to the critical isotherm, on either side of it and at
// pressures below and between the kept vapour values at Tc: the flash finds
// the state that TPFLSH started from, by enthalpy and by entropy.
TEST_F(R134aLoaded, VapoursBesideTheCriticalIsothermRoundTrip) {
  const double tc = FLDCONST.tcrit[1], pc = FLDCONST.pcrit[1];
  for (const double f : {0.05, 0.1, 0.3, 0.55, 0.85, 0.95}) {
    for (const double dt : {-2.0, -0.01, 0.01, 2.0}) {
      const double P = f * pc, T = tc + dt;
      const State tp = flash_test::TpFlash(T, P, z_);
      ASSERT_EQ(tp.ierr, 0) << tp.herr;
      const std::string where = "P " + std::to_string(P) + " T " + std::to_string(T);
      const State ph = PhFlash(P, tp.h, z_);
      ASSERT_EQ(ph.ierr, 0) << where << ": " << ph.herr;
      EXPECT_NEAR(ph.T, T, 1e-6) << where;
      EXPECT_NEAR(ph.D, tp.D, 1e-8 * tp.D) << where;
      State ps;
      PSFLSH(P, tp.s, z_, ps.T, ps.D, ps.Dl, ps.Dv, ps.x, ps.y, ps.q, ps.e, ps.h, ps.Cv, ps.Cp, ps.w, ps.ierr, ps.herr);
      ASSERT_EQ(ps.ierr, 0) << where << ": " << ps.herr;
      EXPECT_NEAR(ps.T, T, 1e-6) << where;
    }
  }
}

// Another fluid set up with the same mole fractions has a range of its own.
TEST_F(R134aLoaded, AnotherSetUpNeverMeetsTheKeptRange) {
  const State r134a = PhFlash(1000.0, 30000.0, z_);
  ASSERT_EQ(r134a.ierr, 0) << r134a.herr;
  const PressureFlashRange r134a_range = *kept_range(z_);
  ASSERT_TRUE(testing::LoadProjectFluid("R32.FLD"));
  EXPECT_EQ(kept_range(z_), nullptr);
  const State r32 = PhFlash(1000.0, 30000.0, z_);
  ASSERT_EQ(r32.ierr, 0) << r32.herr;
  const PressureFlashRange* r32_range = kept_range(z_);
  ASSERT_NE(r32_range, nullptr);
  EXPECT_NE(r32_range->tl, r134a_range.tl);  // the fluids' lower limits differ
  EXPECT_LE(r32_range->ylo, enthalpy(r32_range->tl, r32_range->dl, z_));
}

}  // namespace
}  // namespace valmeko
