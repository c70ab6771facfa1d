#pragma once
// Checks of the states that the flash and saturation routines find.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Whether a single-phase state at T [K] and D [mol/dm3] may lie inside the
// two-phase region. kph: 1 liquid, 2 vapour, 0 either, or a warning number
// 700..711 to test only that one; kph2 is not read. ierr is 0 or the warning
// number (705, 710 and 711 negative); dtest is the liquid-side density bound,
// the amount by which the failed test value fell below zero, or the pressure.
void CHECKSTATE(int kph, int kph2, double T, double D, const CompVec& x, double& dtest, int& ierr,
                std::string& herr);

// A state check's number 700..708 on a state that its caller keeps as the
// result (a pure fluid's single phase chosen by its saturation pressure):
// recorded again as the warning -n with the same text, so that code and
// message both read as a warning. Any other ierr is left as it is.
void StateCheckAsWarning(int& ierr, std::string& herr);

// Final check of a flash or saturation result: code is the caller's two-letter
// flash code ("TP", "PH", ...) or "S1".."S6" for SATT, SATP, SATD, SATH, SATS, SATTP.
// ierr and herr hold the caller's result on entry and the combined result on exit.
void FLSHCHK(const std::string& code, double T, double D, double P, const CompVec& x, int& ierr,
             std::string& herr);

}  // namespace valmeko
