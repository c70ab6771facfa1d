#pragma once
// Per-component prefactors of a nucleate-boiling correlation (the heat-flux-
// free part of the Stephan-Abdelsalam form) for the nucleate-boiling routines.
#include "platform/one_based.h"
#include "props/access/library_setup.h"

namespace condenser {

// BOILPF: prefactor of each refrigerant component at 273.15 K, and the
// component with the lowest normal boiling temperature with its critical pressure.
struct BoilPf {
  platform::OneBased<double, kMaxComponents> PF{};
  double PFMIN = 0.0;  // critical pressure of component ICMIN, kPa
  int ICMIN = 0;       // component with the lowest normal boiling temperature
};
extern thread_local constinit BoilPf BOILPF;

// Fills BOILPF for the NC components of HOSTNC, storing each molar mass in
// REFCOMP.WM on the way; the library is left with no forced pure component.
// Nothing in the program calls it.
void NBPREF();

// Prefactor from the liquid conductivity k_l (kW/(m K)), the bubble size scale
// d_b (m), the phase densities (kg/m3) and the liquid Prandtl number.
double boiling_prefactor(double k_l, double d_b, double rho_l, double rho_v, double Pr_l);

// Bubble size scale (m) from the surface tension sigma (N/m) and the phase densities.
double bubble_size_scale(double sigma, double rho_l, double rho_v);

}  // namespace condenser
