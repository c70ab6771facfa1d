#pragma once
// The flash for any pair of given properties, named by a two-letter input code.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Complete state from the values a, b of the letters of code (T, P, D, E, H,
// S, Q in any order; "HT" is "TH" with the values exchanged). The option flag
// kflag = 100 H + 10 K + U: H <= 2 the quality basis of a given or returned
// quality (2 mass, else molar), H > 2 the root flag H - 2 (4: higher-density
// root); K 1 single-phase liquid, 2 single-phase vapour, 3 two-phase only,
// else the phase is decided; U 1 or 2 mass basis: densities in kg/m3,
// energies in J/kg, entropies and heat capacities in J/(kg K), qualities and
// phase compositions by mass. Codes "HQ", "EQ", "SQ": the second value picks
// the saturation root (q is not set). "TQ", "PQ" with q = -99 or -98: the
// melting-line liquid or the sublimation-line vapour. ABFLSH registers no
// error of its own but kInvalidInput (a letter outside "TPDEHSQ", "EH", or a
// code it does not dispatch); the rest is the error of the routine it hands
// the code to (names of services/message_numbers.h):
// - the phase decided (K not 1, 2, 3): TPFLSH, TDFLSH, PDFLSH, TBFLSH,
//   PBFLSH, DBFLSH, HSFLSH, AQFLSH (TQ, PQ), SATD or ABFL2 (DQ), SATH, SATE,
//   SATS (HQ, EQ, SQ), with their argument checks and final limit check;
// - K 1 or 2, one phase: the density solver's (TP), DBFL1's (DP and the
//   caloric pairs with D), ABFL1's (the others; TD has none);
// - K 3, two phases only: TPFL2's, TDFL2's or ABFL2's;
// - the melting and sublimation lines: MELTT's, SUBLMX's, MELTP's or
//   SUBLP's error, or the density solver's when it is the worse.
// K 1 to 3 and the lines check no argument and make no final limit check.
void ABFLSH(const std::string& code, double a, double b, const CompVec& z, int kflag, double& T, double& P,
            double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s,
            double& Cv, double& Cp, double& w, int& ierr, std::string& herr);

}  // namespace valmeko
