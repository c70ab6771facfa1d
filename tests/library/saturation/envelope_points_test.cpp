// Blend bubble and dew points at given temperature next to the critical
// point, reached along the envelope and kept: a temperature met again after
// other points gives the same answer, bit for bit, as the first walk and as a
// fresh walk, and that answer is an equilibrium. Another composition, kind or
// set-up never sees a kept answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/pressure.h"
#include "library/flash/flash_flags.h"
#include "library/properties/fugacities.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/saturation.h"

namespace valmeko {
namespace {

struct SatT {
  double P = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

SatT satt(double T, const CompVec& z, int kph) {
  SatT r;
  SATT(T, z, kph, r.P, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

void expect_same_bits(const SatT& a, const SatT& b, const std::string& where) {
  EXPECT_EQ(a.ierr, b.ierr) << where;
  EXPECT_EQ(a.herr, b.herr) << where;
  EXPECT_EQ(a.P, b.P) << where;
  EXPECT_EQ(a.Dl, b.Dl) << where;
  EXPECT_EQ(a.Dv, b.Dv) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_EQ(a.x[i], b.x[i]) << where << " x" << i;
    EXPECT_EQ(a.y[i], b.y[i]) << where << " y" << i;
  }
}

// Equal fugacities and both phases at P: the point is an equilibrium.
void expect_equilibrium(double T, const CompVec& z, int kph, const SatT& r, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_GT(r.Dl, r.Dv) << where;
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(T, r.Dl, r.x, fl, ierr, herr);
  FUGX(T, r.Dv, r.y, fv, ierr, herr);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-8) << where << " component " << i;
    EXPECT_EQ(kph == 1 ? r.x[i] : r.y[i], z[i]) << where << " component " << i;
  }
  double Pl = 0.0, Pv = 0.0;
  PRESTD(T, r.Dl, r.x, Pl);
  PRESTD(T, r.Dv, r.y, Pv);
  EXPECT_NEAR(Pl / r.P, 1.0, 1e-8) << where;
  EXPECT_NEAR(Pv / r.P, 1.0, 1e-8) << where;
}

class EnvelopePoints : public setup_test::FreshLibrary {};

// Within a kelvin or two of the critical point (published critical
// temperatures R410A 344.5 K, R407C 359.2 K (its envelope's own top), R513A
// 368.0 K, R507A 343.8 K) every point is a walk along the envelope. Two other
// temperatures of the kind in between take the saturation cache's slot.
TEST_F(EnvelopePoints, ATemperatureMetAgainGivesTheFirstWalksPointAndAFreshWalksPoint) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double T;
  };
  for (const Case& c : {Case{&setup_test::kR410A, 343.2566}, Case{&setup_test::kR407C, 358.1255},
                        Case{&setup_test::kR513A, 367.6258}, Case{&setup_test::kR507A, 341.3076}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kph : {1, 2}) {
      const std::string where = std::string(c.blend->name) + (kph == 1 ? " bubble" : " dew");
      satt(c.T - 0.9, z, kph);  // sets the K-value solver's phase roots, part of the key
      const int before = ENVPOINTSCMN.next;
      const SatT first = satt(c.T, z, kph);
      EXPECT_NE(ENVPOINTSCMN.next, before) << where << ": no walk along the envelope";
      expect_equilibrium(c.T, z, kph, first, where);
      satt(c.T - 0.3, z, kph);
      satt(c.T - 0.6, z, kph);
      const int kept = ENVPOINTSCMN.next;
      expect_same_bits(satt(c.T, z, kph), first, where + " met again");
      EXPECT_EQ(ENVPOINTSCMN.next, kept) << where << ": walked again";
      ResetEnvelopePoints();
      satt(c.T - 0.3, z, kph);
      expect_same_bits(satt(c.T, z, kph), first, where + " fresh walk");
    }
  }
}

// Above the envelope's top the walk ends short of T: such an answer is not
// kept (the walk leaves the saturation cache as its first point left it),
// and a second walk ends at the same top.
TEST_F(EnvelopePoints, AWalkThatEndsBelowTheTemperatureIsNotKept) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double T = 348.5;  // above the critical point (344.5 K)
  for (int kph : {1, 2}) {
    double p = 0.0, dl = 0.0, dv = 0.0;
    CompVec x{}, y{};
    EnvelopeTop first, again;
    const int before = ENVPOINTSCMN.next;
    const EnvelopeReach reach = SaturationByContinuationAtT(T, z, kph, p, dl, dv, x, y, first);
    ASSERT_EQ(reach, EnvelopeReach::kAbove) << kph;
    EXPECT_LT(first.t, 345.0) << kph;
    EXPECT_EQ(ENVPOINTSCMN.next, before) << kph;
    EXPECT_EQ(SaturationByContinuationAtT(T, z, kph, p, dl, dv, x, y, again), reach) << kph;
    EXPECT_EQ(again.t, first.t) << kph;
    EXPECT_EQ(again.p, first.p) << kph;
    EXPECT_EQ(again.d, first.d) << kph;
  }
}

// The answer kept for one composition and kind is not given for a composition
// that differs in the last digit, for the other kind, with other phase roots
// of the K-value solver, or after a set-up of other fluids (and back again). A
// kept point sets the roots as its walk left them.
TEST_F(EnvelopePoints, AnotherCompositionKindOrSetUpDoesNotSeeAKeptAnswer) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double T = 343.2566;
  const int rootx = FLASHFLAGS.rootx, rooty = FLASHFLAGS.rooty;
  const SatT first = satt(T, z, 1);
  ASSERT_EQ(first.ierr, 0);
  const int rootx_after = FLASHFLAGS.rootx, rooty_after = FLASHFLAGS.rooty;
  KeptEnvelopePoint point;
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  ASSERT_TRUE(RecallEnvelopePoint(T, z, 1, point));
  EXPECT_EQ(point.p, first.P);
  EXPECT_EQ(FLASHFLAGS.rootx, rootx_after);
  EXPECT_EQ(FLASHFLAGS.rooty, rooty_after);
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  EXPECT_FALSE(RecallEnvelopePoint(std::nextafter(T, 400.0), z, 1, point));
  EXPECT_FALSE(RecallEnvelopePoint(T, z, 2, point));
  CompVec other = z;
  other[1] = std::nextafter(z[1], 1.0);
  EXPECT_FALSE(RecallEnvelopePoint(T, other, 1, point));
  FLASHFLAGS.rootx = rootx == 1 ? 2 : 1;
  EXPECT_FALSE(RecallEnvelopePoint(T, z, 1, point));
  FLASHFLAGS.rootx = rootx;
  setup_test::LoadProjectBlend(setup_test::kR407C);
  setup_test::LoadProjectBlend(setup_test::kR410A);
  FLASHFLAGS.rootx = rootx, FLASHFLAGS.rooty = rooty;
  EXPECT_FALSE(RecallEnvelopePoint(T, z, 1, point));
}

}  // namespace
}  // namespace valmeko
