// A blend's pressure-quality flash above the top of its envelope: no two-phase
// state of the feed exists there, at any quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../setup/project_blends.h"
#include "library/flash/quality_flash.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

struct PqResult {
  int ierr = 0;
  double t = 0.0;
  std::string herr;
};

PqResult Pq(const CompVec& z, double p, double q) {
  PqResult r;
  double d = 0.0, dl = 0.0, dv = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  CompVec x{}, y{};
  PQFLSH(p, q, z, kQualityMolar, r.t, d, dl, dv, x, y, e, h, s, cv, cp, w, r.ierr, r.herr);
  return r;
}

// The highest pressure at which PQFLSH answers quality q, by bisection.
double LineTop(const CompVec& z, double q, double lo, double hi) {
  for (int k = 0; k < 50; ++k) {
    const double mid = 0.5 * (lo + hi);
    (Pq(z, mid, q).ierr > 0 ? hi : lo) = mid;
  }
  return lo;
}

// PQFLSH at q 0.2 to 0.8 and a pressure above the blend's envelope returned
// 223 ("Bubble point calculation did not converge", R410A at 4908 kPa) where
// q 0 and 1 return 141; it now says the pressure lies above the envelope.
TEST(QualityFlashAboveEnvelope, IntermediateQualitiesAreRefusedAsTheSaturatedEndsAre) {
  const struct {
    const setup_test::ProjectBlend& blend;
    double lo, hi;  // kPa, bracketing the envelope's top
  } cases[] = {{setup_test::kR410A, 4000.0, 6000.0}, {setup_test::kR454B, 4500.0, 6500.0},
               {setup_test::kR513A, 3000.0, 4500.0}};
  for (const auto& c : cases) {
    const CompVec z = setup_test::LoadProjectBlend(c.blend);
    const double top = std::max(LineTop(z, 0.0, c.lo, c.hi), LineTop(z, 1.0, c.lo, c.hi));
    for (const double above : {1e-4, 2e-3, 3e-2}) {
      for (const double q : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        const PqResult r = Pq(z, top * (1.0 + above), q);
        EXPECT_EQ(r.ierr, kPressureAboveCritical) << c.blend.name << " +" << above << " q " << q << ": " << r.herr;
        EXPECT_NE(r.herr.find("error 141]"), std::string::npos) << r.herr;
      }
    }
    // Below the top the two-phase states are answered.
    const PqResult bubble = Pq(z, 0.99 * top, 0.0), dew = Pq(z, 0.99 * top, 1.0);
    ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
    ASSERT_EQ(dew.ierr, 0) << dew.herr;
    for (const double q : {0.2, 0.5, 0.8}) {
      const PqResult r = Pq(z, 0.99 * top, q);
      EXPECT_LE(r.ierr, 0) << c.blend.name << " q " << q << ": " << r.herr;
      EXPECT_GE(r.t, std::min(bubble.t, dew.t)) << c.blend.name << " q " << q;
      EXPECT_LE(r.t, std::max(bubble.t, dew.t)) << c.blend.name << " q " << q;
    }
  }
}

}  // namespace
}  // namespace valmeko
