// Blend states whose vapour fraction lies within 1e-8 of a saturated end,
// given to the quality flashes at T and at P and, from their answer, to the
// flashes given P with h or s and to the enthalpy-entropy flash. Such a
// fraction is no saturation point: the quality flashes answered the bubble
// (or dew) point's phases with the given fraction attached, which miss the
// balance of z by q |y - z| (up to 2e-9), and the pressure and
// enthalpy-entropy flashes, whose secant on the vapour fraction ends inside
// that band, handed them on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "flash_fixtures.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/evaluation.h"
#include "library/properties/pressure.h"

namespace valmeko {
namespace {

using flash_test::State;

struct BandCase {
  const setup_test::ProjectBlend* blend;
  double T;  // K
};

// R407C and R454B glide several kelvin, R410A under 0.1 K, R513A (a
// near-azeotrope) some 1e-3 K.
const BandCase kCases[] = {{&setup_test::kR410A, 280.0},
                           {&setup_test::kR407C, 260.0},
                           {&setup_test::kR513A, 300.0},
                           {&setup_test::kR454B, 250.0}};
// Distances of the vapour fraction from the end, all inside the band.
const double kShares[] = {1e-12, 1e-10, 5e-9, 1e-8};
// Just outside the band: the general two-phase iteration's state.
constexpr double kOutsideBand = 2e-8;

bool two_phase(const State& r) { return r.q > 0.0 && r.q < 1.0; }

// The answer's bulk h and s from its phases.
void bulk_h_s(const State& r, const CompVec& z, double& h, double& s) {
  double p = 0.0, e = 0.0, g = 0.0, hl = 0.0, sl = 0.0, hv = 0.0, sv = 0.0;
  if (two_phase(r)) {
    PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
    PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
    h = r.q * hv + (1.0 - r.q) * hl, s = r.q * sv + (1.0 - r.q) * sl;
  } else {
    PEHSG(r.T, r.D, z, p, e, h, s, g);
  }
}

// A two-phase answer closes the balance of z to `balance` with phases of
// equal fugacities (1e-10 in ln f); every answer holds the given h and s
// (those it was given) to 1e-9 relative to max(|h|, R T) and max(|s|, R).
void expect_sound(const State& r, const State& given, const std::string& letters, double balance,
                  const CompVec& z, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  const int n = FLDCONST.nc;
  if (two_phase(r)) {
    EXPECT_LE(flash_test::BalanceMiss(r, z, n), balance) << where << " q " << r.q;
    EXPECT_LE(flash_test::FugacityMiss(r, n), 1e-10) << where;
  }
  double h = 0.0, s = 0.0;
  bulk_h_s(r, z, h, s);
  if (letters.find('H') != std::string::npos) {
    EXPECT_LE(std::abs(h - given.h), 1e-9 * std::max(std::abs(given.h), GasConstant() * r.T)) << where;
  }
  if (letters.find('S') != std::string::npos) {
    EXPECT_LE(std::abs(s - given.s), 1e-9 * std::max(std::abs(given.s), GasConstant())) << where;
  }
}

class BlendQualityBand : public setup_test::FreshLibrary {};

// The quality flashes' states: phases that close the balance with the given
// fraction (identity to rounding) at equal fugacities, the same state from
// T and from P, and a pressure on the line from the end's to the two-phase
// iteration's just outside the band (linear in q to its curvature, some
// 1e-16 of P over 2e-8).
TEST_F(BlendQualityBand, QualityFlashesCloseTheBalanceInsideTheBandOfAnEnd) {
  for (const BandCase& c : kCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (const bool bubble : {true, false}) {
      const double end = bubble ? 0.0 : 1.0;
      const State at_end = flash_test::TqFlash(c.T, end, z);
      const State outside = flash_test::TqFlash(c.T, bubble ? kOutsideBand : 1.0 - kOutsideBand, z);
      ASSERT_EQ(at_end.ierr, 0) << at_end.herr;
      ASSERT_EQ(outside.ierr, 0) << outside.herr;
      const double slope = (outside.P - at_end.P) / kOutsideBand;
      for (const double f : kShares) {
        std::ostringstream text;
        text << c.blend->name << " T " << c.T << (bubble ? " q " : " 1 - q ") << f;
        const std::string where = text.str();
        const double q = bubble ? f : 1.0 - f;
        const State tq = flash_test::TqFlash(c.T, q, z);
        expect_sound(tq, tq, "", 1e-12, z, where + " TQFLSH");
        EXPECT_LE(std::abs(tq.P - (at_end.P + f * slope)), 2e-12 * tq.P) << where;
        const State pq = flash_test::PqFlash(tq.P, q, z);
        expect_sound(pq, pq, "", 1e-12, z, where + " PQFLSH");
        EXPECT_LE(std::abs(pq.T / c.T - 1.0), 1e-12) << where;
      }
    }
  }
}

// The same states given by P with h or s, and by h and s: their answers
// close the balance as far as T resolves the vapour fraction next to the
// bubble line (dq/dT some 0.2/K there: 1e-10 for T to 2e-13), and hold
// their inputs.
TEST_F(BlendQualityBand, PressureAndEnthalpyEntropyFlashesFromInsideTheBand) {
  for (const BandCase& c : kCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (const bool bubble : {true, false}) {
      for (const double f : kShares) {
        std::ostringstream text;
        text << c.blend->name << " T " << c.T << (bubble ? " q " : " 1 - q ") << f;
        const std::string where = text.str();
        const State tq = flash_test::TqFlash(c.T, bubble ? f : 1.0 - f, z);
        ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
        expect_sound(flash_test::PhFlash(tq.P, tq.h, z), tq, "H", 1e-10, z, where + " PHFLSH");
        expect_sound(flash_test::PsFlash(tq.P, tq.s, z), tq, "S", 1e-10, z, where + " PSFLSH");
        expect_sound(flash_test::HsFlash(tq.h, tq.s, z), tq, "HS", 1e-10, z, where + " HSFLSH");
      }
    }
  }
}

// A mass quality inside the band: the molar fraction of the answer's phases
// closes the balance as the molar one does.
TEST_F(BlendQualityBand, MassQualityInsideTheBand) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (const double q : {5e-9, 1.0 - 5e-9}) {
    State r;
    PQFLSH(400.0, q, z, kQualityMass, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    r.q = MolarQuality(q, kQualityMass, r.x, r.y);
    const std::string where = "R407C P 400 mass quality " + std::to_string(q);
    expect_sound(r, r, "", 1e-12, z, where);
    EXPECT_GT(std::abs(r.q - q), 1e-10) << where;  // the phases' molar masses differ
  }
}

// States a few 1e-10 in q inside the bubble line of a blend's coldest
// range, at 0.1 to 0.7 kPa, where the liquid is stiffest: a density 1e-13
// off moves its pressure by some 1e-9 of P. The quality flash at given P
// answered there a liquid whose own pressure missed P by 1e-9 to 2e-9 beyond
// what P(T, D) resolves (its saturation point's liquid was solved before the
// iteration's last step in T), and the enthalpy-entropy flash, whose secant
// on the vapour fraction ends on it, handed it on (as for the random hunt's
// R410A at 142.9 K and R454B at 139.0 K). h and s: TQFLSH's at the T and q
// named.
struct ColdCase {
  const setup_test::ProjectBlend* blend;
  const char* seed;
  double h, s;  // J/mol, J/(mol K)
};
const ColdCase kColdCases[] = {
    {&setup_test::kR410A, "T 145 q 3e-10", 1694.0193396923719, 14.349432295772845},
    {&setup_test::kR410A, "T 148 q 1e-9", 1999.386571341618, 16.433927037886942},
    {&setup_test::kR454B, "T 142 q 3e-10", 754.26103758904958, 6.940675700605845},
    {&setup_test::kR454B, "T 156 q 1e-9", 2041.1629360720087, 15.584945041525943}};

// Each phase's own pressure P(T, D, x) gives the answer's P to 1e-9 of
// max(P, 1e-3 D R T), less what P(T, D) resolves there.
void expect_phase_pressures(const State& r, const std::string& where) {
  const auto miss = [&r](double D, const CompVec& x) {
    double P = 0.0, dPdD = 0.0;
    PRESTD(r.T, D, x, P);
    PDERD(r.T, D, x, dPdD);
    const double scale = std::max(r.P, 1e-3 * D * GasConstant() * r.T);
    return std::max(0.0, std::abs(P - r.P) - PressureResolution(r.T, D, x, D * std::abs(dPdD))) / scale;
  };
  EXPECT_LE(miss(r.Dl, r.x), 1e-9) << where << " liquid, P " << r.P;
  EXPECT_LE(miss(r.Dv, r.y), 1e-9) << where << " vapour, P " << r.P;
}

// The enthalpy-entropy flash's answer, and the quality flashes at its T and
// at its P with its q: two phases at their own pressure that hold h and s,
// and the same state from T and from P.
TEST_F(BlendQualityBand, ColdStatesNextToTheBubbleLineHoldTheirPressureInBothPhases) {
  for (const ColdCase& c : kColdCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " " + c.seed;
    State given;
    given.h = c.h, given.s = c.s;
    const State hs = flash_test::HsFlash(c.h, c.s, z);
    expect_sound(hs, given, "HS", 1e-10, z, where + " HSFLSH");
    ASSERT_TRUE(hs.q >= 0.0 && hs.q < 1e-8) << where << " HSFLSH q " << hs.q;
    expect_phase_pressures(hs, where + " HSFLSH");
    const State tq = flash_test::TqFlash(hs.T, hs.q, z);
    expect_sound(tq, tq, "", 1e-12, z, where + " TQFLSH");
    expect_phase_pressures(tq, where + " TQFLSH");
    EXPECT_LE(std::abs(tq.P / hs.P - 1.0), 1e-9) << where;
    const State pq = flash_test::PqFlash(hs.P, hs.q, z);
    expect_sound(pq, pq, "", 1e-12, z, where + " PQFLSH");
    expect_phase_pressures(pq, where + " PQFLSH");
    EXPECT_LE(std::abs(pq.T / hs.T - 1.0), 1e-12) << where;
  }
}

// The dew end's band at the same low pressures: the incipient liquid of the
// quality flashes missed its pressure by up to 4e-7 of P at given P and 2e-6
// at given T (R410A at 0.12 and 1 kPa), and the fugacities by up to 3e-9,
// its saturation point's liquid solved before the last step in T or P and
// in the liquid's composition.
TEST_F(BlendQualityBand, ColdDewEndBandHoldsTheIncipientLiquidsPressure) {
  const struct {
    const setup_test::ProjectBlend* blend;
    double P;  // kPa
  } cases[] = {{&setup_test::kR410A, 0.12}, {&setup_test::kR410A, 1.0}, {&setup_test::kR454B, 0.07}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (const double f : {1e-10, 1e-9}) {
      std::ostringstream text;
      text << c.blend->name << " P " << c.P << " 1 - q " << f;
      const std::string where = text.str();
      const State pq = flash_test::PqFlash(c.P, 1.0 - f, z);
      expect_sound(pq, pq, "", 1e-12, z, where + " PQFLSH");
      expect_phase_pressures(pq, where + " PQFLSH");
      const State tq = flash_test::TqFlash(pq.T, 1.0 - f, z);
      expect_sound(tq, tq, "", 1e-12, z, where + " TQFLSH");
      expect_phase_pressures(tq, where + " TQFLSH");
      EXPECT_LE(std::abs(tq.P / c.P - 1.0), 1e-9) << where;
    }
  }
}

}  // namespace
}  // namespace valmeko
