#pragma once
// SPECIALIO: input codes and output strings of the string-driven call that
// are not plain property pairs or property names.
#include <string>

#include "library/interface/call_cache.h"

namespace valmeko {

// State words of the string-driven call.
inline constexpr int kStateContinue = 0;
inline constexpr int kStateOutputsComplete = 555;
inline constexpr int kStateKnown = 600;  // the state is set: no flash
inline constexpr int kStateInvalidInput = 801;
inline constexpr int kStateMaxDensityWarning = 803;
inline constexpr int kStateFlagsWithFluids = 808;
inline constexpr int kStateDone = 999;

// SPECIALIO's modes.
inline constexpr int kSpecialInput = 1;   // before the flash, on the input code
inline constexpr int kSpecialOutput = 2;  // after the flash, on the output string

// kSpecialInput, on the input code of HLCACHE (three or more
// characters): "TD&"/"DT&" set the state directly; a third character ">"/"L"
// or "<"/"V" chooses the root of the flash (option word 400/10, 600/20);
// "NBP", letter + "LIQ"/"VAP"/"SAT..."/"MELT"/"SUBL" become a letter + "Q"
// flash with a fixed quality; "CRIT" gives the critical point; "TRIP" and
// "EOSMIN" a TQ flash at the lowest temperature.
// kSpecialOutput, on the output string: "PHASE" gives the phase
// name of q, "LIQUIDFLUIDSTRING"/"VAPORFLUIDSTRING" the fluid string of a
// phase, both in hunit with results(1) = -9999950.
// Sets HLCACHE.state (0 when nothing was special).
void SPECIALIO(int mode, int imass, const InterfaceComp& x, const InterfaceComp& y, const InterfaceComp& x3,
               double& q, ListValues& results, std::string& hunit, int& ierr, std::string& herr);

}  // namespace valmeko
