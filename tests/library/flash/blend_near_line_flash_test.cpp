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
#include <sstream>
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
    {&setup_test::kR407C, 220.0, false, 1e-10}, {&setup_test::kR407C, 280.0, false, 1e-10},
    {&setup_test::kR407C, 280.0, false, 1e-9},  {&setup_test::kR454B, 240.0, false, 1e-10},
    {&setup_test::kR454B, 300.0, false, 1e-8},  {&setup_test::kR404A, 300.0, false, 1e-10},
    {&setup_test::kR410A, 280.0, false, 1e-10},
};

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
    std::ostringstream where_text;
    where_text << c.blend->name << (c.bubble ? " bubble" : " dew") << " T " << c.T << " depth " << c.depth;
    const std::string where = where_text.str();
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    ASSERT_GT(tp.q, 0.0) << where;
    ASSERT_LT(tp.q, 1.0) << where;
    // Next to the bubble line the vapour fraction to 1 %, the bulk density
    // following it some Dl/Dv times; next to the dew line, where the density
    // hardly follows it, to 1e-9 (the quality flash's resolution there). T,
    // P and D to 1e-8 at given P (T follows h or s across the glide).
    const double q_miss = c.bubble ? 1e-2 * tp.q : 1e-9;
    expect_same_state(flash_test::PhFlash(tp.P, tp.h, z_), tp, q_miss, 1e-8, where + " PHFLSH");
    expect_same_state(flash_test::PsFlash(tp.P, tp.s, z_), tp, q_miss, 1e-8, where + " PSFLSH");
    // Given D, to 1e-10: a saturated end's own phases stand only for states
    // they split as closely as a split's phases close the balance of z
    // (1e-10 inside the line is a pressure 1e-10 off the end's). Next to the
    // dew line the vapour fraction too, to 1e-10 (the bulk density there
    // follows the depth in P, and the end took every state within 1e-9 of
    // the dew point's density for the dew point).
    const double q_at_density = c.bubble ? q_miss : 1e-10;
    expect_same_state(flash_test::DhFlash(tp.D, tp.h, z_), tp, q_at_density, 1e-10, where + " DHFLSH");
    expect_same_state(flash_test::DsFlash(tp.D, tp.s, z_), tp, q_at_density, 1e-10, where + " DSFLSH");
    expect_same_state(flash_test::TdFlash(tp.T, tp.D, z_), tp, q_at_density, 1e-10, where + " TDFLSH");
    // PD holds the split's P to 1e-12; T and, next to the dew line, q as
    // closely as the other density flashes.
    expect_same_state(flash_test::PdFlash(tp.P, tp.D, z_), tp, q_at_density, 1e-10, where + " PDFLSH");
    expect_same_state(flash_test::HsFlash(tp.h, tp.s, z_), tp, q_miss, 1e-8, where + " HSFLSH");
    expect_same_state(es_flash(tp.e, tp.s, z_), tp, q_miss, 1e-8, where + " ESFLSH");
  }
}

// Two-phase states given by P and D, a tenth, half and nine tenths of the
// way from the bubble to the dew density: the quality flash at the answer's
// T and q gives P back to 1e-11 and the quality flash at P and q gives T to
// 1e-12 (the pressure iteration used to stop where the phases were 5e-10
// off P, leaving the quality flash's P some 5e-10 off; R507A, whose glide is
// a few hundredths of a kelvin, among them).
TEST_F(BlendNearLineFlash, PressureAndDensityStatesAreTheQualityFlashsStates) {
  for (const setup_test::ProjectBlend* blend :
       {&setup_test::kR410A, &setup_test::kR407C, &setup_test::kR454B, &setup_test::kR507A, &setup_test::kR513A}) {
    setup_test::fresh_library();
    z_ = setup_test::LoadProjectBlend(*blend);
    for (double P : {50.0, 500.0, 2000.0}) {
      const State bubble = flash_test::PqFlash(P, 0.0, z_), dew = flash_test::PqFlash(P, 1.0, z_);
      ASSERT_EQ(bubble.ierr, 0) << blend->name << " " << P << ": " << bubble.herr;
      ASSERT_EQ(dew.ierr, 0) << blend->name << " " << P << ": " << dew.herr;
      for (double share : {0.1, 0.5, 0.9}) {
        const double D = 1.0 / ((1.0 - share) / bubble.D + share / dew.D);
        const std::string where = std::string(blend->name) + " P " + std::to_string(P) + " share " + std::to_string(share);
        const State r = flash_test::PdFlash(P, D, z_);
        ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
        const State tq = flash_test::TqFlash(r.T, r.q, z_);
        const State pq = flash_test::PqFlash(P, r.q, z_);
        ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
        ASSERT_EQ(pq.ierr, 0) << where << ": " << pq.herr;
        EXPECT_LE(relative(tq.P, P), 1e-11) << where;
        EXPECT_LE(relative(pq.T, r.T), 1e-12) << where;
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
