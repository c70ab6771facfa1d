#pragma once
// Pressure flashes with enthalpy, entropy or internal energy: the phase is
// decided here (single-phase, pure-fluid lever rule or mixture split).
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// code "PH", "PS" or "PE"; b the given h or e [J/mol] or s [J/(mol K)].
// PHFLSH, PSFLSH and PEFLSH are PBFLSH with their code. A single phase whose
// density lies on the bubble or dew end of the saturation point at P
// (OnSaturatedEnd, saturated_end.h), either side, is that end: q 0 or 1 with
// the incipient phase. Errors (names of
// services/message_numbers.h):
// - a refused argument, with no output written: kNoFluidSetUp,
//   kInputNotFinite, kInputNotPositive (P <= 0), kCompositionSumNotOne,
//   kNegativeMoleFraction;
// - kInputOutsideLimits: b outside the property's range at P (from the
//   liquid's lowest value to the value at 1.5 Tmax);
// - kEntropyBelowMinimum (tag SATS): on the sublimation line, b below the
//   saturated vapour's value;
// - kDewPointFailed, kBubblePointFailed: the saturation point at P that the
//   phase decision needs failed (its message as the second text);
//   kPhaseUnknown when one failed and the single phase found passes the
//   state check;
// - kSinglePhaseFlashNotConverged: the single-phase iteration (ABFL1) failed,
//   or gave a pure fluid below its triple-point pressure a state off the
//   vapour's branch; ABFL1's own input errors (kInvalidInput);
// - a blend's two-phase iteration (ABFL2): kTwoPhaseNotConverged,
//   kBubblePointFailed, kDewPointFailed; a pseudo-pure fluid's (QITER2) error;
// - from the final limit check (outer level only): as for TPFLSH.
void PBFLSH(double P, double b, const CompVec& z, const std::string& code, double& T, double& D, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr);

void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PSFLSH(double P, double s, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PEFLSH(double P, double e, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Quality from y between its saturated values yl and yv (mode 3), turned into
// a phase code against the reference point (Tc, Pc, Dc) when |q| >= 100.
void QFRACT(int mode, double T, double P, double D, double Tc, double Pc, double Dc, double y, double yl,
            double yv, double& q);

}  // namespace valmeko
