#include "library/saturation/two_phase_pure.h"

#include <cmath>
#include <string>

#include "library/properties/caloric.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 20;
constexpr double kPressureTolerance = 1e-5;  // kPa

// The property of PEHSG named by icode (5 e, 8 h, 19 s), with the pressure.
double caloric(int icode, double t, double d, const CompVec& z, double& p) {
  double e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(t, d, z, p, e, h, s, g);
  return icode == 5 ? e : icode == 8 ? h : s;
}

}  // namespace

void QITER2(double& t, double p, double& q, double value, int icode, double& dl, double& dv, int& ierr,
            std::string& herr) {
  CompVec z{};
  z[1] = 1.0;
  CompVec x{}, y{};
  int jerr = 0;
  std::string jherr;
  double t_prev = 1.001 * t, p_prev = 1.01 * p;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    double p1 = 0.0, p2 = 0.0, dummy = 0.0;
    SATT(t, z, 1, p1, dl, dummy, x, y, jerr, jherr);
    SATT(t, z, 2, p2, dummy, dv, x, y, jerr, jherr);
    if (icode == 4) {
      q = (1.0 / value - 1.0 / dl) / (1.0 / dv - 1.0 / dl);
    } else if (icode == 5 || icode == 8 || icode == 19) {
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
