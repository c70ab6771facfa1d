#pragma once
// The residual Helmholtz dispatch: reduced residual Helmholtz derivatives of
// the current composition by the model of each component, the reducing
// parameters and the pressure. Results are tau^itau delta^idel times the
// derivative of alpha_r of orders itau in tau and idel in delta; -9.99e99 when
// no model applies.
#include "library/services/arithmetic.h"

namespace valmeko {

inline constexpr double kNoModelValue = -9.99e99;

double PHIRX(int itau, int idel, double tau, double delta, const CompVec& x);
// Reducing temperature (K) and density (mol/dm3) of x; sets GASCONST.rxgas.
void REDTD(const CompVec& x, double& Tred, double& Dred);
// Pressure (kPa) at T (K) and D (mol/dm3); P is not written for T <= 0 or D < 0.
void PRESTD(double T, double D, const CompVec& x, double& P);

}  // namespace valmeko
