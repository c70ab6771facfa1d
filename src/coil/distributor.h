#pragma once
// A refrigerant distributor at the coil inlet: a nozzle feeding one
// distributor tube per circuit. PDROP prices its pressure drop, DISTRD sizes
// the distributor tube for a 50 kPa drop. Nothing in the program calls them.
//
// Units: m, kPa, kg/s, kJ/kg; molar masses g/mol.
#include "platform/one_based.h"
#include "props/access/host_blocks.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// DISTRB: the distributor.
struct Distrb {
  double DLEN = 0.0;  // distributor-tube length, m; nothing in the program sets it
  // DDIS[1] distributor-tube inner diameter (m); DDIS[i + 1] the distributor
  // pressure drop in front of tube i (kPa).
  platform::OneBased<double, kMaxTubes + 1> DDIS{};
};
extern thread_local constinit Distrb DISTRB;

// Total pressure drop of the distributor for refrigerant flow W (kg/s) at
// specific enthalpy H, composition Z and mixture molar mass WMX, entering at P,
// stored in DISTRB.DDIS[IDX]. IMODE 0 lets the inlet pressure P be raised (up
// to PMAX) until the outlet stays above PMIN. A distributor too restrictive
// even at PMAX, or a drop that does not settle, throws CaseFailure with the
// message for the user.
void PDROP(int IMODE, int IDX, const CompVec& WM, double H, const CompVec& Z, double PMAX, double& P, double PMIN,
           double WMX, double W);

// Sizes the distributor tube of slot ICOIL (DDIS[1]) so that one circuit's
// share of W loses 50 kPa from the inlet pressure P + 50; DDIS[2] receives the
// drop at the final diameter. The seventh argument is not read. A drop that
// does not settle throws CaseFailure as PDROP does. A
// distributor-tube length DLEN that is not positive leaves DISTRB unchanged
// with a diagnostic line.
void DISTRD(int ICOIL, const CompVec& WM, double H, const CompVec& Z, double WMX, double P, double unused, double W);

// Friction and acceleration drop (kPa) along a distributor tube of length L
// and diameter D at mass flux G between qualities x_in and x_out with vapour
// specific volumes vv_in, vv_out (m3/kg). All-liquid flow (mean quality 0)
// loses nothing by this measure.
double distributor_tube_drop(double G, double L, double D, double x_in, double x_out, double vv_in, double vv_out);

// Entrance loss (kPa) of flow W through area A at mass quality w with phase
// specific volumes vl, vv (m3/kg).
double distributor_entrance_loss(double W, double A, double w, double vl, double vv);

// Next distributor-tube diameter: after the first trial d (F/100)^0.2, later a
// secant step on d^-5 towards a 50 kPa drop from (d_prev, F_prev); limited to
// 0.001 .. 0.05 m.
double next_distributor_diameter(int iteration, double d, double F, double d_prev, double F_prev);

}  // namespace condenser
