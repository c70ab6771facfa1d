#pragma once
// Newton iteration on temperature and density together for a single-phase
// state of given enthalpy and entropy.
#include "library/setup/compositions.h"

namespace valmeko {

// Solves h(T, D) = h [J/mol] and s(T, D) = s [J/(mol K)] from the start T [K],
// D [mol/dm3], stepping in T and ln D (a dilute gas's entropy is linear in
// ln D, its enthalpy hardly depends on D). True when the residuals fall below
// 1e-12 (h against max(|h|, R T), s against max(|s|, R)) or the step below
// 1e-12 of T and D; then T and D hold the state. False leaves T and D as they
// were: a singular step, or no such state within 30 steps.
bool EnthalpyEntropyNewton(double h, double s, const CompVec& x, double& T, double& D);

}  // namespace valmeko
