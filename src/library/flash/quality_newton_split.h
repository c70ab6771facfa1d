#pragma once
// A blend's split of given vapour fraction at given T or P by Newton steps on
// the split itself: the K-value solver with ln K, the other variable and the
// two phase densities as unknowns (equal fugacities of each component, equal
// phase pressures, the balance of z at the fraction), continued in the
// fraction from a saturated end at the given value. It serves the states the
// quality flash's own searches leave: next to the critical point, where the
// two-phase iteration does not converge and the TP flash's fraction, taken
// from phases that close, swings across q between neighbouring T or P; and
// between a blend's critical temperature and the envelope's highest one,
// where an isotherm has two dew points and no bubble point and its two-phase
// states lie between them.
#include "library/setup/compositions.h"

namespace valmeko {

// A split at T and P of vapour fraction q: the phases' densities and
// compositions.
struct NewtonSplit {
  double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
};

// Newton's iteration from s to the split of fraction vf at s's T (given_t)
// or P: true with s the split (P that of its liquid at given T), false with s
// untouched where it fails or its phases do not differ. The root words the
// solver sets are put back (they only label the phases here).
bool NewtonSplitAtFraction(const CompVec& z, double vf, bool given_t, NewtonSplit& s);

// The phases' pressures relative to P, and their fugacities, agree to 1e-9;
// the balance of z at the molar fraction closes to kAnswerBalance.
bool NewtonSplitMeetsEquations(const CompVec& z, const NewtonSplit& s);

// A split that meets its equations and of which neither phase is unstable by
// the tangent-plane test.
bool SoundNewtonSplit(const CompVec& z, const NewtonSplit& s);

// The split at given T (iFlag kQualityGivenT, P sought) or P (kQualityGivenP,
// T sought) of quality q (basis kq), continued from the bubble point at the
// given value (q up to 0.5, or where the dew point is not found) or from the
// dew point. Where both ends are found the split lies between them. Where
// only one is (its line crossed twice at the given value), of the two splits
// of the same T (or P) and q the answer is the one on the side where the
// fraction rises as P falls (as T rises): at given T in the band above the
// critical temperature the split next to the lower dew point, of the lower
// pressure; at given P above the dew line's top the split next to the lower
// bubble point. The answer is checked: its phases close the balance of z at q
// to 1e-9, lie at one pressure and have equal fugacities to 1e-9, differ, and
// neither is unstable by the tangent-plane test (next to the critical point
// the test mostly ends undecided, which passes). True with T or P, Dl, Dv, x,
// y of the split; false leaves the outputs untouched.
bool NewtonQualitySplit(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& Dl, double& Dv,
                        CompVec& x, CompVec& y);

}  // namespace valmeko
