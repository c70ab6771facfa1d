#pragma once
// The coil solver: one air-cooled condenser coil section at one operating
// point, tube by tube, over at most 20 passes that rebalance the refrigerant
// among the circuits and mix the air between the rows.
//
// Units: K, kPa, kJ/kg, kg/s, kW.
#include "coil/coil_blocks.h"
#include "sim_services/case_failure.h"

namespace condenser {

enum class CoilStatus { kConverged, kNotConverged, kFailed };

// How a coil solution ended.
struct CoilOutcome {
  CoilStatus status = CoilStatus::kConverged;
  double heat_change = 0.0;  // kNotConverged: change of the heat (kW) between the last two passes
  CaseFailure failure;       // kFailed: what the user is to be told
};

// Solves coil slot ICOIL for refrigerant flow RMASS entering at (PIN, HIN) and
// air at TAIN, PAIR with relative humidity RHAIR (0..1). Returns the outlet
// state and fills TUBET, TUBEP, TUBEH, TUBEX, TUBEAIR, TUBEQ and COILRES.
// Without convergence in 20 passes the outcome is kNotConverged, COILRES.ISTAT
// is -1 and QMISS the change of the heat between the last two passes. A
// negative refrigerant pressure anywhere on the path fails the solution, and
// so does a tube state, flow or heat (or the outlet state) that is not a finite
// number, a circuit table the flow balance cannot walk, or a saturation
// look-up more than 10 kPa above the critical pressure: the outcome is kFailed
// with what the user is to be told, and the outputs and blocks hold what was
// computed until then. The solver never ends the process nor waits for the
// user.
CoilOutcome HXCOIL(int ICOIL, double RMASS, double HIN, double PIN, double TAIN, double PAIR, double RHAIR,
                   double& TOUT, double& POUT, double& HOUT, double& XOUT);

// Building blocks of the solver.

// Air mass-flow correction for air pressure PAIR (kPa) and temperature TAIN (K).
double air_flow_correction(double PAIR, double TAIN);

// Mass quality by the lever rule on the first component's mass fraction:
// overall w, liquid wl, vapour wv. Equal phase fractions (a single-phase or
// supercritical state) fall back to the molar quality q. Never below 0.
double lever_rule_quality(double w, double wl, double wv, double q);

// Air temperature leaving row r of slot ICOIL: the exit temperatures of the
// row's tubes weighted by their air-flow shares AIRFR, divided by the row's sum
// of shares (behind row 1 the staggered split makes that sum exceed 1). A row
// without air flow gives 0.
double row_exit_air_temperature(int ICOIL, int r);

}  // namespace condenser
