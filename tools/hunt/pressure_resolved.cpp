#include "hunt/pressure_resolved.h"

#include <cmath>

#include "library/eos/pressure_rounding.h"
#include "library/properties/pressure.h"

namespace hunt {

double pressure_resolved(double T, double D, const valmeko::CompVec& x) {
  double dPdD = 0;
  valmeko::PDERD(T, D, x, dPdD);
  return valmeko::PressureResolution(T, D, x, D * std::fabs(dPdD));
}

double unresolved_depth(double T, double P, double D, const valmeko::CompVec& x) {
  return pressure_resolved(T, D, x) / P;
}

}  // namespace hunt
