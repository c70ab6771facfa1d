#pragma once
// The codes the saturation routines and the phase-aware property routines
// take as ints: the phase code kph (SATT, SATP, SATD, SATGUESS, TPRHO, the
// single-phase flashes, RELPROP, CHECKSTATE), which point of a mixture SATTP
// and SATKEST find, and what SATGUESS is given and how it estimates. SatKind
// (saturation.h) and the density solver's Root are the same phase codes as
// types.

namespace valmeko {

inline constexpr int kPhaseNotGiven = 0;     // the routine finds the phase (TPRHO: from its start value)
inline constexpr int kPhaseLiquid = 1;       // liquid side: bubble point, liquid root
inline constexpr int kPhaseVapour = 2;       // vapour side: dew point, vapour root
inline constexpr int kPhaseMelting = 3;      // melting line
inline constexpr int kPhaseSublimation = 4;  // sublimation line
// The liquid side without the final check of the state (SATT, SATGUESS);
// for SATD, the lower-temperature liquid root of ordinary or heavy water.
inline constexpr int kPhaseLiquidUnchecked = -1;
inline constexpr int kPhaseVapourUnchecked = -2;
inline constexpr int kPhaseMeltingUnchecked = -3;
// TPRHO: the liquid-like or vapour-like root, which below Tc must lie on its side of Dc.
inline constexpr int kPhaseLiquidBranch = -1;
inline constexpr int kPhaseVapourBranch = -2;

// Which point of a mixture SATTP finds (its iFlash, sign ignored) and SATKEST
// estimates (its kind; 1 to 4 only). A kind at T is the phase code of the
// incipient side (kPhaseLiquid: the bubble point); a kind at P is the kind at
// T plus kKindAtPOffset.
inline constexpr int kSplitAtTP = 0;  // SATTP: the two-phase split at given T and P
inline constexpr int kBubbleAtT = 1;  // bubble point at given T (SATKEST: its pressure)
inline constexpr int kDewAtT = 2;     // dew point at given T
inline constexpr int kBubbleAtP = 3;  // bubble point at given P (SATKEST: its temperature)
inline constexpr int kDewAtP = 4;     // dew point at given P
inline constexpr int kKindAtPOffset = kBubbleAtP - kBubbleAtT;
inline constexpr bool IsBubbleKind(int kind) { return kind == kBubbleAtT || kind == kBubbleAtP; }
inline constexpr bool IsDewKind(int kind) { return kind == kDewAtT || kind == kDewAtP; }
inline constexpr bool IsKindAtT(int kind) { return kind == kBubbleAtT || kind == kDewAtT; }
inline constexpr bool IsKindAtP(int kind) { return kind == kBubbleAtP || kind == kDewAtP; }

// SATGUESS's ityp: the variable it is given.
inline constexpr int kGuessGivenNone = 0;  // none: no estimate from the envelope
inline constexpr int kGuessGivenT = 1;
inline constexpr int kGuessGivenP = 2;
inline constexpr int kGuessGivenD = 3;
inline constexpr int kGuessGivenH = 4;
inline constexpr int kGuessGivenS = 5;
inline constexpr int kGuessGivenE = 6;  // passed in h
// A negative ityp asks a blend's envelope for the point where that variable
// is stationary: the enthalpy maximum.
inline constexpr int kGuessEnthalpyExtreme = -kGuessGivenH;
inline constexpr bool IsStationaryGuess(int ityp) { return ityp < kGuessGivenNone; }
// The envelope's estimate (EnvelopeGuess) also takes kGuessFirstDerivative
// or kGuessSecondDerivative plus the ityp of a variable (kGuessGivenT to
// kGuessGivenH): that variable's first or second derivative along the
// envelope at the density given.
inline constexpr int kGuessFirstDerivative = 10;
inline constexpr int kGuessSecondDerivative = 20;

// SATGUESS's iopt: the method of the estimate.
inline constexpr int kGuessUsual = 0;
inline constexpr int kGuessRackett = 11;         // Rackett liquid density
inline constexpr int kGuessCorrelations = 12;    // generalised correlations
inline constexpr int kGuessFromDensity = 13;     // T from a saturated density

}  // namespace valmeko
