// A saturated end found through any flash carries one label: the state of a
// bubble (dew) point, given to PHFLSH, PSFLSH, THFLSH, TSFLSH, HSFLSH and
// PDFLSH by its own inputs, is that point as TQFLSH or PQFLSH gives it: q
// exactly 0 (1), the own phase at z and the incipient phase of the point.
// Which side of the saturation point's last bits the flash's single phase
// fell on decided the label before: a rounding below 0 or above 1 without the
// incipient phase (AMMONIA's dew vapour at 28.2 kPa through PSFLSH: q 1 +
// 4e-16), or for HSFLSH's stable single phase the quality code (BUTANE's
// liquid at 228.1 K: -998), where the other flashes gave q 0 or 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::flash_test {
namespace {

constexpr double kReproduce = 1e-9;        // relative miss of T, P and the phases' densities
constexpr double kSameComposition = 1e-9;  // mole fractions of the incipient phase

const setup_test::ProjectBlend kAmmonia{"AMMONIA", {"AMMONIA.FLD"}, {1.0}};
const setup_test::ProjectBlend kButane{"BUTANE", {"BUTANE.FLD"}, {1.0}};

enum class Seed { kTq, kPq };  // the end found by TQFLSH at T or by PQFLSH at P

struct EndCase {
  const setup_test::ProjectBlend* fluid;
  Seed seed;
  double given;  // K or kPa
  double q;      // the end: 0 bubble point, 1 dew point
};

State TbFlash(char letter, double T, double b, const CompVec& z) {
  const int kr = kLowerRoot;
  State r;
  r.T = T;
  if (letter == 'H') {
    r.h = b;
    THFLSH(T, b, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    r.s = b;
    TSFLSH(T, b, z, kr, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

// The answer a is the end: exactly its q, the end's T, P and density, its
// own phase at z and the end's incipient phase.
void ExpectEnd(const State& a, const State& end, const CompVec& z) {
  ASSERT_FALSE(StopsTheCall(a.ierr)) << a.herr;
  const bool liquid = end.q == 0.0;
  EXPECT_EQ(a.q, end.q);
  EXPECT_NEAR(a.T / end.T, 1.0, kReproduce);
  EXPECT_NEAR(a.P / end.P, 1.0, kReproduce);
  EXPECT_NEAR(a.D / end.D, 1.0, kReproduce);
  EXPECT_NEAR((liquid ? a.Dl : a.Dv) / end.D, 1.0, kReproduce) << "own density";
  EXPECT_NEAR((liquid ? a.Dv : a.Dl) / (liquid ? end.Dv : end.Dl), 1.0, kReproduce) << "incipient density";
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_NEAR(liquid ? a.x[i] : a.y[i], z[i], kSameComposition) << "own phase, component " << i;
    EXPECT_NEAR(liquid ? a.y[i] : a.x[i], liquid ? end.y[i] : end.x[i], kSameComposition)
        << "incipient phase, component " << i;
  }
}

TEST(SaturatedEndLabel, EveryFlashGivenAnEndsOwnInputsLabelsItThatEnd) {
  const EndCase cases[] = {
      {&kAmmonia, Seed::kPq, 28.205464447291543, 0.0}, {&kAmmonia, Seed::kPq, 28.205464447291543, 1.0},
      {&kAmmonia, Seed::kTq, 195.995, 0.0},            {&kAmmonia, Seed::kTq, 195.995, 1.0},
      {&kButane, Seed::kTq, 228.1, 0.0},               {&kButane, Seed::kTq, 228.1, 1.0},
      {&setup_test::kR404A, Seed::kPq, 62.219689238111123, 0.0},
      {&setup_test::kR404A, Seed::kPq, 62.219689238111123, 1.0},
      {&setup_test::kR410A, Seed::kPq, 1000.0, 0.0},   {&setup_test::kR410A, Seed::kPq, 1000.0, 1.0},
  };
  for (const EndCase& c : cases) {
    for (const char* routine : {"PH", "PS", "TH", "TS", "HS", "PD"}) {
      // Each flash meets the end in a library that has seen only the end's
      // own flash: a saturation point kept from another flash may be one up
      // to 1e-9 K or kPa away, whose saturated density lies beyond the
      // margin of an end.
      setup_test::fresh_library();
      const CompVec z = setup_test::LoadProjectBlend(*c.fluid);
      const State end = c.seed == Seed::kTq ? TqFlash(c.given, c.q, z) : PqFlash(c.given, c.q, z);
      ASSERT_EQ(end.ierr, kNoError) << end.herr;
      SCOPED_TRACE(std::string(c.fluid->name) + (c.seed == Seed::kTq ? " TQ " : " PQ ") + std::to_string(c.given) +
                   " q " + std::to_string(c.q) + ", " + routine);
      const std::string r = routine;
      const State a = r == "PH"   ? PhFlash(end.P, end.h, z)
                      : r == "PS" ? PsFlash(end.P, end.s, z)
                      : r == "TH" ? TbFlash('H', end.T, end.h, z)
                      : r == "TS" ? TbFlash('S', end.T, end.s, z)
                      : r == "HS" ? flash_test::HsFlash(end.h, end.s, z)
                                  : PdFlash(end.P, end.D, z);
      ExpectEnd(a, end, z);
    }
  }
}

}  // namespace
}  // namespace valmeko::flash_test
