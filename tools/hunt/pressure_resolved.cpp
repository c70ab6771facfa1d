#include "hunt/pressure_resolved.h"

#include <cmath>
#include <limits>

#include "library/eos/pressure_rounding.h"
#include "library/properties/pressure.h"

namespace hunt {
namespace {

constexpr double kResolutions = 2.0;  // pressure_resolved within which a state is on its line

}  // namespace

double pressure_resolved(double T, double D, const valmeko::CompVec& x) {
  double dPdD = 0;
  valmeko::PDERD(T, D, x, dPdD);
  return valmeko::PressureRounding(T, D, x) + std::numeric_limits<double>::epsilon() * D * std::fabs(dPdD);
}

double unresolved_depth(double T, double P, double D, const valmeko::CompVec& x) {
  return kResolutions * pressure_resolved(T, D, x) / P;
}

}  // namespace hunt
