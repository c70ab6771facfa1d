#pragma once
// Flow-pattern model of condensation inside a horizontal tube: the map of mass
// flux against quality (annular, intermittent, mist, stratified-wavy,
// stratified, bubbly) and the pattern-dependent heat-transfer coefficient.
//
// Tube inner diameter and molar mass come from HTCPRM. Densities arrive as
// molar densities (mol/L), viscosities in µPa s, conductivities in W/(m K),
// molar heat capacities J/(mol K), molar enthalpies J/mol, surface tension
// N/m, heat flux kW/m2, mass flux kg/(m2 s). Regime codes are two characters:
// "AN", "IT", "MI", "SW", "ST", "BB".
#include <string>

#include "props/access/host_blocks.h"

namespace condenser {

// Name of the model's debug file, created in the working folder by the first
// coefficient evaluation of a run and kept open to its end.
inline constexpr const char* kFlowPatternDebugFile = "htc_hj_debug.txt";

// A new run: the debug file of the run before is closed, so that the next
// coefficient evaluation opens it in the working folder of this run.
void close_flow_pattern_debug_file();

// Stratified angle THETA (rad) of void fraction EPS.
void STRANG(double EPS, double& THETA);

// Heat-transfer coefficient H (kW/(m2 K)) at quality X, mass flux G and heat
// flux QFLUX, with the regime and the four boundary mass fluxes of the map.
// Arguments 2-4, 14, 16, 23 and 24 are not read. Tubes are horizontal.
void HTCHJ(double X, double unused_p, const CompVec& unused_x, const CompVec& unused_y, double G, double QFLUX,
           double HL, double HV, double RHOL, double RHOV, double VISL, double VISV, double TCXL, double unused_tcxv,
           double CPL, double unused_cpv, double SIGMA, std::string& REGIME, double& Gwavy, double& Gmist,
           double& Gstrat, double& Gbub, double unused_a, double unused_b, double& H);

// Flow-pattern map at quality X and mass flux G for tube inclination BETA
// (rad): the state's geometry (HLD, PID, ALD, AVD), regime, boundary mass
// fluxes, the intermittent-annular quality XIA and the turning-point
// qualities of the mist (XMMIN) and wavy (XWMIN) boundaries.
// Arguments 3-5, 13 and 14 are not read.
void FLOMAP(double X, double G, double unused_q, double unused_hl, double unused_hv, double RHOL, double RHOV,
            double VISL, double VISV, double SIGMA, double BETA, double& HLD, double unused_a, double unused_b,
            double& PID, double& ALD, double& AVD, std::string& REGIME, double& Gwavy, double& Gmist, double& Gstrat,
            double& Gbub, double& XIA, double& XMMIN, double& XWMIN);

// Turning point XMMIN of the mist boundary above XIA and its value GMMIN.
// VISL, VISV and BETA are not read.
void FLOBND(double XIA, double G, double RHOL, double RHOV, double VISL, double VISV, double BETA, double SIGMA,
            double& XMMIN, double& GMMIN);

// Single boundary curves at quality X.
void GBUBC(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gbub);
void GSTRC(double X, double G, double RHOL, double RHOV, double SIGMA, double VISL, double BETA, double& Gstrat);
void GMISTC(double X, double G, double RHOL, double RHOV, double SIGMA, double& XI, double& WEFR, double XMMIN,
            double GMMIN, double& Gmist);
void GWAVC(double X, double G, double unused, double HL, double HV, double RHOL, double RHOV, double SIGMA, double BETA,
           double& WEFR, double& QCRIT, double XWMIN, double GWMIN, double& Gwavy);
// Turning point of the wavy boundary above XIA; XWMIN = 1 and GWMIN unchanged
// when there is none. Arguments 3-5 are not read.
void GWAVC2(double XIA, double G, double unused_a, double unused_b, double unused_c, double RHOL, double RHOV,
            double SIGMA, double BETA, double& XWMIN, double& GWMIN);
void STGEOC(double X, double G, double RHOL, double RHOV, double SIGMA, double& HLD, double& PID, double& ALD,
            double& AVD);

}  // namespace condenser
