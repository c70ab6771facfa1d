// Blend states just inside the bubble line (1e-10..1e-8 below the bubble
// pressure, vapour fractions some 4e-10..4e-6) and the dew line, split by the
// temperature-pressure flash, given to the pressure flashes with h or s, the
// density flashes with h or s, the flashes at given T or P and density and
// the enthalpy-entropy and energy-entropy flashes.
// Each must answer the same two-phase state: the pressure flashes returned
// a superheated liquid there (q -998, error 0) that the tangent-plane test
// splits, or missed the vapour fraction by up to a quarter; the
// enthalpy-entropy and energy-entropy flashes' secant on the quality flash
// missed it by some 10 % below 1e-9.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"

namespace valmeko {
namespace {

using flash_test::State;

struct NearLineCase {
  const setup_test::ProjectBlend* blend;
  double T;      // K
  bool bubble;   // inside the bubble line (else the dew line)
  double depth;  // relative distance in P inside the line
};

// R407C, R454B and R404A glide several kelvin; R410A is a near-azeotrope.
const NearLineCase kCases[] = {
    {&setup_test::kR407C, 220.0, true, 1e-9},   {&setup_test::kR407C, 260.0, true, 1e-10},
    {&setup_test::kR407C, 260.0, true, 1e-9},
    {&setup_test::kR407C, 320.0, true, 1e-10},  {&setup_test::kR407C, 320.0, true, 1e-8},
    {&setup_test::kR454B, 280.0, true, 1e-10},  {&setup_test::kR454B, 280.0, true, 1e-9},
    {&setup_test::kR404A, 300.0, true, 1e-10},  {&setup_test::kR404A, 300.0, true, 1e-8},
    {&setup_test::kR410A, 280.0, true, 1e-10},  {&setup_test::kR410A, 280.0, true, 1e-9},
    {&setup_test::kR407C, 280.0, false, 1e-9},  {&setup_test::kR454B, 300.0, false, 1e-8},
};

State dh_flash(double D, double h, const CompVec& z) {
  State r;
  r.D = D, r.h = h;
  DHFLSH(D, h, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

State ds_flash(double D, double s, const CompVec& z) {
  State r;
  r.D = D, r.s = s;
  DSFLSH(D, s, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

State hs_flash(double h, double s, const CompVec& z) {
  State r;
  r.h = h, r.s = s;
  HSFLSH(h, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

State es_flash(double e, double s, const CompVec& z) {
  State r;
  r.e = e, r.s = s;
  ESFLSH(e, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

double relative(double a, double b) { return std::abs(a / b - 1.0); }

class BlendNearLineFlash : public setup_test::FreshLibrary {
 protected:
  // The TP flash's two-phase state at `depth` inside the line at T, from a
  // freshly loaded blend.
  State split_inside(const NearLineCase& c) {
    setup_test::fresh_library();
    z_ = setup_test::LoadProjectBlend(*c.blend);
    const State line = flash_test::TqFlash(c.T, c.bubble ? 0.0 : 1.0, z_);
    EXPECT_EQ(line.ierr, 0) << line.herr;
    const double P = line.P * (c.bubble ? 1.0 - c.depth : 1.0 + c.depth);
    return flash_test::TpFlash(c.T, P, z_);
  }
  CompVec z_{};
};

// A flash's answer against the split: two-phase, its vapour fraction within
// q_miss of the split's, and the outputs it solves for within tol of the
// split's.
void expect_same_state(const State& r, const State& tp, double q_miss, double tol, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_GT(r.q, 0.0) << where;
  EXPECT_LT(r.q, 1.0) << where;
  EXPECT_LE(std::abs(r.q - tp.q), q_miss) << where << " q " << r.q << " TP " << tp.q;
  EXPECT_LE(relative(r.T, tp.T), tol) << where;
  EXPECT_LE(relative(r.P, tp.P), tol) << where;
  EXPECT_LE(relative(r.D, tp.D), tol) << where;
}

TEST_F(BlendNearLineFlash, StatesJustInsideTheLinesAreTheTpFlashsSplit) {
  for (const NearLineCase& c : kCases) {
    const State tp = split_inside(c);
    const std::string where = std::string(c.blend->name) + (c.bubble ? " bubble" : " dew") + " T " +
                              std::to_string(c.T) + " depth " + std::to_string(c.depth);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    ASSERT_GT(tp.q, 0.0) << where;
    ASSERT_LT(tp.q, 1.0) << where;
    // Next to the bubble line the vapour fraction to 1 %, the bulk density
    // following it some Dl/Dv times; next to the dew line, where the density
    // hardly follows it, to 1e-9 (the quality flash's resolution there). T,
    // P and D to 1e-8 at given P (T follows h or s across the glide); to
    // 1e-9 at given D, where P follows T along the line some ten times and
    // the bubble point's own phases stand only for states whose split its
    // phases close as well as a split's (1e-9 inside the line is a pressure
    // 1e-9 below the bubble point's).
    const double q_miss = c.bubble ? 1e-2 * tp.q : 1e-9;
    expect_same_state(flash_test::PhFlash(tp.P, tp.h, z_), tp, q_miss, 1e-8, where + " PHFLSH");
    expect_same_state(flash_test::PsFlash(tp.P, tp.s, z_), tp, q_miss, 1e-8, where + " PSFLSH");
    expect_same_state(dh_flash(tp.D, tp.h, z_), tp, q_miss, 1e-9, where + " DHFLSH");
    expect_same_state(ds_flash(tp.D, tp.s, z_), tp, q_miss, 1e-9, where + " DSFLSH");
    const State td = flash_test::TdFlash(tp.T, tp.D, z_);
    expect_same_state(td, tp, q_miss, 1e-9, where + " TDFLSH");
    // Given T and D inside the bubble line, P is the split's to 1e-10.
    if (c.bubble) {
      EXPECT_LE(relative(td.P, tp.P), 1e-10) << where << " TDFLSH P " << td.P << " TP " << tp.P;
    }
    expect_same_state(flash_test::PdFlash(tp.P, tp.D, z_), tp, q_miss, 1e-9, where + " PDFLSH");
    expect_same_state(hs_flash(tp.h, tp.s, z_), tp, q_miss, 1e-8, where + " HSFLSH");
    expect_same_state(es_flash(tp.e, tp.s, z_), tp, q_miss, 1e-8, where + " ESFLSH");
  }
}

}  // namespace
}  // namespace valmeko
