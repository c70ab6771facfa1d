#pragma once
// The equilibrium state on an isochore with a given enthalpy, entropy or
// internal energy, searched over temperature with the complete
// temperature-density flash. Along an isochore each of the three rises
// strictly with T (de = Cv dT at constant density, in one phase and across
// the dome alike), so a bracket on T holds exactly one root. The density
// flashes use it for blends whose saturation state at the density is not
// found (the dilute vapour, the top of the envelope) and for pure fluids
// whose saturation at the density is refused.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

struct IsochoreState {
  double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
};

// D [mol/dm3], b the value of property icode (5 e, 8 h [J/mol], 19 s
// [J/(mol K)]), T_start [K] a temperature near the answer; no temperature
// below the equation's lowest is tried. True with the
// state whose value meets b to 1e-12 of max(|b|, RT) (of max(|s|, R) for s)
// or whose bracket has closed to 1e-13 of T with the value within 1e-9 of
// that scale; false when no bracket or no convergence was reached, or the
// bracket closed on a step of the value (st then unchanged).
bool IsochoreSearch(double D, double b, int icode, const CompVec& z, double T_start, IsochoreState& st);

}  // namespace valmeko
