#pragma once
// Refrigerant pressure drop of the return bend after a tube.
//
// Units: G kg/(m2 s), lengths m, drops kPa, molar volumes L/mol, molar masses
// g/mol, viscosity Pa s, specific enthalpy kJ/kg.
#include "props/access/host_blocks.h"
#include "sim_services/coil_geometry.h"

namespace condenser {

using TubeConnections = PerTube<int>;  // the CONN table of COILGEO

// Drop DP of the bend after tube I of coil slot ICOIL at the tube's outlet
// pressure P and specific enthalpy H; PT is the tube pitch (the bend's centre
// diameter), CONN the tube connections and NTUBE the tube count of the slot.
void DPBEND(int ICOIL, int I, double G, double DI, double PT, int ISUR, const TubeConnections& CONN, int NTUBE,
            double P, double H, double& DP);

// Bend drop at mass quality X: single phase as straight tube over one tube
// pitch, two phase as straight tube over the arc times a bend multiplier.
// VIS1 and VIS2 return the liquid and vapour viscosities used. IFLAG is the
// surface kind handed to the straight-tube forms. Z and VM are not read.
void RBENDP(double X, double G, const CompVec& WM, const CompVec& Z, const CompVec& XL, const CompVec& YV, double WMX,
            double P, double T, double VM, double VL, double VV, double& VIS1, double& VIS2, double DI, double PT,
            int IFLAG, double& DP);

// The two-phase branch of RBENDP on its own, for any X. The 15th argument is
// not read.
void RBENDT(double G, const CompVec& WM, const CompVec& Z, const CompVec& XL, const CompVec& YV, double WMX, double P,
            double T, double X, double VM, double VL, double VV, double DI, double PT, double unused, double& DP);

// Single-phase bend loss with a curvature term. The 7th argument is not read.
void RBENDS(double G, double D, double PT, double VIS, double V, double WMX, double unused, double& DP);

// Surface flag of the bend after tube I: for surface kind 2, 2 on the last bend
// of a circuit and alternating back along it, else 1. A chain that leaves the
// tube range or does not end within NTUBE steps gives 1.
int bend_surface_flag(int ICOIL, int I, int ISUR, const TubeConnections& CONN, int NTUBE);

// Two-phase bend multiplier at mass quality X from the vapour viscosity mu_v
// and the phase molar volumes VL, VV.
double bend_multiplier(double G, double X, double DI, double mu_v, double VL, double VV, double PT);

}  // namespace condenser
