// The kept saturation state at given density: a blend's call at the density
// of the call before answers that call's state, whatever the calls between
// them left in the saturation stores, and no other call meets it.
#include "library/saturation/density_saturation_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "library/error_sentinel.h"
#include "library/flash/caloric_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

struct SatDState {
  int kr = 0, ierr = kErrorNotSet;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  std::string herr;
};

SatDState SatAtD(double d, const CompVec& z) {
  SatDState a;
  SATD(d, z, kPhaseNotGiven, a.kr, a.t, a.p, a.dl, a.dv, a.x, a.y, a.ierr, a.herr);
  return a;
}

void ExpectSameBits(const SatDState& a, const SatDState& b, const std::string& where) {
  EXPECT_EQ(a.ierr, b.ierr) << where;
  EXPECT_EQ(a.kr, b.kr) << where;
  EXPECT_EQ(a.t, b.t) << where;
  EXPECT_EQ(a.p, b.p) << where;
  EXPECT_EQ(a.dl, b.dl) << where;
  EXPECT_EQ(a.dv, b.dv) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_EQ(a.x[i], b.x[i]) << where << " x" << i;
    EXPECT_EQ(a.y[i], b.y[i]) << where << " y" << i;
  }
}

// The density of the feed's phase of a saturation state (the liquid's at a
// bubble point) within the line iteration's resolution of D.
void ExpectFeedDensity(const SatDState& a, double d, const std::string& where) {
  ASSERT_EQ(a.ierr, 0) << where << ": " << a.herr;
  const double feed = a.kr == kPhaseLiquid ? a.dl : a.dv;
  EXPECT_NEAR(feed / d, 1.0, 1e-9) << where;
}

using DensitySaturationMemoTest = setup_test::FreshLibrary;

// Next to the top of the envelope (densities of the sweep's slowest density
// flashes) the density flash with h fills the saturation stores with the
// bubble and dew points of its two-phase iteration; the same density then
// gets the state of the first call, bit for bit, as the density flash with s
// at that density asks for it.
TEST_F(DensitySaturationMemoTest, SameDensityAfterAFlashGetsTheFirstState) {
  struct Near {
    const setup_test::ProjectBlend& blend;
    double d, h;  // mol/dm3, J/mol
  };
  const Near table[] = {{setup_test::kR407C, 5.2674694171332943, 32898.533950605459},
                        {setup_test::kR404A, 4.8846169716940127, 33138.602336459517}};
  for (const Near& near : table) {
    const std::string where = near.blend.name;
    const CompVec z = setup_test::LoadProjectBlend(near.blend);
    const SatDState first = SatAtD(near.d, z);
    ExpectFeedDensity(first, near.d, where);
    double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0;
    CompVec x{}, y{};
    int ierr = kErrorNotSet;
    std::string herr;
    DHFLSH(near.d, near.h, z, T, P, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    ASSERT_GT(q, 0.0) << where << ": a two-phase state";
    ASSERT_LT(q, 1.0) << where << ": a two-phase state";
    ExpectSameBits(SatAtD(near.d, z), first, where);
  }
}

// Another density and another set-up with the same mole fractions (R410A's
// components in place of R454B's) each get their own state.
TEST_F(DensitySaturationMemoTest, AnswersOnlyItsOwnCall) {
  const double d = 7.06299806;
  CompVec z = setup_test::LoadProjectBlend(setup_test::kR454B);
  const SatDState first = SatAtD(d, z);
  ExpectFeedDensity(first, d, "R454B");
  ExpectFeedDensity(SatAtD(1.005 * d, z), 1.005 * d, "R454B at another density");
  ExpectFeedDensity(SatAtD(d, z), d, "R454B again");
  z = setup_test::LoadProjectBlend(setup_test::kR410A.files, setup_test::kR454B.mole_fractions);
  const SatDState other = SatAtD(d, z);
  ExpectFeedDensity(other, d, "R32/R125 after R32/R1234yf");
  EXPECT_GT(std::abs(other.t - first.t), 1.0) << "R32/R125 after R32/R1234yf";
}

}  // namespace
}  // namespace valmeko
