// Pressure-entropy and pressure-enthalpy flashes of blends next to the dew
// line. A value just below the dew point's is a two-phase state holding it to
// 1e-12; the single-phase flash there finds a supersaturated vapour, which
// PSFLSH returned (labelled q 1, error 0) for values up to 1e-7 inside. A
// value just above is a stable vapour. The answers do not depend on the calls
// made before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flash_fixtures.h"
#include "library/flash/phase_stability.h"
#include "library/properties/caloric.h"
#include "library/properties/evaluation.h"

namespace valmeko {
namespace {

using flash_test::State;

// Relative shifts of the dew point's value: below zero inside the dome.
const std::vector<double> kShifts{-1e-12, -1e-10, -1e-8, -1e-7, -1e-6, 1e-10, 1e-8, 1e-6};
const double kPressures[] = {30.0, 1500.0};  // kPa

const setup_test::ProjectBlend* const kBlends[] = {&setup_test::kR404A, &setup_test::kR407C, &setup_test::kR410A,
                                                   &setup_test::kR454B, &setup_test::kR507A, &setup_test::kR513A};

// The state's bulk h and s from its phases (T, Dl, x and Dv, y at q).
void bulk_h_s(const State& r, const CompVec& z, double& h, double& s) {
  double p = 0.0, e = 0.0, g = 0.0, hl = 0.0, sl = 0.0, hv = 0.0, sv = 0.0;
  if (r.q > 0.0 && r.q < 1.0) {
    PEHSG(r.T, r.Dl, r.x, p, e, hl, sl, g);
    PEHSG(r.T, r.Dv, r.y, p, e, hv, sv, g);
    h = r.q * hv + (1.0 - r.q) * hl, s = r.q * sv + (1.0 - r.q) * sl;
  } else {
    PEHSG(r.T, r.D, z, p, e, h, s, g);
  }
}

State flash(char letter, double P, double b, const CompVec& z) {
  return letter == 'S' ? flash_test::PsFlash(P, b, z) : flash_test::PhFlash(P, b, z);
}

// A value shifted from the dew point's at P: inside, a two-phase state (q at
// most 1, below 1 once the shift exceeds the 1e-12 of a state on the line)
// whose phases balance z and whose bulk value is b to 1e-12; outside, a
// vapour the tangent-plane test does not split.
void expect_near_dew_state(const State& r, char letter, double P, double b, double shift, const CompVec& z,
                           const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  double h = 0.0, s = 0.0;
  bulk_h_s(r, z, h, s);
  const double got = letter == 'S' ? s : h;
  const double scale = std::max(std::abs(b), letter == 'S' ? GasConstant() : GasConstant() * r.T);
  EXPECT_LE(std::abs(got - b), 1e-12 * scale) << where;
  if (shift < 0.0) {
    EXPECT_GE(r.q, 0.0) << where;
    EXPECT_LE(r.q, 1.0) << where;
    if (shift < -1e-11) {
      EXPECT_LT(r.q, 1.0) << where;
    }
    for (int i = 1; i <= FLDCONST.nc && r.q < 1.0; ++i)
      EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-9) << where << " component " << i;
  } else {
    EXPECT_NE(phase_stability(r.T, P, z, r.D), PhaseStability::kUnstable) << where;
    // A vapour labelled as the saturated one carries an incipient liquid in
    // equilibrium with it at its own T and P.
    if (r.q == 1.0) {
      EXPECT_LE(flash_test::FugacityMiss(r, FLDCONST.nc), 1e-9) << where;
    }
  }
}

class BlendNearDewPressureFlash : public setup_test::FreshLibrary {
 protected:
  // The blend freshly loaded and its dew point at P (quality flash at q 1).
  State fresh_dew_point(const setup_test::ProjectBlend& blend, double P) {
    setup_test::fresh_library();
    z_ = setup_test::LoadProjectBlend(blend);
    return flash_test::PqFlash(P, 1.0, z_);
  }
  CompVec z_{};
};

// Each state asked of a freshly loaded library, and again after other calls
// at and around the same pressure (deeper states, another quality, the
// mirrored shift, a neighbouring pressure): the same answer.
TEST_F(BlendNearDewPressureFlash, StatesNextToTheDewLineAreSplitInsideAndVapourOutsideWhateverCameBefore) {
  for (const setup_test::ProjectBlend* blend : kBlends) {
    for (const double P : kPressures) {
      for (const char letter : {'S', 'H'}) {
        std::vector<State> fresh;
        for (const double shift : kShifts) {
          const State dew = fresh_dew_point(*blend, P);
          ASSERT_EQ(dew.ierr, 0) << blend->name << " " << P << ": " << dew.herr;
          const double yv = letter == 'S' ? dew.s : dew.h;
          const double b = yv + shift * std::abs(yv);
          const std::string where =
              std::string(blend->name) + " P" + letter + " P " + std::to_string(P) + " shift " + std::to_string(shift);
          fresh.push_back(flash(letter, P, b, z_));
          expect_near_dew_state(fresh.back(), letter, P, b, shift, z_, where + " fresh");
        }
        const State dew = fresh_dew_point(*blend, P);
        const double yv = letter == 'S' ? dew.s : dew.h;
        for (int pass = 0; pass < 2; ++pass) {
          for (std::size_t k = 0; k < kShifts.size(); ++k) {
            const std::size_t i = pass == 0 ? k : kShifts.size() - 1 - k;
            const double shift = kShifts[i];
            flash_test::PqFlash(P, 0.3, z_);
            flash(letter, P, yv - 1e-3 * std::abs(yv), z_);
            flash_test::TpFlash(dew.T + 0.01, P, z_);
            flash(letter, 1.001 * P, yv, z_);
            flash(letter, P, yv - shift * std::abs(yv), z_);
            const State r = flash(letter, P, yv + shift * std::abs(yv), z_);
            const std::string where = std::string(blend->name) + " P" + letter + " P " + std::to_string(P) +
                                      " shift " + std::to_string(shift) + " after other calls";
            ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
            EXPECT_NEAR(r.T, fresh[i].T, 1e-9) << where;
            EXPECT_NEAR(r.q, fresh[i].q, 1e-12) << where;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace valmeko
