#include "library/saturation/two_phase_pure.h"

#include <cmath>
#include <string>

#include "library/flash/input_codes.h"
#include "library/properties/caloric.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 20;
constexpr double kPressureTolerance = 1e-5;  // kPa

// The property of PEHSG named by icode (e, h or s), with the pressure.
double caloric(int icode, double t, double d, const CompVec& z, double& p) {
  double e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(t, d, z, p, e, h, s, g);
  return icode == kLetterEnergy ? e : icode == kLetterEnthalpy ? h : s;
}

}  // namespace

void QITER2(double& t, double p, double& q, double value, int icode, double& dl, double& dv, int& ierr,
            std::string& herr) {
  CompVec z{};
  z[1] = 1.0;
  std::string jherr;
  SatState dew;  // what the next pass's calls hold on entry: its phases and error number
  double t_prev = 1.001 * t, p_prev = 1.01 * p;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    const SatState bub =
        SaturationAtT(t, z, SatKind::kBubblePoint, jherr, {t, 0.0, dl, 0.0, dew.x, dew.y, dew.ierr});
    dl = bub.dl;
    dew = SaturationAtT(t, z, SatKind::kDewPoint, jherr, {t, 0.0, bub.dv, dv, bub.x, bub.y, bub.ierr});
    dv = dew.dv;
    double p1 = bub.p, p2 = dew.p;  // the caloric branch replaces them by each phase's own pressure
    if (icode == kLetterDensity) {
      q = (1.0 / value - 1.0 / dl) / (1.0 / dv - 1.0 / dl);
    } else if (icode == kLetterEnergy || icode == kLetterEnthalpy || icode == kLetterEntropy) {
      const double yl = caloric(icode, t, dl, z, p1);
      const double yv = caloric(icode, t, dv, z, p2);
      if (std::abs(yv - yl) > 1e-10) q = (value - yl) / (yv - yl);
    }
    const double pm = (1.0 - q) * p1 + q * p2;
    const double d = p_prev - pm;
    const double t_old = t;
    if (std::abs(d) > 1e-20) t = t + (p - pm) * (t_prev - t) / d;
    t_prev = t_old;
    p_prev = pm;
    if (t <= 0.0) t = 0.5 * FLDCONST.tcrit[1];
    // Converged only when the mixed pressure has settled and also matches p.
    if (std::abs(d) <= kPressureTolerance && std::abs(p - pm) <= kPressureTolerance) return;
  }
  ERRSET(kIterationNotConverged, 0, "QITER2", "", t, p, 0.0, ierr, herr);
}

}  // namespace valmeko
