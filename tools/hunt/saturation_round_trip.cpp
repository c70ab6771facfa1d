/*
 * Puts a saturation answer back into the opposite routine, SATP for a given temperature and SATT
 * otherwise, and measures how far the given value is missed.
 */
#include "hunt/saturation_round_trip.h"

#include <cmath>
#include <limits>
#include <string>

#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"

namespace hunt {

double round_trip_miss(SaturationGiven given, double value, double T, double P, const valmeko::CompVec& z, int kph) {
  double back = 0, Dl = 0, Dv = 0;
  valmeko::CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  if (given == SaturationGiven::kTemperature) {
    valmeko::SATP(P, z, kph, back, Dl, Dv, x, y, ierr, herr);
  } else {
    valmeko::SATT(T, z, kph, back, Dl, Dv, x, y, ierr, herr);
    if (given == SaturationGiven::kDensity) back = kph == valmeko::kPhaseVapour ? Dv : Dl;
  }
  // Negative codes pass as warnings, so such a round trip still yields a finite miss.
  if (ierr > 0) return std::numeric_limits<double>::infinity();
  return std::fabs(back - value) / std::fabs(value);
}

}  // namespace hunt
