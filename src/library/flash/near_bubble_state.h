#pragma once
// A mixture's two-phase state just inside its bubble line at given pressure.
#include "library/flash/quality_secant.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Vapour fraction, by the lever rule on the values of the bubble and dew
// points at P, within which a pressure flash takes a blend's state from the
// bubble point. The temperature-pressure flash splits states from 1e-10 (in
// P) inside the bubble line, at vapour fractions from some 4e-10 (R407C at
// 220 K) to 4e-8 (R410A); the single-phase flash there finds a superheated
// liquid, which the tangent-plane test splits from some 3e-9. The general
// two-phase iteration leaves the fraction there some 1e-9 uncertain, and the
// quality flash below 1e-9 answers the bubble point's phases: the bulk
// density next to the bubble line follows the fraction some Dl/Dv (hundreds
// to thousands) times.
inline constexpr double kNearBubble = 1e-5;
// K: a blend's least glide at P for which its states next to the bubble line
// are taken from the TP flash's splits. R410A glides some 0.1 K, R507A and
// R513A at most some 1e-2 K: a near-azeotrope's splits at given T scatter in
// q next to the bubble point.
inline constexpr double kLeastGlide = 0.05;

// The bubble point at P [kPa]: its temperature and the value of its liquid
// of the property named by letter ('H', 'S' or 'E').
struct BubbleValue {
  double T = 0.0, value = 0.0;
};

// The state at P whose property named by letter is b, where b lies above the
// bubble point's value: the temperature-pressure flash's split at the
// temperature that a secant from the bubble point finds, holding b to 1e-12
// (or 1e-9 at the last pass); the bubble point itself (q 0, from the quality
// flash) when it holds b to 1e-12, or to 1e-9 where the TP flash finds the
// secant's temperature still single phase (within its bubble point's
// resolution). slope: a first estimate of db/dT on the isobar inside the
// line. False otherwise.
bool NearBubbleTwoPhase(double P, char letter, double b, const CompVec& z, const BubbleValue& bubble, double slope,
                        QualityState& state);

}  // namespace valmeko
