#pragma once
// A blend's split of given vapour fraction found through the TP flash, for
// states next to the critical point where the two-phase iteration at given T
// or P does not converge: there the fraction bends too sharply between the
// bubble and the dew point for its start (interpolated between the two tie
// lines) to reach the split, and the dew point itself may not be found.
#include "library/setup/compositions.h"

namespace valmeko {

// How the search below ended.
enum class SplitSearch {
  kFound,    // the split of fraction q
  kNoSplit,  // the TP flash's fraction steps across q: it places no split there
  kFailed,   // a saturation point or a TP flash failed
};

// The split at given T (iFlag kQualityGivenT, P sought) or P (kQualityGivenP,
// T sought) of quality q (basis kq): the other variable is bracketed between
// the bubble point (fraction 0) and the dew point (fraction 1) at the given
// one, or, where the dew point fails, a TP split beyond the bubble point of a
// larger fraction, and narrowed by regula falsi (Illinois) on the TP flash's
// vapour fraction until it gives q back to 1e-9: T or P, Dl, Dv, x, y are
// that split. Next to the critical point the TP flash finds one phase some
// way inside the bubble line and then splits at a finite fraction: where the
// bracket closes on such a jump (to 1e-13 of the value), jump_from and
// jump_to are the fractions on its two sides (0 or 1 for a single phase),
// unless a split on one side closes the balance of z at q to 1e-9 (the
// fraction of so close phases is uncertain by far more): that split is the
// answer. Where the dew point fails above the top of the dew line (given P),
// the bracket is found between the two bubble points of the isobar, on the
// side of the lower one; where no split there reaches q, kFailed. The outputs
// are untouched unless a split is found.
SplitSearch BracketedQualitySplit(double& T, double& P, double q, const CompVec& z, int iFlag, int kq, double& Dl,
                                  double& Dv, CompVec& x, CompVec& y, double& jump_from,
                                  double& jump_to);

// The split at given P [kPa] whose caloric property (letter 'H', 'S' or 'E')
// is b, where the dew point at P fails above the top of the dew line: the
// isobar's two-phase states lie between its two bubble points, and T is
// bracketed between the lower one (its value yb, below b) and the first split
// of a value above b, then narrowed as above until a split gives b back to
// 1e-10 of it: of two states of the same P and b, the one next to the lower
// bubble point. A split is the TP flash's or, where that fails or finds one
// phase, the two-phase flash's from the nearest split found (the lower bubble
// point first). Where the bracket closes without such a split, a split at
// one of its ends whose phases, at the fraction that gives b by the lever
// rule, close the balance of z to 1e-9 is the answer, with that fraction. T,
// D, Dl, Dv, x, y and the molar fraction q are that split; kNoSplit or
// kFailed (outputs untouched) where none is found.
SplitSearch BracketedCaloricSplit(char letter, double P, double b, double yb, const CompVec& z, double& T, double& D,
                                  double& Dl, double& Dv, CompVec& x, CompVec& y, double& q);

}  // namespace valmeko
