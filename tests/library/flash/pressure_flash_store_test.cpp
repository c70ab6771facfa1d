// Blend pressure flashes keep the bubble and dew points and the two-phase
// states of the pressures they met, and start later flashes at those (and at
// nearby) pressures from them. What they return must be the state a library
// that never met the pressure returns, within the flash's own tolerance (T
// within 1e-6 K at given P), a state in equilibrium, and a repeated call must
// answer bit for bit as the first. A new set-up must forget what was kept.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../saturation/blend_point_checks.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/ph_flash.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/reference_state.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::State;

State pb_flash(char letter, double P, double b, const CompVec& z) {
  State r;
  r.P = P;
  if (letter == 'H') {
    r.h = b;
    PHFLSH(P, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    r.s = b;
    PSFLSH(P, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

State fresh(char letter, double P, double b, const CompVec& z) {
  ResetIsobarStore();
  ResetSaturationAtPressureStore();
  return pb_flash(letter, P, b, z);
}

// Equal fugacities, both phases at P, the balance of z, and the given value
// reproduced by the phases.
void expect_state(const State& r, const CompVec& z, char letter, double b, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GT(r.q, 0.0) << where;
  ASSERT_LT(r.q, 1.0) << where;
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
  FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
  double Pl = 0.0, Pv = 0.0;
  PRESTD(r.T, r.Dl, r.x, Pl);
  PRESTD(r.T, r.Dv, r.y, Pv);
  EXPECT_NEAR(Pl / r.P, 1.0, 1e-8) << where;
  EXPECT_NEAR(Pv / r.P, 1.0, 1e-8) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-8) << where << " component " << i;
    EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-9) << where << " component " << i;
  }
  double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
  PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
  PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
  const double value = letter == 'H' ? (1.0 - r.q) * hl + r.q * hv : (1.0 - r.q) * sl + r.q * sv;
  EXPECT_NEAR(value, b, 1e-7 * std::abs(b)) << where;
}

// A project blend, or the blend of a mixture file (R448A: five components,
// a glide of some 5 K).
struct Case {
  const setup_test::ProjectBlend* blend;
  const char* mixture_file;
  double P;  // kPa
  std::string name() const { return blend != nullptr ? blend->name : mixture_file; }
  CompVec load() const {
    if (blend != nullptr) return setup_test::LoadProjectBlend(*blend);
    SETHPATH(PROJECT_DATA_DIR);
    CompVec z{};
    int ierr = 0;
    SETMIXTURE(mixture_file, z, ierr);
    EXPECT_LE(ierr, 0) << mixture_file;
    return z;
  }
};
const Case kCases[] = {{&setup_test::kR410A, nullptr, 2700.0},
                       {&setup_test::kR407C, nullptr, 1500.0},
                       {&setup_test::kR404A, nullptr, 1800.0},
                       {nullptr, "R448A", 2200.0}};

class PressureFlashStore : public setup_test::FreshLibrary {};

TEST_F(PressureFlashStore, FlashesAtPressuresMetBeforeGiveTheStatesOfAFreshLibrary) {
  for (const Case& c : kCases) {
    const CompVec z = c.load();
    // A coil's pressures: a few close together, visited in turn, and one 1.5 % off.
    const double pressures[] = {c.P, c.P * (1.0 - 1e-4), c.P * (1.0 + 3e-4), c.P * 1.015};
    for (const char letter : {'H', 'S'}) {
      std::vector<double> values;  // given h or s, from PQFLSH at the first pressure
      for (const double q : {0.03, 0.2, 0.45, 0.7, 0.97}) {
        const State r = flash_test::PqFlash(c.P, q, z);
        ASSERT_EQ(r.ierr, 0) << r.herr;
        values.push_back(letter == 'H' ? r.h : r.s);
      }
      ResetIsobarStore();
      ResetSaturationAtPressureStore();
      std::vector<State> kept;
      for (const double b : values) {
        for (const double P : pressures) {
          const State r = pb_flash(letter, P, b, z);
          expect_state(r, z, letter, b, c.name() + " " + letter + " P " + std::to_string(P) + " value " +
                                            std::to_string(b));
          kept.push_back(r);
        }
      }
      // The same calls again: first each answers as it did, then a fresh
      // library gives the same state within the flash's tolerance.
      std::size_t k = 0;
      for (const double b : values) {
        for (const double P : pressures) {
          const State again = pb_flash(letter, P, b, z);
          EXPECT_EQ(again.T, kept[k].T) << P << " " << b;
          EXPECT_EQ(again.q, kept[k].q) << P << " " << b;
          EXPECT_EQ(again.D, kept[k].D) << P << " " << b;
          EXPECT_EQ(again.x, kept[k].x) << P << " " << b;
          ++k;
        }
      }
      k = 0;
      for (const double b : values) {
        for (const double P : pressures) {
          const std::string where = c.name() + " " + letter + " P " + std::to_string(P) +
                                    " value " + std::to_string(b);
          const State f = fresh(letter, P, b, z);
          expect_state(f, z, letter, b, where + " fresh");
          EXPECT_NEAR(kept[k].T, f.T, 1e-6) << where;
          EXPECT_NEAR(kept[k].q, f.q, 1e-6) << where;
          EXPECT_NEAR(kept[k].D / f.D, 1.0, 1e-6) << where;
          ++k;
        }
      }
    }
  }
}

// The stores are keyed by pressure and composition: a set-up of other fluids
// with the same mole fractions must not find the first blend's points.
TEST_F(PressureFlashStore, ANewSetUpForgetsTheKeptPoints) {
  const CompVec z410 = setup_test::LoadProjectBlend(setup_test::kR410A);
  const State r410 = flash_test::PqFlash(2000.0, 0.4, z410);
  ASSERT_EQ(r410.ierr, 0) << r410.herr;
  const State first = pb_flash('H', 2000.0, r410.h, z410);
  expect_state(first, z410, 'H', r410.h, "R410A");
  // R32/R134a at R410A's mole fractions: another blend with the same key.
  const CompVec z = setup_test::LoadProjectBlend({"R32.FLD", "R134A.FLD"}, {z410[1], z410[2]});
  ASSERT_EQ(z[1], z410[1]);
  const State pq = flash_test::PqFlash(2000.0, 0.4, z);
  ASSERT_EQ(pq.ierr, 0) << pq.herr;
  const State r = pb_flash('H', 2000.0, pq.h, z);
  expect_state(r, z, 'H', pq.h, "R32/R134a");
  EXPECT_NEAR(r.T, pq.T, 1e-6);
  EXPECT_GT(std::abs(r.T - first.T), 1.0);  // the blends' temperatures differ by kelvins
}

}  // namespace
}  // namespace valmeko

