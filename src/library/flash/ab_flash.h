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
// melting-line liquid or the sublimation-line vapour. Error kInvalidInput for a
// code it does not dispatch.
void ABFLSH(const std::string& code, double a, double b, const CompVec& z, int kflag, double& T, double& P,
            double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s,
            double& Cv, double& Cp, double& w, int& ierr, std::string& herr);

}  // namespace valmeko
