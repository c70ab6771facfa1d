#pragma once
// Working state of one PROPBYCODE call: the standard property set at the
// state and the results of the routines that serve several codes, each run
// at most once per call.
#include <optional>
#include <string>

#include "library/properties/derivative_sets.h"
#include "library/setup/compositions.h"

namespace valmeko {

struct StandardSet {
  double P = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0, hjt = 0.0;
};

struct SharedResult {
  bool done = false;  // the routine has run in this call
  int ierr = 0;       // its error, reported by the first code that needs it
  std::string herr;
};

struct PropertyState {
  double T = 0.0, D = 0.0, Dg = 0.0;  // temperature, density, guarded density (1e-12 at zero density)
  CompVec z{};
  StandardSet std_set;
  double R = 0.0, M = 0.0;
  int icomp = 0;

  // Routines shared by several codes and their results.
  SharedResult prpdrv_run, pvtdrv_run, jtprop_run, thcoef_run, virall_run, relprop_run, idgprp_run, resprp_run,
      redtd_run, crit_run, crit_estimate_run, modlimit_run, trnprp_run, cv2pk_run, dptsatk_run, heat_run,
      cstar_run, phiderv_run;
  DerivedCoefficients prpdrv{};
  PvtDerivatives pvtdrv{};
  CaloricDerivatives jtprop{}, thcoef{};
  platform::OneBased<double, 12> virial{};
  platform::OneBased<double, 6> excess{};
  platform::OneBased<double, 9> ideal{};     // P0, e0, h0, s0, cv0, cp0, w0, A0, G0
  platform::OneBased<double, 8> residual{};  // Pr, er, hr, sr, cvr, cpr, Ar, Gr
  double tred = 0.0, dred = 0.0, tau = 0.0, delta = 0.0;
  double tc = 0.0, pc = 0.0, dc = 0.0, tc_est = 0.0, pc_est = 0.0, dc_est = 0.0;
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  double eta = 0.0, tcx = 0.0;
  double cv2p = 0.0, csat = 0.0, dpdt_sat = 0.0;
  double hg = 0.0, hn = 0.0;
  int heat_scratch_ierr = 0;
  std::string heat_scratch_herr;
  double cs = 0.0;
  CompVec dadn{}, dnadn{};
};

// The state at T, D and z: the standard property set (when with_set), the
// gas constant and molar mass of the composition and its pure component.
void StartPropertyState(PropertyState& st, double T, double D, const CompVec& z, bool with_set);

// Evaluates code (1..469 except the component constants 421..440) for
// component k into v with the code's own error ierr_i; herr receives the
// message. Shared routines run at their first code only.
void EvaluatePropertyCode(PropertyState& st, int code, int k, double& v, int& ierr_i, std::string& herr);

}  // namespace valmeko
