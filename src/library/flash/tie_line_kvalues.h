#pragma once
// K-values of a blend's components between its bubble and dew points, from the
// two points' tie lines alone. At low pressure K_i P is nearly a function of T
// only, and ln K_i falls about linearly in ln P at given T, or in 1/T at given
// P; between the two points, which fix K_i exactly at both ends
// (K_i = ybub_i / z_i at the bubble point, z_i / xdew_i at the dew point),
// ln K_i is taken linear in that variable. The Rachford-Rice sum of these
// K-values then ties a vapour fraction to each pressure (or temperature) of
// the glide: 0 at the bubble point, 1 at the dew point, and in between a
// curve that follows the blend's own where a linear interpolation of the
// pressure can miss by a tenth of the span (at low pressure).
#include "library/setup/compositions.h"

namespace valmeko {

struct TieLineKValues {
  CompVec ln_k_bubble{}, ln_k_dew{};  // ln K_i at the two ends (0 where z_i = 0)
  double u_bubble = 0.0, u_dew = 0.0;  // ln P or 1/T at the two ends
  bool temperature_given = true;       // true: the pressure varies (u = ln P); false: the temperature (u = 1/T)
};

// The K-values between a bubble point (incipient vapour ybub) and a dew point
// (incipient liquid xdew) at pressures pbub, pdew (temperature_given) or
// temperatures tbub, tdew. False when an end lacks a component of z or the
// two ends coincide.
bool MakeTieLineKValues(bool temperature_given, double bubble, double dew, const CompVec& z, const CompVec& ybub,
                        const CompVec& xdew, TieLineKValues& k);

// The pressure (or temperature) at which the K-values split z at vapour
// fraction q (0 < q < 1): between the two ends. False when no root is found.
bool TieLineIterate(const TieLineKValues& k, const CompVec& z, double q, double& value);

// The vapour fraction at which the K-values at a pressure (or temperature)
// split z. False when those K-values leave z single-phase.
bool TieLineQuality(const TieLineKValues& k, const CompVec& z, double value, double& q);

// The liquid x and vapour y of the split of z at vapour fraction q by the
// K-values at value.
void TieLinePhases(const TieLineKValues& k, const CompVec& z, double value, double q, CompVec& x, CompVec& y);

}  // namespace valmeko
