// Blend states next to the bubble and dew lines, given their internal energy
// and entropy: the energy-entropy flash answers the state the
// temperature-pressure flash gives at the same T and P (two phases inside a
// line, the saturated end where the split lies below the line's resolution,
// one phase outside), holding e and s to 1e-9 from its own phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/saturation.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kReproduced = 1e-9;  // of max(|e|, R T) and max(|s|, R)
constexpr double kSameState = 1e-8;   // relative, T and (two phases, vapour) P
constexpr double kGasConstant = 8.314462618;

bool two_phase(const State& r) { return r.q > 0.0 && r.q < 1.0; }

// The state's e and s from its phases at their own T, densities and
// compositions (x = y = z and D for a single phase).
void phase_values(const State& r, const CompVec& z, double& e, double& s) {
  const bool two = two_phase(r);
  double p = 0.0, el = 0.0, ev = 0.0, h = 0.0, sl = 0.0, sv = 0.0, g = 0.0;
  PEHSG(r.T, two ? r.Dl : r.D, two ? r.x : z, p, el, h, sl, g);
  PEHSG(r.T, two ? r.Dv : r.D, two ? r.y : z, p, ev, h, sv, g);
  const double q = two ? r.q : 0.0;
  e = (1.0 - q) * el + q * ev;
  s = (1.0 - q) * sl + q * sv;
}

State es_flash(double e, double s, const CompVec& z) {
  State r;
  ESFLSH(e, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  r.e = e, r.s = s;
  return r;
}

enum class Line { kBubble, kDew };

struct Row {
  const setup_test::ProjectBlend* blend;
  double T;     // K
  Line line;
  double depth; // relative distance in P from the line, inside (> 0) or outside (< 0)
};
// States the search refused (error 260: the plain secant on e met the
// pressure-entropy flash's noise; R407C's passes only by the first pass that
// held e and s, where the passes closed on a jump of that flash next to the
// bubble line), single phases next to the lines it refused (601), and two
// dew-side states of R410A and R404A it answered in a fresh library.
const Row kRows[] = {{&setup_test::kR410A, 340.0, Line::kDew, 1e-6},
                     {&setup_test::kR410A, 208.5609485, Line::kBubble, 1e-10},
                     {&setup_test::kR410A, 260.7011856, Line::kDew, 1e-7},
                     {&setup_test::kR410A, 260.7011856, Line::kBubble, -1e-8},
                     {&setup_test::kR507A, 340.0, Line::kDew, 1e-7},
                     {&setup_test::kR507A, 291.6386239, Line::kBubble, 1e-9},
                     {&setup_test::kR507A, 205.862558, Line::kDew, -1e-9},
                     {&setup_test::kR407C, 215.50225709, Line::kBubble, 1e-10},
                     {&setup_test::kR454B, 159.3398838, Line::kDew, 1e-9},
                     {&setup_test::kR513A, 315.2002064, Line::kDew, 1e-7},
                     {&setup_test::kR404A, 292.867713917, Line::kDew, 1e-6}};

class BlendEnergyEntropyNearLine : public setup_test::FreshLibrary {};

TEST_F(BlendEnergyEntropyNearLine, AnswersTheTemperaturePressureFlashState) {
  for (const Row& row : kRows) {
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    const std::string where = std::string(row.blend->name) + " T " + std::to_string(row.T) +
                              (row.line == Line::kBubble ? " bubble " : " dew ") + std::to_string(row.depth);
    std::string herr;
    const SatState sat =
        SaturationAtT(row.T, z, row.line == Line::kBubble ? SatKind::kBubblePoint : SatKind::kDewPoint, herr);
    ASSERT_LE(sat.ierr, 0) << where << ": " << herr;
    // Inside lies below the bubble pressure and above the dew pressure.
    const double P = sat.p * (1.0 + (row.line == Line::kBubble ? -row.depth : row.depth));
    const State tp = flash_test::TpFlash(row.T, P, z);
    ASSERT_EQ(tp.ierr, 0) << where << ": " << tp.herr;
    double e = 0.0, s = 0.0;
    phase_values(tp, z, e, s);
    const State r = es_flash(e, s, z);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    flash_test::ExpectSwitchesAtRest(where);
    double er = 0.0, sr = 0.0;
    phase_values(r, z, er, sr);
    EXPECT_LE(std::abs(er - e), kReproduced * std::max(std::abs(e), kGasConstant * r.T)) << where;
    EXPECT_LE(std::abs(sr - s), kReproduced * std::max(std::abs(s), kGasConstant)) << where;
    if (two_phase(tp)) {
      EXPECT_TRUE(r.q >= 0.0 && r.q <= 1.0) << where << ": q " << r.q;
      // Next to the bubble line a split's vapour fraction to 1 % (R407C's
      // 3.3e-10 at 215.5 K came back 3.7e-10 from the secant on the quality
      // flash).
      if (two_phase(r) && row.line == Line::kBubble) {
        EXPECT_LE(std::abs(r.q - tp.q), 1e-2 * tp.q) << where << ": q " << r.q << " TP " << tp.q;
      }
    } else {
      EXPECT_FALSE(two_phase(r)) << where << ": q " << r.q;
    }
    EXPECT_NEAR(r.T, row.T, kSameState * row.T) << where;
    // A liquid's pressure is not fixed by e and s to this: along its isentrope
    // de = -P dv, and its volume hardly changes.
    if (two_phase(tp) || row.line == Line::kDew) {
      EXPECT_NEAR(r.P, P, kSameState * P) << where;
    }
  }
}

}  // namespace
}  // namespace valmeko