namespace valmeko {
namespace {

// SETREF resets no store: states kept under one reference state must neither
// place nor answer the flashes under another, whose values differ by a
// constant for the blend.
TEST_F(PressureFlashStore, StatesKeptUnderAnotherReferenceStateAreNotUsed) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const double P = 2000.0;
  const State low = flash_test::PqFlash(P, 0.0, z), high = flash_test::PqFlash(P, 1.0, z);
  ASSERT_EQ(low.ierr, 0) << low.herr;
  std::vector<double> given;
  for (const double q : {0.3, 0.5, 0.7}) {
    const State r = flash_test::PqFlash(P, q, z);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    given.push_back(r.h);
    expect_state(pb_flash('H', P, r.h, z), z, 'H', r.h, "DEF");
  }
  int ierr = 0;
  std::string herr;
  // A reference state of the caller's own, its h0 set so that the enthalpies
  // move by 300 J/mol (the ideal-gas reference's offset is found first).
  SETREF("OTH", kReferencePure, z, 0.0, low.s, low.T, P, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  const double offset = flash_test::PqFlash(P, 0.0, z).h - low.h;
  SETREF("OTH", kReferencePure, z, 300.0 - offset, low.s, low.T, P, ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  const State low_new = flash_test::PqFlash(P, 0.0, z);
  const double shift = low_new.h - low.h;
  ASSERT_GT(std::abs(shift), 1.0);
  // The same enthalpies, still inside the glide under the new reference.
  int inside = 0;
  for (const double h : given) {
    if (h <= low_new.h || h >= high.h + shift) continue;
    ++inside;
    const std::string where = "OTH h " + std::to_string(h);
    const State r = pb_flash('H', P, h, z);
    expect_state(r, z, 'H', h, where);
    const State f = fresh('H', P, h, z);
    EXPECT_NEAR(r.T, f.T, 1e-6) << where;
    EXPECT_NEAR(r.q, f.q, 1e-6) << where;
  }
  EXPECT_GT(inside, 0) << "shift " << shift;
}

}  // namespace
}  // namespace valmeko

namespace valmeko {
namespace {

// A sweep at one value over new pressures a quarter of a per cent apart, in
// turn: each flash starts from the two pressures met before it (its first
// temperature extrapolated from their kept states, its bubble and dew points
// from their points along the line ln P against 1/T). The states must be
// those of a library that never met a pressure.
TEST_F(PressureFlashStore, ASweepOverNewPressuresGivesTheStatesOfAFreshLibrary) {
  for (const Case& c : kCases) {
    const CompVec z = c.load();
    for (const double q : {0.15, 0.5, 0.85}) {
      const State start = flash_test::PqFlash(c.P, q, z);
      ASSERT_EQ(start.ierr, 0) << start.herr;
      ResetIsobarStore();
      ResetSaturationAtPressureStore();
      std::vector<State> walked;
      std::vector<double> pressures;
      for (int k = 0; k < 6; ++k) {
        const double P = c.P * (1.0 + 0.0025 * k);
        pressures.push_back(P);
        walked.push_back(pb_flash('H', P, start.h, z));
        expect_state(walked.back(), z, 'H', start.h, c.name() + " walk P " + std::to_string(P));
      }
      for (std::size_t k = 0; k < pressures.size(); ++k) {
        const std::string where = c.name() + " q " + std::to_string(q) + " P " + std::to_string(pressures[k]);
        const State f = fresh('H', pressures[k], start.h, z);
        expect_state(f, z, 'H', start.h, where + " fresh");
        EXPECT_NEAR(walked[k].T, f.T, 1e-6) << where;
        EXPECT_NEAR(walked[k].q, f.q, 1e-6) << where;
        EXPECT_NEAR(walked[k].D / f.D, 1.0, 1e-6) << where;
      }
    }
  }
}

// A near-azeotrope just inside its bubble line: the phases' compositions
// differ by so little that a split's quality is only good to some 1e-8, on
// the scale of what an answer may miss h or s by. Flashes started from the
// states kept at the pressure are accepted at their first pass and then
// closed on the value; each answer must hold its value to 5e-10 whatever
// was flashed at the pressure before it.
TEST_F(PressureFlashStore, ANearAzeotropeHoldsTheValueAfterEarlierFlashesAtThePressure) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR507A);
  const double P = 121.5970630377514;  // kPa, bubble point near 230.27 K
  for (int k = 0; k < 10; ++k) {
    const double q = 1e-5 * std::pow(20.0, k / 9.0);
    const State pq = flash_test::PqFlash(P, q, z);
    ASSERT_EQ(pq.ierr, 0) << pq.herr;
    for (const char letter : {'H', 'S'}) {
      const double b = letter == 'H' ? pq.h : pq.s;
      const State r = pb_flash(letter, P, b, z);
      ASSERT_EQ(r.ierr, 0) << r.herr;
      double p = 0.0, e = 0.0, hl = 0.0, hv = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
      PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
      PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
      const double value = letter == 'H' ? (1.0 - r.q) * hl + r.q * hv : (1.0 - r.q) * sl + r.q * sv;
      EXPECT_NEAR(value, b, 5e-10 * std::abs(b)) << letter << " q " << q;
    }
  }
}

// Near the top of the envelope (R410A's ends near 4901 kPa) each bubble and
// dew point costs a walk along the envelope; a pressure met again after more
// pressures than the store keeps in general takes its kept near-critical
// points. Its states must be a fresh library's, and the first call's state
// must come back bit for bit.
TEST_F(PressureFlashStore, NearCriticalPressuresMetAgainGiveTheStatesOfAFreshLibrary) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  const auto enthalpy = [&z](double T, double P) {
    double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    return h;
  };
  const double P = 4776.1;
  const double T_liquid = 300.0, T_vapour = 370.0;
  const double h_liquid = enthalpy(T_liquid, P), h_vapour = enthalpy(T_vapour, P);
  ResetIsobarStore();
  ResetSaturationAtPressureStore();
  const State first = pb_flash('H', P, h_liquid, z);
  ASSERT_EQ(first.ierr, 0) << first.herr;
  EXPECT_NEAR(first.T, T_liquid, 1e-6);
  // Ten other pressures, two-phase: more than the store keeps in general.
  for (int k = 0; k < 10; ++k) {
    const State pq = flash_test::PqFlash(1000.0 + 150.0 * k, 0.5, z);
    ASSERT_EQ(pq.ierr, 0) << pq.herr;
    expect_state(pb_flash('H', pq.P, pq.h, z), z, 'H', pq.h, "P " + std::to_string(pq.P));
  }
  const State vapour = pb_flash('H', P, h_vapour, z);
  ASSERT_EQ(vapour.ierr, 0) << vapour.herr;
  EXPECT_NEAR(vapour.T, T_vapour, 1e-6);
  const State again = pb_flash('H', P, h_liquid, z);
  EXPECT_EQ(again.T, first.T);
  EXPECT_EQ(again.D, first.D);
  const State fresh_vapour = fresh('H', P, h_vapour, z);
  ASSERT_EQ(fresh_vapour.ierr, 0) << fresh_vapour.herr;
  EXPECT_NEAR(vapour.T, fresh_vapour.T, 1e-6);
  EXPECT_NEAR(vapour.D / fresh_vapour.D, 1.0, 1e-8);
}

}  // namespace
}  // namespace valmeko

