// TEMPORARY STAND-IN until the density solver provides the spinodals: a plain
// bisection on (dP/dD)_T = 0 on either side of the critical density; error
// 633 when no sign change is found.
#include <cmath>

#include "library/eos/critical.h"
#include "library/properties/pressure.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"

namespace valmeko {
namespace {

void bisect_spinodal(const char* tag, double t, const CompVec& z, bool liquid, double& d, int& ierr,
                     std::string& herr) {
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int jerr = 0;
  std::string jherr;
  CRITMX(z, tc, pc, dc, jerr, jherr);
  // Unstable (negative slope) end at the critical density, stable end outside.
  double unstable = dc, stable = liquid ? 3.0 * dc : 1e-6 * dc;
  double slope = 0.0;
  PDERD(t, unstable, z, slope);
  double slope_stable = 0.0;
  PDERD(t, stable, z, slope_stable);
  d = 0.0;
  if (slope >= 0.0 || slope_stable <= 0.0) {
    ERRSET(633, 0, tag, "", t, 0.0, 0.0, ierr, herr);
    return;
  }
  for (int k = 0; k < 200 && std::abs(stable - unstable) > 1e-13 * dc; ++k) {
    const double mid = 0.5 * (stable + unstable);
    PDERD(t, mid, z, slope);
    (slope < 0.0 ? unstable : stable) = mid;
  }
  d = 0.5 * (stable + unstable);
  ierr = 0;
  herr.clear();
}

}  // namespace

void LIQSPNDL(double t, const CompVec& z, double& d, int& ierr, std::string& herr) {
  bisect_spinodal("LIQSPNDL", t, z, true, d, ierr, herr);
}

void VAPSPNDL(double t, const CompVec& z, double& d, int& ierr, std::string& herr) {
  bisect_spinodal("VAPSPNDL", t, z, false, d, ierr, herr);
}

}  // namespace valmeko
