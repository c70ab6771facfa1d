#pragma once
// A blend's two-phase state at given temperature and enthalpy, entropy or
// internal energy, finished by iterating its bulk density. At fixed T the
// pressure spans the bubble-dew gap, which for a near-azeotrope is some 1e-8
// of P: the vapour fraction, and with it the bulk density, follows the
// pressure so steeply that an iteration on P resolves them only to some 1e-7
// near the bubble line. Next to the bubble line of any blend the bulk density
// moves with the vapour fraction some Dl/Dv times more than h or s do. The
// bulk density fixes the vapour fraction by the lever rule at every split
// instead.
#include "library/setup/compositions.h"

namespace valmeko {

// The split at T [K] (P, Dl, Dv, x, y, q, a two-phase state of z) whose value
// of the property icode (kLetterEnthalpy, kLetterEntropy, kLetterEnergy)
// should be b. Where it misses b, or leaves the bulk density off, by more
// than 1e-9, the bulk density is iterated through splits at T and density
// (TDFL2) until the value meets b; the closest such split replaces the state
// when it is closer than the one given. True when the state was replaced.
bool CaloricSplitByDensity(int icode, double T, double b, const CompVec& z, double& P, double& Dl, double& Dv,
                           CompVec& x, CompVec& y, double& q);

}  // namespace valmeko