namespace valmeko {
namespace {

using testing::BlendPoint;

BlendPoint store_point(double P, const CompVec& z, int kph) {
  BlendPoint r;
  r.P = P;
  SaturationAtPressure(P, z, kph, r.T, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

BlendPoint satp_point(double P, const CompVec& z, int kph) {
  BlendPoint r;
  r.T = 300.0, r.P = P;
  SATP(P, z, kph, r.T, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

// A state on a saturated end formed from SATP's point (a PQ flash at q = 0)
// must meet that point's own bits in a later pressure flash: the store keeps
// the point it solved some thirty pressures ago, SATP has since solved the
// pressure again from another start, within its tolerance but not bit for bit
// (here: all 48 points of each blend).
// Then the point the saturation cache holds answers, as without the store.
TEST_F(PressureFlashStore, APointSatpSolvedAgainAnswersBeforeTheKeptOne) {
  for (const auto* blend : {&setup_test::kR404A, &setup_test::kR410A}) {
    const CompVec z = setup_test::LoadProjectBlend(*blend);
    std::vector<double> pressures;
    for (int k = 0; k < 24; ++k) pressures.push_back(60.0 * std::pow(1.15, k));
    for (const double P : pressures) {
      for (const int kph : {kPhaseLiquid, kPhaseVapour}) ASSERT_EQ(store_point(P, z, kph).ierr, 0) << P;
    }
    for (const double P : pressures) {
      for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
        const std::string where = std::string(blend->name) + " P " + std::to_string(P) + " kph " +
                                  std::to_string(kph);
        satp_point(P * 1.02, z, kph);  // another start than the kept point's
        const BlendPoint solved = satp_point(P, z, kph);
        ASSERT_EQ(solved.ierr, 0) << where;
        const BlendPoint answered = store_point(P, z, kph);
        EXPECT_EQ(answered.T, solved.T) << where;
        EXPECT_EQ(answered.Dl, solved.Dl) << where;
        EXPECT_EQ(answered.Dv, solved.Dv) << where;
        EXPECT_EQ(answered.x, solved.x) << where;
        EXPECT_EQ(answered.y, solved.y) << where;
        // And a repeat after another pressure (the cache moved on) keeps that point.
        store_point(P * 1.3, z, kph);
        const BlendPoint repeated = store_point(P, z, kph);
        EXPECT_EQ(repeated.T, solved.T) << where;
        EXPECT_EQ(repeated.Dl, solved.Dl) << where;
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
