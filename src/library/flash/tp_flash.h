#pragma once
// The temperature-pressure flash and its two-phase worker.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Complete state at temperature T [K] and pressure P [kPa]: bulk density D,
// phase densities and compositions, quality q (molar vapour fraction, or
// 998 superheated, -998 subcooled, 999 supercritical) and e, h, s, Cv, Cp, w.
// Returns at once, writing nothing, while the flash lock count is raised.
// Errors (names of services/message_numbers.h):
// - a refused argument: kNoFluidSetUp (every output 0), kInputNotFinite,
//   kInputNotPositive, kCompositionSumNotOne, kNegativeMoleFraction;
// - kDewPointFailed: a pure fluid's saturation point at T or P failed (its
//   message as the second text);
// - kDensityNotConverged, kSupercriticalDensityNotConverged: no density root
//   below or above the highest saturation temperature; kDensityNotConverged
//   also when a blend's split ends in equal phases next to the critical point;
// - a blend's split that failed: TPFL2's error (below);
// - a state-check number (kFirstStateCheck..kLastStateCheck) when the single
//   phase may lie in the two-phase region: a warning for a pure fluid, an
//   error for a blend whose split failed;
// - from the final limit check (outer level only): the range check's sum of
//   kTemperatureOutOfRange, kDensityOutOfRange, kPressureOutOfRange,
//   kCompositionOutOfRange and kInSolidPhase (negative when only warnings),
//   or the warning kPengRobinsonCutoff.
void TPFLSH(double T, double P, const CompVec& z, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Vapour-liquid equilibrium of a mixture at T and P inside the two-phase
// region. Dl, Dv, x, y and q hold start values on entry and the result on exit.
// Errors: kDensityNotConverged when the liquid cannot be moved onto its root,
// kTwoPhaseNotConverged when the substitution does not converge or ends in
// one phase; a warning of the saturation call it started from; at the outer
// level the final limit check's numbers as for TPFLSH.
void TPFL2(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
           int& ierr, std::string& herr);

}  // namespace valmeko
