#pragma once
// Helpers shared by MODLIMIT and LIMCHK.
#include <cstddef>
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko::limits_detail {

// Components loaded, within the store's capacity.
std::size_t loaded_count();
bool valid_slot(int k);
// Ordinary or heavy water in slot k.
bool is_water(int k);
// Melting pressures of water in slot k at t: p_ice_ih on the ice Ih line, p_high
// on the high-pressure ices. t is in and out, as the melting routines take it
// (their special input kLowestTriplePoint comes back as that point's temperature).
void water_melting(int k, double& t, double& p_ice_ih, double& p_high);
// Slot whose limits apply to x: the single component of a pure composition (or
// the reference fluid i + 20 marked by -999 in position i), 0 for a mixture.
int limit_component(const CompVec& x);
// The model kind: the first three characters before any NUL, in capitals.
std::string model_kind(const std::string& htyp);

}  // namespace valmeko::limits_detail
