/*
 * Measures a pressure against the bubble and dew pressures that SATT gives at the same
 * temperature, keeping the smaller relative margin.
 */
#include "hunt/envelope_depth.h"

#include <algorithm>
#include <string>

#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"

namespace hunt {

bool saturation_at(double T, const valmeko::CompVec& z, int kph, double& P, double& Dl, double& Dv) {
  valmeko::CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::SATT(T, z, kph, P, Dl, Dv, x, y, ierr, herr);
  // A negative ierr still counts as an answer.
  return ierr <= 0 && P > 0;
}

double depth_inside(double T, double P, const valmeko::CompVec& z) {
  double Pb = 0, Pd = 0, Dl = 0, Dv = 0;
  const bool bubble = saturation_at(T, z, valmeko::kPhaseLiquid, Pb, Dl, Dv);
  const bool dew = saturation_at(T, z, valmeko::kPhaseVapour, Pd, Dl, Dv);
  if (!bubble && !dew) return 1;
  if (!bubble) return P / Pd - 1;
  if (!dew) return 1 - P / Pb;
  // With Pd 100, Pb 200 and P 150 the margins are 0.5 and 0.25, giving 0.25; P 90 gives -0.1.
  return std::min(P / Pd - 1, 1 - P / Pb);
}

}  // namespace hunt
