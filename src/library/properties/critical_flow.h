#pragma once
// Choked flow of a gas or gas mixture through a nozzle, along the isentrope of
// the equation of state. The critical flow factor Cs = G sqrt(R T0 / M) / P0
// relates the throat mass flux G to the stagnation state (T0, P0).
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// From the stagnation state T [K], P [kPa] and the approach velocity v [m/s]:
// the critical flow factor Cs and the throat state Ts [K], Ds [mol/dm3],
// Ps [kPa], ws [m/s] where the flow velocity reaches the speed of sound.
// P <= 0 returns zeros with ierr unchanged. Error 151 when the isentrope
// reaches the two-phase region or the iteration fails (outputs as last found).
void CSTAR(double T, double P, double v, const CompVec& z, double& Cs, double& Ts, double& Ds, double& Ps,
           double& ws, int& ierr, std::string& herr);

// From the measured temperature Tm [K] = r T0 + (1 - r) T_static and static
// inlet pressure P [kPa, returned recomputed] upstream of a nozzle whose
// throat-to-inlet area ratio is beta^2: the throat mass flux G [kg/(m2 s)],
// Cs, the stagnation state T0 [K], P0 [kPa], the inlet Mach number Ma and
// velocity v [m/s], the throat Tt [K] and Pt [kPa]. r = 1 is not allowed
// (error 151); a failed iteration gives error 151 with G, Cs, Ma, v = 0.
void MASSFLUX(double Tm, double& P, const CompVec& z, double beta, double r, double& G, double& Cs, double& T0,
              double& P0, double& Ma, double& v, double& Tt, double& Pt, int& ierr, std::string& herr);

}  // namespace valmeko
