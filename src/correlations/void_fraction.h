#pragma once
// Void fraction of horizontal two-phase flow. Molar densities RHOL, RHOV
// (mol/L) are turned into kg/m3 with the molar mass WM of HTCPRM; SIGMA in N/m,
// G in kg/(m2 s).

namespace condenser {

// Drift-flux void fraction EPS at vapour quality X (0 for X <= 0, 1 for X >= 1).
void VOIDRA(double X, double G, double RHOL, double RHOV, double SIGMA, double& EPS);

// Logarithmic mean of the homogeneous and the drift-flux void fraction.
void VOIDLM(double X, double G, double RHOL, double RHOV, double SIGMA, double& EPS);

}  // namespace condenser
