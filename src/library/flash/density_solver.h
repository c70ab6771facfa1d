#pragma once
// Density from temperature and pressure.
#include <optional>
#include <string>

#include "library/eos/residual_dispatch.h"
#include "library/setup/compositions.h"

namespace valmeko {

// The residual orders of each pass of TPRHO's iteration: a caller that
// evaluates a state before handing it to TPRHO as its start asks these, so
// that the term caches then hold what the first pass forms.
inline constexpr DerivativeOrders kDensityOrders{{{0, 1}, {0, 2}, {0, 3}}};

// The root of the isotherm a density solve looks for, with the phase code
// TPRHO takes for it. Above Tc the pseudo-saturation line 0.99 Pc (1 + 7
// (T/Tc - 1)) decides between the liquid-like and the vapour-like root for
// every kind but the two branches.
enum class Root {
  kLiquid,        // 1: the liquid-like root
  kVapour,        // 2: the vapour-like root, but the liquid-like one at 1.01 Pc and above
  kLiquidBranch,  // -1: the liquid-like root, which below Tc must lie at or above Dc
  kVapourBranch,  // -2: the vapour-like root from the ideal-gas density, which below Tc must lie at or below Dc
  kStartSide,     // 0: the root on the side of Dc where the start value lies (below Tc and 1.01 Pc it needs one)
};

// The kind of root a TPRHO phase code asks for: codes of 3 and above are
// solved as the vapour-like root, other codes below 1 as kStartSide.
Root RootOfCode(int kph);

// The root of the other kind: kLiquid for kVapour, kVapour for kLiquid (and
// for the kinds without another, as TPRHO's phase code 3 - kph gives it).
Root OtherRoot(Root root);

// The density (mol/dm3) found and the error number: 0, a warning of the
// two-phase check (below 0), or a failure number, after which D holds the last
// iterate moved to Dc (lifted to it for a liquid-like root, lowered to it for a
// vapour-like one), or the start value (0 without one) when no pass ran.
struct DensityResult {
  double D = 0.0;
  int ierr = 0;
};

// Density at temperature T (K) and pressure P (kPa) of the root asked for,
// iterated from start when one is given and positive. Failures:
// kDensityPhaseIllegal without a start value where kStartSide needs one,
// kLiquidDensityNotConverged and kVapourDensityNotConverged when the
// liquid-like or the vapour-like root is not found or is rejected (names of
// services/message_numbers.h). At a pressure of 1e-100 kPa or less (1e-8 kPa
// for any root but kLiquid) nothing is evaluated: D is the ideal-gas density,
// 0 for kLiquid at 1e-100 kPa or less, and ierr 0. herr is formed by the
// message service, left alone on those near-zero returns inside another
// routine.
DensityResult DensityAtTP(double T, double P, const CompVec& x, Root root, std::optional<double> start,
                          std::string& herr);

// As DensityAtTP, on a density and error number the caller holds, which keep
// what TPRHO keeps: a failure before the first pass leaves D as it was, and a
// near-zero pressure inside another routine leaves ierr as well as herr.
enum class DensityStart { kNone, kFromD };  // whether D holds a start value
void DensityInto(double T, double P, const CompVec& x, Root root, DensityStart start, double& D, int& ierr,
                 std::string& herr);

// kFromD when given: for callers that keep a flag beside the density they hold.
inline DensityStart StartFromD(bool given) { return given ? DensityStart::kFromD : DensityStart::kNone; }

// The start flag kguess of TPRHO (and of ABFL1, whose start values are T and
// D): whether the values held on entry start the iteration.
inline constexpr int kNoStartValues = 0;
inline constexpr int kStartValuesGiven = 1;

// Density D at temperature T and pressure P; kph 1 liquid, 2 vapour, -1 and
// -2 the same strictly on their branch, 0 by the side of the start value
// (see Root); kguess kStartValuesGiven when D holds a start value (any other
// value but kNoStartValues lets D choose only the side of Dc for kph 0). As DensityAtTP, except that a
// failure before the first pass leaves D as it was, and a near-zero pressure
// inside another routine leaves ierr as well as herr.
void TPRHO(double T, double P, const CompVec& x, int kph, int kguess, double& D, int& ierr, std::string& herr);

}  // namespace valmeko
