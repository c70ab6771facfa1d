#pragma once
// The reference state: the enthalpy and entropy constants of each component
// (REFSTATE.href, sref with T0, D0), chosen by a three-character code.
#include <string>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

// SETREF's ixflag, also held in LIBFLAGS.refoption and refoptionlast.
inline constexpr int kReferenceNone = 0;     // none asked for (refoption), none made yet (refoptionlast)
inline constexpr int kReferencePure = 1;     // each component's own reference state
inline constexpr int kReferenceMixture = 2;  // one reference state at composition x0

// hrfc: "DEF" (each fluid file's own code), "NBP", "ASH", "IIR", "OTH", "OT0",
// "NA", any other file code, blank (the last successful code) or "???" (herr
// returns component 1's file code). h0 [J/mol], s0 [J/(mol K)], t0 [K], p0
// [kPa]: the state of "OTH" and "OT0".
void SETREF(const std::string& hrfc, int ixflag, const platform::OneBased<double, kMaxComponents>& x0,
            double h0, double s0, double t0, double p0, int& ierr, std::string& herr);

// After a set-up at composition z: the user's reference state (the switch
// LIBFLAGS.refoption and the REFSTATE user values) applied again, its error
// kept in (ierr, herr) as a warning.
void reference_state_as_warning(const platform::OneBased<double, kMaxComponents>& z, int& ierr, std::string& herr);

}  // namespace valmeko
