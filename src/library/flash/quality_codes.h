#pragma once
// Bulk properties of a flash result and the quality codes of single-phase states.
#include "library/flash/quality_code_values.h"
#include "library/properties/evaluation.h"  // kUnsetValue
#include "library/services/arithmetic.h"

namespace valmeko {

// Markers of a two-phase bulk state: Cv is undefined (kUnsetValue), Cp and w are infinite.
inline constexpr double kTwoPhaseInfinite = -9999980.0;

// What the quality-code rule gives for a density that compares neither way
// with the reference density (NaN): QCODE leaves the quality as it came; the
// pressure flashes' own form of the rule knows only the two answers and gives
// the vapour side.
enum class UnorderedDensity { kKeepQuality, kSuperheated };

// The quality-code rule. A quality q of magnitude 100 or more is replaced by
// the code of the side of the reference point (Tc, Pc, Dc) on which (T, P, D)
// lies: 999 at or above both Tc and Pc, -998 at or above Pc only, 998 at or
// above Tc only, and below both -998 for D >= Dc and 998 for D < Dc. A smaller
// q (a fraction, or a value just outside 0..1) is returned as it is.
double quality_code(double q, double T, double P, double D, double Tc, double Pc, double Dc,
                    UnorderedDensity unordered);

// The quality of a state found single-phase, from the lever rule between the
// saturated phases: above 0 by less than liquid_tolerance it is the saturated
// liquid (0), within 1e-6 below 1 the saturated vapour (1); any other value
// strictly between 0 and 1 is no fraction of a single phase and becomes
// kNoQuality. Every other q is returned as it is.
double cleaned_single_phase_quality(double q, double liquid_tolerance);

// TWOPHP's iflag: what it returns besides e, h, s, Cv, Cp and w (any value not
// named: nothing).
inline constexpr int kBulkPlain = 0;
inline constexpr int kBulkPressure = 1;   // the bulk pressure P
inline constexpr int kBulkDensity = 2;    // the bulk density D (and not P)
inline constexpr int kBulkMassBasis = 3;  // a two-phase state on a mass basis, and P

// Bulk state of a flash result at T [K]. With 0 < q < 1 and an ierr that does
// not stop the call (StopsTheCall) the two phases (Dl, x) and (Dv, y) give the
// molar averages of e, h, s, with Cv, Cp and w marked undefined, and what
// iflag asks for; kBulkMassBasis gives the mass quality in qout, the mass
// density [kg/m3] in D, specific e, h, s [J/g] and P. Otherwise the
// single-phase set at (T, D, z) is returned (P only for kBulkPressure); an
// ierr that stops the call sets q = 999, and a quality outside 0..1 sets
// x = y = z and Dl = Dv = D.
void TWOPHP(int iflag, int ierr, double& q, double T, double& P, double& D, double& Dl, double& Dv,
            const CompVec& z, CompVec& x, CompVec& y, double& qout, double& e, double& h, double& s, double& Cv,
            double& Cp, double& w);

// Replaces a quality of magnitude 100 or more by the code of the side of the
// critical point (Tc, Pc, Dc) on which (T, P, D) lies; a real quality is kept.
void QCODE(double T, double P, double D, double Tc, double Pc, double Dc, double& q);

// The lever rule on specific volumes: the vapour fraction of density D
// [mol/dm3] between the phases of densities Dl and Dv.
double LeverRuleQuality(double D, double Dl, double Dv);

// Quality of a single-phase state at density D by the lever rule on specific
// volumes between Dl and Dv (a missing one taken as Dc, the two put in order),
// then QCODE of it.
void single_phase_quality(double T, double P, double D, double Tc, double Pc, double Dc, double& Dl, double& Dv,
                          double& q);

}  // namespace valmeko
