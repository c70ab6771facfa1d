// The look-up table builder: every node from the property library, then the
// whole table written in the layout the reader reads.
#include "props/access/table_builder.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/transport/transport_entry.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fortran_format.h"
#include "props/access/library_wrappers.h"
#include "props/access/lookup_table_file.h"
#include "props/access/table_lookup.h"

namespace condenser {

namespace {

constexpr double kPresetTransport = 100000.0;
constexpr double kLowestNodeTemperature = 100.0;  // K
// Single-precision constants of the critical-row search.
constexpr double kCriticalStep = 0.0010000000474974513;    // 0.001 K: the search keeps this far from Tc
constexpr double kUpperFactor = 1.350000023841858;         // 1.35: upper end of the search above Tc, times Tc
constexpr double kEnthalpyTolerance = 0.05000000074505806;  // 0.05 J/mol
constexpr int kMaxCriticalSteps = 40;
constexpr double kOutOfRange = 1e7;

struct Node {
  double q = 0, h = 0, T = 0, vl = 0, vv = 0, v = 0, cv = 0, cp = 0, w = 0;
  double eta_l = kPresetTransport, tcx_l = kPresetTransport, eta_v = kPresetTransport, tcx_v = kPresetTransport;
  CompVec x{}, y{};
};

void store(int j, int i, double P, const Node& n) {
  TableGrid& g = TABLEGRID;
  // A value the library could not give (not a number, or beyond 1e7) is written as kFailedCell.
  auto cell = [](double value) { return std::isfinite(value) && std::abs(value) <= kOutOfRange ? value : kFailedCell; };
  g.PTAB[i] = P;
  g.QTAB[j][i] = cell(n.q);
  g.HTAB[j][i] = cell(n.h);
  g.TTAB[j][i] = cell(n.T);
  g.VLTAB[j][i] = cell(n.vl);
  g.VVTAB[j][i] = cell(n.vv);
  g.VTAB[j][i] = cell(n.v);
  g.CVTAB[j][i] = cell(n.cv);
  g.CPTAB[j][i] = cell(n.cp);
  g.WTAB[j][i] = cell(n.w);
  g.ETALTAB[j][i] = cell(n.eta_l);
  g.TCXLTAB[j][i] = cell(n.tcx_l);
  g.ETAVTAB[j][i] = cell(n.eta_v);
  g.TCXVTAB[j][i] = cell(n.tcx_v);
  for (int k = 1; k <= kTablePhaseComponents; ++k) {
    g.XTAB[j][i][k] = cell(n.x[k]);
    g.YTAB[j][i][k] = cell(n.y[k]);
  }
}

// cv, cp and w at (T, v) of composition z.
void caloric(Node& n, double v, const CompVec& z) {
  double h = 0.0;
  HTVW(kFullProperties, n.T, v, z, h, n.cv, n.cp, n.w);
}

void liquid_transport(Node& n, double P, double v, const CompVec& c) {
  TRNIN(HOSTNC.ICOMP, n.T, P, v, c, n.eta_l, n.tcx_l, kLiquidPhase);
}

void vapour_transport(Node& n, double P, double v, const CompVec& c) {
  TRNIN(HOSTNC.ICOMP, n.T, P, v, c, n.eta_v, n.tcx_v, kVapourPhase);
}

// The bubble and dew points at one pressure, with their enthalpies.
struct SaturationEnds {
  CompVec x_dew{}, y_dew{}, x_bub{}, y_bub{};
  double t_dew = 0, vl_dew = 0, vv_dew = 0, t_bub = 0, vl_bub = 0, vv_bub = 0;
  double hl = 0, hv = 0;
};

SaturationEnds saturation_ends(double P, const CompVec& z) {
  SaturationEnds e;
  e.y_dew = z;
  e.x_bub = z;
  int ierr = 0;
  SATPW(P, e.x_dew, e.y_dew, e.t_dew, e.vl_dew, e.vv_dew, false, ierr);
  e.hv = enthalpy_tv(e.t_dew, e.vv_dew, z);
  SATPW(P, e.x_bub, e.y_bub, e.t_bub, e.vl_bub, e.vv_bub, true, ierr);
  e.hl = enthalpy_tv(e.t_bub, e.vl_bub, z);
  return e;
}

// Grid node of enthalpy h below the critical pressure: a subcooled liquid, a
// two-phase state or a superheated vapour, each with its quality measured
// from the bubble and dew enthalpies.
Node grid_node(double P, double h, const SaturationEnds& ends, const CompVec& z) {
  const double hl = ends.hl, hv = ends.hv;
  Node n;
  n.h = h;
  double hl_flash = 0, hv_flash = 0;
  PHFLW(n.h, P, z, n.T, n.q, n.x, n.y, n.vl, n.vv, hl_flash, hv_flash);
  if (n.T < kLowestNodeTemperature || TABLEHDR.IERRPH == -valmeko::kTemperatureOutOfRange || std::isnan(n.T)) {
    n.q = kFailedCell;
  } else if (n.h < hl) {
    n.q = (n.h - hl) / (hv - hl);
    n.x = z;
    n.v = n.vl;
    caloric(n, n.v, z);
    liquid_transport(n, P, n.vl, z);
    vapour_transport(n, P, n.vv, n.y);
  } else if (n.h < hv) {
    n.v = n.vl + n.q * (n.vv - n.vl);
    n.cv = n.cp = n.w = 0.0;
    liquid_transport(n, P, n.vl, n.x);
    vapour_transport(n, P, n.vv, n.y);
  } else {
    n.q = (n.h - hv) / (hv - hl) + 1.0;
    n.y = z;
    n.v = n.vv;
    caloric(n, n.v, z);
    vapour_transport(n, P, n.v, z);
    liquid_transport(n, P, n.vl, n.x);
  }
  return n;
}

Node bubble_node(double P, const SaturationEnds& e, const CompVec& z) {
  Node bubble;
  bubble.h = e.hl;
  bubble.q = 0.0;
  bubble.T = e.t_bub;
  bubble.vl = bubble.v = e.vl_bub;
  bubble.vv = e.vv_bub;
  bubble.x = z;
  bubble.y = e.y_bub;
  caloric(bubble, e.vl_bub, z);
  liquid_transport(bubble, P, e.vl_bub, z);
  vapour_transport(bubble, P, e.vv_bub, e.y_bub);
  return bubble;
}

Node dew_node(double P, const SaturationEnds& e, const CompVec& z) {
  Node dew;
  dew.h = e.hv;
  dew.q = 1.0;
  dew.T = e.t_dew;
  dew.vl = e.vl_dew;
  dew.vv = dew.v = e.vv_dew;
  dew.x = e.x_dew;
  dew.y = z;
  caloric(dew, e.vv_dew, z);
  vapour_transport(dew, P, e.vv_dew, z);
  liquid_transport(dew, P, e.vl_dew, e.x_dew);
  return dew;
}

// Row below the critical pressure: grid nodes, then the bubble and dew nodes.
void subcritical_row(int i, double P) {
  const TableHdr& hdr = TABLEHDR;
  const CompVec& z = REFCOMP.XMOLE;
  const SaturationEnds ends = saturation_ends(P, z);
  for (int j = 1; j <= hdr.NH; ++j) store(j, i, P, grid_node(P, hdr.HMIN + (j - 1) * hdr.DHTAB, ends, z));
  store(hdr.NH + 1, i, P, bubble_node(P, ends, z));
  store(hdr.NH + 2, i, P, dew_node(P, ends, z));
}

// Node of the critical row: the temperature whose flash enthalpy is h, by bisection.
Node critical_node(double P, double h, double Tc, double vc) {
  const CompVec& z = REFCOMP.XMOLE;
  Node n;
  double D = 1.0 / vc, Dl = 0, Dv = 0, e = 0, s = 0, h_t = 0, w = 0;
  int ierr = 0;
  std::string herr;
  auto flash = [&](double T) { valmeko::TPFLSH(T, P, z, D, Dl, Dv, n.x, n.y, n.q, e, h_t, s, n.cv, n.cp, w, ierr, herr); };
  flash(Tc);
  const bool below = h_t > h;
  double lo = below ? 200.0 : Tc + kCriticalStep;
  double hi = below ? Tc - kCriticalStep : kUpperFactor * Tc;
  double T = 0.5 * (lo + hi), h_previous = h_t;
  int step = 0;
  for (; step < kMaxCriticalSteps; ++step) {
    T = 0.5 * (lo + hi);
    flash(T);
    for (int nudge = 0;
         ierr >= valmeko::kFirstDensityError && std::abs(h_t - h_previous) < 1.0 && nudge < kMaxCriticalSteps;
         ++nudge) {
      T += below ? -kCriticalStep : kCriticalStep;
      flash(T);
    }
    h_previous = h_t;
    if (std::abs(h_t - h) <= kEnthalpyTolerance) break;
    (h_t > h ? hi : lo) = T;
  }
  n.h = h_t;
  n.T = T;
  n.vl = n.vv = n.v = 1.0 / D;
  n.w = 0.0;
  n.y = z;
  double eta = 0.0, tcx = 0.0, d = 0.0;
  TRNW(P / 100.0, T, d, z, eta, tcx, valmeko::kPhaseNotGiven);
  n.eta_l = n.eta_v = eta * 1e-6;
  n.tcx_l = n.tcx_v = tcx * 0.001;
  const bool failed = ierr >= valmeko::kFirstDensityError || ierr == -valmeko::kTemperatureOutOfRange;
  n.q = (failed || step >= kMaxCriticalSteps) ? kFailedCell : 1.0;
  return n;
}

// Row at or above the critical pressure: the grid continues over all columns.
void supercritical_row(int i, double P, double Pc, double Tc, double vc) {
  const TableHdr& hdr = TABLEHDR;
  const CompVec& z = REFCOMP.XMOLE;
  for (int j = 1; j <= hdr.NH + 2; ++j) {
    const double h = hdr.HMIN + (j - 1) * hdr.DHTAB;
    if (P - Pc < 1e-6) {
      store(j, i, P, critical_node(P, h, Tc, vc));
      continue;
    }
    Node n;
    n.h = h;
    double hl = 0, hv = 0;
    PHFLW(h, P, z, n.T, n.q, n.x, n.y, n.vl, n.vv, hl, hv);
    if (n.T < kLowestNodeTemperature || hdr.IERRPH == -valmeko::kTemperatureOutOfRange || std::isnan(n.T)) {
      n.q = kFailedCell;
    } else {
      n.q = 1.0;
      n.y = z;
      n.v = n.vv;
      caloric(n, n.vv, z);
      vapour_transport(n, P, n.v, z);
      liquid_transport(n, P, n.vl, n.x);
    }
    store(j, i, P, n);
  }
}

}  // namespace

void refuse_components_beyond_the_table() {
  if (HOSTNC.NC > kMaxTableComponents)
    platform::stop(platform::kExitError, " The refrigerant has " + std::to_string(HOSTNC.NC) +
                                             " components; a look-up table carries at most " +
                                             std::to_string(kMaxTableComponents) + ".");
}

void LUTBLD() {
  refuse_components_beyond_the_table();
  TableHdr& hdr = TABLEHDR;
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
  CRITW(REFCOMP.XMOLE, Tc, Pc, vc);
  const bool spans_critical = hdr.PLOW < Pc && Pc < hdr.PHIGH;
  // The grid as it will be written, with the critical-pressure row: a grid the
  // reader would refuse (enthalpy limits the library could not give, say) is
  // not built.
  TableHdr planned = hdr;
  if (spans_critical) ++planned.NP;
  if (const std::string why = table_grid_problem(planned); !why.empty())
    platform::stop(platform::kExitError, " The table configuration cannot be built: " + why + ".");
  hdr.NP = planned.NP;
  ShapeTableNodes(hdr.NP);
  platform::write_line(" Executing...");
  TableGrid& g = TABLEGRID;
  for (int c = 1; c <= hdr.NP; ++c) {
    int m = c - 1;
    if (c > 1 && Pc > hdr.PLOW && g.PTAB[c - 1] >= Pc) m = c - 2;
    double P = hdr.ILOGP == 0 ? hdr.PLOW + m * hdr.DPTAB : hdr.PLOW * std::exp(m * hdr.DPTAB);
    if (c > 1 && Pc > g.PTAB[c - 1]) P = std::min(Pc, P);
    platform::write_line(" " + std::string("  Pressure level: ") + platform::format_1pe(P, 13, 5) + "  kPa");
    if (Pc > P)
      subcritical_row(c, P);
    else
      supercritical_row(c, P, Pc, Tc, vc);
  }
  std::filesystem::create_directories("table");
  if (!write_lookup_table(kBuiltTableFile))
    platform::stop(platform::kExitError, " The table could not be written to " + std::string(kBuiltTableFile) + ".");
}

}  // namespace condenser
