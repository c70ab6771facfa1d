#pragma once
// Whether a saturation routine's answer that is not the hunt's seed is
// another root of its input: a saturated state with the given value all the
// same (water's liquid densities between its triple point's and the density
// maximum near 4 C are saturated at two temperatures). The answer is put
// back into the line at its own T or P and must give the input back.
#include "library/setup/compositions.h"

namespace hunt {

// The input of the saturation routine whose answer is checked.
enum class SaturationGiven { kTemperature, kPressure, kDensity };

// Relative miss of the given value by the answer (T [K], P [kPa]) on the
// side kph (for SATD the branch it returned): SATP at P gives T back for
// SATT's answer, SATT at T gives P back for SATP's and, for SATD's, the
// density of the side's phase of composition z. Infinite when the round trip
// fails.
double round_trip_miss(SaturationGiven given, double value, double T, double P, const valmeko::CompVec& z, int kph);

}  // namespace hunt
