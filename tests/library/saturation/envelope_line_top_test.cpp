// The top that SATT and SATP name for a blend's bubble or dew line next to its
// critical point, against an independent walk of the line (equal fugacities
// and phase pressures solved by a plain Newton iteration from the equation of
// state alone, envelope_line_walk.h): the line's highest T or P, at the
// critical point where the line rises all the way to it. Before, the walk
// along the line stopped where the K-value iteration's phase test called both
// phases vapour-like and refused its converged points: R410A's dew line at
// 4901.066 kPa and 344.4929 K, R454B's at 5302.654 kPa and its bubble line at
// 351.4228 K, where the lines go on to 4901.229 kPa, 344.4941 K, 5304.108 kPa
// and 351.4302 K; the states between were refused as above the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "blend_point_checks.h"
#include "envelope_line_walk.h"
#include "library/saturation/phase_codes.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using testing::BlendPoint;
using testing::LinePoint;

struct LineTopCase {
  const setup_test::ProjectBlend* blend;
  int kph;         // 1 bubble, 2 dew line
  bool given_t;    // the top in T (else in P)
  double p_start;  // kPa: a point of the line well below its top, the walk's start
};

const LineTopCase kLineTopCases[] = {
    {&setup_test::kR410A, kPhaseVapour, true, 4700.0},  {&setup_test::kR410A, kPhaseVapour, false, 4700.0},
    {&setup_test::kR454B, kPhaseLiquid, true, 5100.0},  {&setup_test::kR454B, kPhaseVapour, false, 5100.0},
    {&setup_test::kR513A, kPhaseVapour, false, 3500.0},
};

// Within 2e-3 of ln(Dl/Dv) = 0 the K-value iteration of the walk wanders
// along the near-null direction of its Newton matrix (the fugacities no
// longer tell the states apart to their rounding): the walk refuses points
// there at given P, and its top lies that far below the critical pressure, some
// 20 to 60 Pa for these blends.
constexpr double kPressureBand = 0.1;  // kPa

// The line's highest T or P by the independent walk from the point at
// p_start up to 1e-4 of ln(Di/Df) from the critical point, the critical
// value extrapolated from the last three points.
double line_top(const LineTopCase& c, const CompVec& z) {
  const BlendPoint start = testing::SatpPoint(c.p_start, z, c.kph);
  EXPECT_EQ(start.ierr, 0) << start.herr;
  const bool dew = c.kph == kPhaseVapour;
  LinePoint from;
  from.s = dew ? std::log(start.Dl / start.Dv) : std::log(start.Dv / start.Dl);
  from.T = start.T, from.Df = dew ? start.Dv : start.Dl, from.x = dew ? start.x : start.y;
  const std::vector<LinePoint> line = testing::WalkLine(z, from, 0.0, 0.7, 25);
  EXPECT_EQ(line.size(), 26u);
  if (line.size() < 3) return 0.0;
  const auto get = [&](const LinePoint& p) { return c.given_t ? p.T : p.P; };
  double top = testing::AtCriticalPoint(line, get);
  for (const LinePoint& p : line) top = std::max(top, get(p));
  return top;
}

BlendPoint saturation_at(const LineTopCase& c, double v, const CompVec& z) {
  return c.given_t ? testing::SattPoint(v, z, c.kph) : testing::SatpPoint(v, z, c.kph);
}

double named_top(const LineTopCase& c, const BlendPoint& r) {
  if (!c.given_t) return testing::NamedTopPressure(r.herr);
  const std::size_t at = r.herr.find("Tc = ");
  return at == std::string::npos ? 0.0 : std::stod(r.herr.substr(at + 5));
}

class EnvelopeLineTop : public setup_test::FreshLibrary {};

// The top named for a value above the line (3 mK, 30 Pa) from a fresh
// library: in T the line's own to the mK the message prints; in P within the
// band below the critical pressure and not above it. Just below the named
// top (0.2 mK, or the band below the independent one) a true point of the line.
TEST_F(EnvelopeLineTop, NamedTopIsTheLinesOwn) {
  for (const LineTopCase& c : kLineTopCases) {
    setup_test::fresh_library();
    CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + (c.kph == kPhaseVapour ? " dew" : " bubble") +
                              (c.given_t ? " T" : " P");
    const double top = line_top(c, z);
    setup_test::fresh_library();
    z = setup_test::LoadProjectBlend(*c.blend);
    const BlendPoint above = saturation_at(c, top + (c.given_t ? 3e-3 : 0.03), z);
    EXPECT_EQ(above.ierr, c.given_t ? kTemperatureAboveCritical : kPressureAboveCritical) << where << above.herr;
    const double named = named_top(c, above);
    if (c.given_t) {
      EXPECT_NEAR(named, top, 5e-4 + 1e-6) << where << ": " << above.herr;
    } else {
      EXPECT_LE(named, top + 5e-3) << where << ": " << above.herr;
      EXPECT_GE(named, top - kPressureBand) << where << ": " << above.herr;
    }
    setup_test::fresh_library();
    z = setup_test::LoadProjectBlend(*c.blend);
    const double below = c.given_t ? top - 2e-4 : top - kPressureBand;
    const BlendPoint r = saturation_at(c, below, z);
    EXPECT_EQ(r.ierr, 0) << where << " at " << below << ": " << r.herr;
    if (r.ierr == 0) testing::ExpectSaturationPoint(z, c.kph, r, where + " below the top");
  }
}

}  // namespace
}  // namespace valmeko
