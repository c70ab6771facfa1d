#pragma once
// First estimates of mixture bubble and dew points and of a two-phase split
// from Wilson-type vapour pressures of the components (critical constants and
// acentric factors); no equation-of-state evaluation.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// KVALEST's kinds: what it estimates from the components' Wilson vapour
// pressures Ps_i (K_i = Ps_i / P), into f or into xy.
inline constexpr int kKvalBubblePressure = 1;           // sum z_i Ps_i at T (f)
inline constexpr int kKvalDewPressure = 2;              // 1 / sum z_i / Ps_i at T (f)
inline constexpr int kKvalBubbleResidual = 3;           // 1 - sum z_i K_i at T and P (f)
inline constexpr int kKvalSplitResidual = 4;            // 1 - sum z_i / (1 - vf + vf K_i) (f)
inline constexpr int kKvalIncipientVapour = 5;          // z_i K_i, the vapour of the liquid z (xy)
inline constexpr int kKvalSplitLiquid = 6;              // the liquid of the split at vf (xy)
inline constexpr int kKvalVapourPressures = -1;         // Ps_i (xy)
inline constexpr int kKvalPressureSlopes = -2;          // d ln Ps_i / dT (xy)
inline constexpr int kKvalSaturationTemperatures = -3;  // the T at which Ps_i = P (xy)

// Wilson estimate of the kind above at T, P and vapour fraction vf. T <= 0,
// or P <= 0 for kinds kKvalBubbleResidual to kKvalSplitLiquid and
// kKvalSaturationTemperatures, leaves f and xy unchanged. ierr is always 0.
void KVALEST(int kind, double T, double P, double vf, const CompVec& z, double& f, CompVec& xy, int& ierr,
             std::string& herr);

// kind kBubbleAtT or kDewAtT: P at T; kBubbleAtP or kDewAtP: T at P
// (phase_codes.h). Returns P or T and the incipient phase (y for a bubble
// point, x for a dew point); the other phase is z.
// ierr kFailedWithoutMessage when the estimate is not usable.
void SATKEST(int kind, double& T, double& P, const CompVec& z, CompVec& x, CompVec& y, int& ierr,
             std::string& herr);

// Two-phase split x, y of z at T and P; 321 outside the estimated envelope
// (x = y = z), 999 when the split did not converge.
void SAT0EST(double T, double P, const CompVec& z, CompVec& x, CompVec& y, int& ierr, std::string& herr);

}  // namespace valmeko
