/*
 * Tabulates the flow-pattern coefficient against quality. For each row the saturated state is
 * computed first, the phase properties are taken at its temperature and densities, and HTCHJ turns
 * them into H. The composition comes from HTCPRM, which must be filled before the call.
 */
#include "correlations/flow_pattern_profile.h"

#include <fstream>
#include <string>

#include "correlations/flow_pattern.h"
#include "correlations/htc_parameters.h"
#include "correlations/saturated_state.h"
#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/library_flashes.h"
#include "props/access/library_properties.h"
#include "sim_services/diagnostics.h"

namespace condenser {

namespace {

constexpr const char* kProfileHeader =
    " xq Ackers(1959) Traviss(1973) Chen(1987) Cavallini(1974) Shah(1979) Tandon(1995) Soliman(1968) "
    "Dobson/Chato(1998) Hajal/Thome/Cavallini(2003) Modified_Hajal(2004)";
constexpr int kProfileRows = 99;
constexpr double kQualityStep = 0.01;

// Flow-pattern coefficient at (P, X); false with a diagnostic line when the
// library fails on the state or its properties.
bool profile_coefficient(double P, double X, double G, double QFLUX, double& H) {
  const CompVec& z = HTCPRM.Z;
  double T = 0.0, D = 0.0, DL = 0.0, DV = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  CompVec xl{}, y{};
  int ierr = 0;
  std::string herr;
  // Only a positive ierr counts as failure. Each later step runs only if none has failed before,
  // so herr still belongs to the first failure when it is reported.
  SATPRX(P, X, z, kQualityMass, T, D, DL, DV, xl, y, e, h, s, cv, cp, w, ierr, herr);
  double eta_l = 0.0, eta_v = 0.0, tcx_l = 0.0, tcx_v = 0.0, sigma = 0.0;
  // Both phases take the overall composition z here; only the surface tension gets the liquid
  // composition xl.
  if (ierr <= 0) TRNPRP(T, DL, z, eta_l, tcx_l, ierr, herr);
  if (ierr <= 0) TRNPRP(T, DV, z, eta_v, tcx_v, ierr, herr);
  // STNSAT works on a copy, so the later calls see DL as SATPRX gave it.
  double dl = DL;
  if (ierr <= 0) STNSAT(T, dl, xl, sigma, ierr, herr);
  if (ierr > 0) {
    diagnostic_line("HTPROF: quality " + platform::format_f(X, 5, 2) + " left out: " + herr);
    return false;
  }
  double cp_l = 0.0, cp_v = 0.0, hl = 0.0, hv = 0.0;
  // cv is scratch here; only the cp values go on to HTCHJ.
  CPCVTD(T, DL, z, cv, cp_l);
  CPCVTD(T, DV, z, cv, cp_v);
  HOFTD(T, DL, z, hl);
  HOFTD(T, DV, z, hv);
  std::string regime;
  double g_wavy = 0.0, g_mist = 0.0, g_strat = 0.0, g_bub = 0.0;
  HTCHJ(X, P, xl, y, G, QFLUX, hl, hv, DL, DV, eta_l, eta_v, tcx_l, tcx_v, cp_l, cp_v, sigma, regime, g_wavy, g_mist,
        g_strat, g_bub, 0.0, 0.0, H);
  return true;
}

}  // namespace

void HTPROF(double P, double G, double QFLUX) {
  std::ofstream out(kFlowPatternProfileFile);
  out << kProfileHeader << '\n';
  double x = 0.0;
  // The integer counter fixes the number of steps, so rounding in the summed x cannot add or drop
  // one. The last x is about 0.99, which keeps clear of the division by zero at quality 1.
  for (int row = 1; row <= kProfileRows; ++row) {
    x += kQualityStep;
    double H = 0.0;
    // A failed quality leaves no blank row, so the table can be shorter than kProfileRows.
    if (!profile_coefficient(P, x, G, QFLUX, H)) continue;
    const std::string record = platform::FormatLine().x(1).e(x, 12, 5).x(1).e(H, 12, 5).str();
    out << record << '\n';
    platform::write_line(record);
  }
}

}  // namespace condenser
