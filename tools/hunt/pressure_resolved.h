#pragma once
// What the equation resolves of a phase's pressure: the random-state hunt
// judges the pressure a flash answers, and the depth of a blend's phase
// inside its envelope, no finer than this.
#include "library/setup/compositions.h"

namespace hunt {

// [kPa] at temperature T [K], density D [mol/dm3] and composition x: the
// library's PressureResolution (twice the rounding of P(T, D) and the last
// digit of D times dP/dD), the margin within which the flashes' saturated
// ends take P(T, D) for the saturation pressure, plus the spread that the
// departure cache's window puts on a blend's P(T, D). A stiff liquid at a low
// pressure resolves P to no better than some 1e-7 of it (R454B's and R513A's
// bubble liquids at their lowest temperatures, 0.009 and 0.005 kPa).
double pressure_resolved(double T, double D, const valmeko::CompVec& x);

// [kPa] Spread of a blend's P(T, D) over departure terms formed at states as
// far as the departure cache's window (kDepartureSameState in tau and in
// delta) from (T, D): what P(T, D) comes to after a call at a state that near
// it. The rounding above samples temperatures 1e-15 T apart, all inside the
// window, and never sees it; a flash's density solve ends with passes that
// near each other. It reaches 1.1e-7 kPa (5.5e-9 of D R T / 1000) in R417A's,
// R438A's and R448A's liquids next to their lowest temperatures, where P(T, D)
// of their answers came 3e-8 to 4.4e-8 kPa off P; 0 for a pure fluid.
double departure_window_spread(double T, double D, const valmeko::CompVec& x);

// Relative depth in P by which a phase at (T, P, D) is not told from one on
// its saturation line: pressure_resolved over P (SATT's own bubble liquids
// leave P(T, Dl) up to 1.4 roundings below the bubble pressure next to
// R454B's and R513A's lowest temperatures). An incipient phase's
// tangent-plane distance moves with ln P and carries the same rounding.
double unresolved_depth(double T, double P, double D, const valmeko::CompVec& x);

}  // namespace hunt
