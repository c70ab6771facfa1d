#pragma once
// A blend's split at T next to its critical point, settled at the bulk
// density D. There the phases hardly differ and a small miss of the pressure
// moves the split's vapour fraction by much: the flashes' iterations on the
// pressure meet D with splits whose fugacities miss by up to some 1e-7.
#include "library/flash/quality_newton_split.h"
#include "library/setup/compositions.h"

namespace valmeko {

// s a split at T (s.T) of bulk density D with 0 < q < 1: where its vapour is
// nearly as dense as its liquid and its phases miss their own equations
// (balance of z, phase pressures, fugacities) by more than 1e-9, it is
// replaced by the split at T whose bulk density is D, solved by Newton steps
// on the split at a fraction and secant steps on the fraction. False (s
// then undefined) where that fails or is not sound: the answer is refused.
// True with s untouched where the split is not checked or meets its
// equations. The error record is left as it was.
bool SplitSettledAtDensity(double D, const CompVec& z, NewtonSplit& s);

}  // namespace valmeko
