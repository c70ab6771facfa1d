#pragma once
// Flow-pattern map and regime-weighted heat-transfer coefficient of refrigerant
// boiling inside a horizontal tube: the boiling counterpart of the condensation
// model of flow_pattern.h, with the drift-flux void fraction and a wavy
// boundary that depends on the heat flux. Units and conventions as there
// (molar densities in mol/L, viscosities in µPa s, conductivities in W/(m K),
// molar heat capacities J/(mol K), molar enthalpies J/mol, SIGMA in N/m,
// QFLUX in kW/m2, G in kg/(m2 s)); DI, WM and the critical pressure PC come
// from HTCPRM.
#include <string>

#include "props/access/host_blocks.h"

namespace condenser {

// Coefficient H (kW/(m2 K)) at quality X and pressure P (kPa), with the regime,
// the four boundary mass fluxes, the quality XMAX where the wavy and mist
// boundaries meet and the mist turning point XMMIN. Arguments 3 and 4 are not
// read. The tube is horizontal. In mist flow the wall is dry and H is the
// vapour coefficient.
void FBHTC(double X, double P, const CompVec& unused_x, const CompVec& unused_y, double G, double QFLUX, double HL,
           double HV, double RHOL, double RHOV, double VISL, double VISV, double TCXL, double TCXV, double CPL,
           double CPV, double SIGMA, std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub,
           double& XMAX, double& XMMIN, double& H);

// Map at quality X and mass flux G for tube inclination BETA (rad). For X <= 0
// or X >= 1 REGIME keeps its content. Arguments 13 and 14 are not written.
void FBMAP(double X, double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double VISL, double VISV,
           double SIGMA, double BETA, double& HLD, double unused_a, double unused_b, double& PID, double& ALD,
           double& AVD, std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat, double& Gbub, double& XIA,
           double& XMAX, double& XMMIN);

// Turning point XMMIN of the mist boundary above XIA and its value GMMIN. VISV is not read.
void GMISTMIN(double XIA, double G, double RHOL, double RHOV, double VISL, double VISV, double BETA, double SIGMA,
              double& XMMIN, double& GMMIN);

// Quality XMAX where the wavy boundary meets the mist boundary (held at GMMIN
// from XMMIN on). After 200 secant steps without convergence the console
// shows "xq_max not converge within 200 attempts." and the last estimate is returned.
void XQMAX(double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double unused_a, double unused_b,
           double SIGMA, double BETA, double XMMIN, double GMMIN, double& XMAX);

// Wavy boundary at heat flux QFLUX, with the critical heat flux QCRIT (kW/m2)
// and its exponents F1, F2.
void GWAVY(double X, double G, double QFLUX, double HL, double HV, double RHOL, double RHOV, double SIGMA, double BETA,
           double& WEFR, double& QCRIT, double& F1, double& F2, double& Gwavy);
void GSTRAT(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gstrat);
void GBUBBL(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gbub);
void GMIST(double X, double G, double RHOL, double RHOV, double SIGMA, double& XI, double& WEFR, double XMMIN,
           double GMMIN, double& Gmist);
void STRGEOM(double X, double G, double RHOL, double RHOV, double SIGMA, double& HLD, double& PID, double& ALD,
             double& AVD);

}  // namespace condenser
