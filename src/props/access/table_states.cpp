// States at given pressure and enthalpy, pressure and quality, and pressure and
// mass quality from the look-up table, or from the library.
#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/transport/transport_entry.h"
#include "platform/console.h"
#include "props/access/inverse_states.h"
#include "props/access/library_memo.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"
#include "sim_services/iteration.h"

namespace condenser {

namespace {

// Single-precision quality thresholds of the near-saturation corrections.
constexpr double kNearDew = 0.949999988079071;
constexpr double kNearBubble = 0.05000000074505806;
constexpr int kMaxMassQualitySteps = 15;
// Molar qualities just inside the saturated liquid and vapour ends, where the
// enthalpy search by mass quality takes its bounds.
constexpr double kLiquidEndQuality = 1e-6;
constexpr double kVapourEndQuality = 0.999999;

// Grid columns l < u around H in both rows, widened past empty nodes; false
// when the widening leaves the grid.
bool enthalpy_columns(const RowPair& rows, double H, int& l, int& u, int& n) {
  const TableHdr& h = TABLEHDR;
  const TableGrid& grid = TABLEGRID;
  l = static_cast<int>(std::trunc((H - h.HMIN) / h.DHTAB)) + 1;
  u = l + 1;
  n = 1;
  if (l < 1 || u > h.NH) return false;
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i : {rows.f, rows.f + 1}) {
      if (empty_node(grid, l, i)) {
        if (--l < 1) return false;
        ++n;
        changed = true;
      }
      if (empty_node(grid, u, i)) {
        if (++u > h.NH) return false;
        ++n;
        changed = true;
      }
    }
  }
  return true;
}

bool within_grid_enthalpies(int f, double H) {
  const TableNodes& t = TABLEGRID.HTAB;
  const int nh = TABLEHDR.NH;
  return t[1][f] <= H && H <= t[nh][f] && t[1][f + 1] <= H && H <= t[nh][f + 1];
}

void close_sixth(CompVec& c) {
  double sum = 0.0;
  for (int k = 1; k <= 5; ++k) sum += c[k];
  c[6] = 1.0 - sum;
}

// Saturation enthalpies HL, HV of the row pair.
void saturation_enthalpies(const RowPair& rows, double& HL, double& HV) {
  const TableNodes& h = TABLEGRID.HTAB;
  const int f = rows.f;
  HL = lerp(h[TABLEHDR.ISATL][f], h[TABLEHDR.ISATL][f + 1], rows.g);
  HV = lerp(h[TABLEHDR.ISATV][f], h[TABLEHDR.ISATV][f + 1], rows.g);
}

void hp_library(double P, double H, const CompVec& Z, double pch, double& T, double& Q, CompVec& X, CompVec& Y,
                double& VL, double& VV, double& HL, double& HV) {
  if (P >= pch) {
    double D = 0, Dl = 0, Dv = 0, e = 0, s = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    std::string herr;
    memo::PHFLSH(P, H, Z, T, D, Dl, Dv, X, Y, Q, e, s, cv, cp, w, ierr, herr);
    note_library_error("HPINTB", ierr, herr);
    VL = VV = 1.0 / D;
    HL = HV = H;
    Q = 1.0;
    return;
  }
  PHFLW(H, P, Z, T, Q, X, Y, VL, VV, HL, HV);
  Q = std::min(Q, 1.0);
}

// Where the bubble or dew line crosses H between rows f and f + 1, the state
// is two-phase in one row and single-phase in the other, and temperature and
// volumes bend at the crossing. The crossing lies at the fraction g of the way
// from row f, where the saturation node's enthalpy, linear in P, equals H;
// column 0 when no line (or both) crosses.
struct SaturationCrossing {
  int c = 0;
  double g = 0.0;
};

SaturationCrossing saturation_crossing(const RowPair& rows, double H) {
  const TableGrid& grid = TABLEGRID;
  const TableNodes& h = grid.HTAB;
  const int f = rows.f;
  SaturationCrossing found;
  int crossings = 0;
  for (int c : {TABLEHDR.ISATL, TABLEHDR.ISATV}) {
    if (!saturation_node(grid, c, f, rows.pch) || !saturation_node(grid, c, f + 1, rows.pch)) continue;
    const double a = h[c][f], b = h[c][f + 1];
    if ((a < H && H < b) || (b < H && H < a)) {
      found = {c, (H - a) / (b - a)};
      ++crossings;
    }
  }
  return crossings == 1 ? found : SaturationCrossing{};
}

// Value at the pressure fraction g from the row values lo (row f) and hi (row
// f + 1): linear in P, or, across a saturation crossing, linear from the row on
// the state's side to the saturated value sat at the crossing.
double across_rows(double lo, double hi, double g, const SaturationCrossing& x, double sat) {
  if (x.c == 0) return lerp(lo, hi, g);
  if (g >= x.g) return lerp(sat, hi, (g - x.g) / (1.0 - x.g));
  return lerp(lo, sat, g / x.g);
}

// A quality bracket of row i: the last column pair (j-1, j) whose qualities
// enclose Q, with subcooled and superheated nodes replaced by the saturation
// nodes and empty nodes skipped.
bool quality_bracket(int i, double Q, ColumnBracket& b) {
  const TableNodes& q = TABLEGRID.QTAB;
  const int nh = TABLEHDR.NH;
  const int ncol = nh + 2;
  bool found = false;
  for (int j = 2; j <= nh; ++j) {
    int lo = j - 1, up = j;
    if (q[lo][i] < 0.0) lo = TABLEHDR.ISATL;
    if (q[up][i] > 1.0 && q[up][i] < 100.0) up = TABLEHDR.ISATV;
    while (up < ncol && empty_node(up, i)) ++up;
    while (lo > 1 && empty_node(lo, i)) --lo;
    if (empty_node(up, i) || empty_node(lo, i)) continue;
    if (q[lo][i] < Q && Q < q[up][i]) {
      b = {lo, up, (Q - q[lo][i]) / (q[up][i] - q[lo][i])};
      found = true;
    }
  }
  return found;
}

// State where the table does not hold P and H: as one phase by the enthalpy
// flash where the rows are admitted above the critical pressure pch, else the
// library's.
void hp_off_table(double P, double H, const CompVec& Z, bool admitted, double pch, double& T, double& Q, CompVec& X,
                  CompVec& Y, double& VL, double& VV, double& HL, double& HV) {
  if (admitted && P >= pch) {
    double D = 0.0;
    int ierr = 0;
    std::string herr;
    valmeko::PHFL1(P, H, Z, valmeko::kPhaseVapour, T, D, ierr, herr);
    note_library_error("HPINTB", ierr, herr);
    for (int k = 1; k <= kMaxTableComponents; ++k) X[k] = Y[k] = Z[k];
    VL = VV = 1.0 / D;
    HL = HV = H;
    Q = 1.0;
    return;
  }
  hp_library(P, H, Z, pch, T, Q, X, Y, VL, VV, HL, HV);
}

// Bilinear over the nodes (l, f), (u, f), (l, f+1), (u, f+1) of the columns
// bracket b: linear in h within each row, then linear in P. A row whose
// bracket encloses its bubble or dew node interpolates up to that node instead
// of across the bend, and a saturation line crossing H between the rows bends
// the line in P there. The sixth fractions are left to the caller.
void bilinear_state(const RowPair& rows, double H, const ColumnBracket& b, double& T, double& VL, double& VV,
                    CompVec& X, CompVec& Y) {
  const TableGrid& t = TABLEGRID;
  const int f = rows.f;
  ColumnBracket lower = b, upper = b;
  narrow_to_saturation(f, H, t.HTAB, rows.pch, lower);
  narrow_to_saturation(f + 1, H, t.HTAB, rows.pch, upper);
  const SaturationCrossing crossing = saturation_crossing(rows, H);
  const int c = crossing.c;
  auto node = [&](const TableNodes& a) {
    const double sat = c != 0 ? lerp(a[c][f], a[c][f + 1], crossing.g) : 0.0;
    return across_rows(at(a, lower, f), at(a, upper, f + 1), rows.g, crossing, sat);
  };
  T = node(t.TTAB);
  VL = node(t.VLTAB);
  VV = node(t.VVTAB);
  for (int k = 1; k <= 5; ++k) {
    auto fraction = [&](const TableNodeFractions& a) {
      const double sat = c != 0 ? lerp(a[c][f][k], a[c][f + 1][k], crossing.g) : 0.0;
      return across_rows(lerp(a[lower.lo][f][k], a[lower.up][f][k], lower.g),
                         lerp(a[upper.lo][f + 1][k], a[upper.up][f + 1][k], upper.g), rows.g, crossing, sat);
    };
    X[k] = fraction(t.XTAB);
    Y[k] = fraction(t.YTAB);
  }
}

// Close to the dew or bubble point, the interpolated temperature is held on
// the right side of the saturation temperature of the interpolated phase.
void keep_saturation_side(double P, const CompVec& Z, double Q, CompVec& X, CompVec& Y, double& T, double& VL,
                          double& VV) {
  int ierr = 0;
  if (Q > kNearDew && Q < 1.0) {
    CompVec z = Z;
    double t_dew = 0.0;
    BBLPTB(P, X, z, t_dew, VL, VV, false, ierr);
    T = std::min(T, t_dew);
  }
  if (Q > 0.0 && Q < kNearBubble) {
    CompVec z = Z;
    double t_bubble = 0.0, vl = 0.0, vv = 0.0;
    BBLPTB(P, z, Y, t_bubble, vl, vv, true, ierr);
    T = std::max(T, t_bubble);
  }
}

}  // namespace

void HPINTB(double P, double H, const CompVec& Z, double& T, double& Q, CompVec& X, CompVec& Y, double& VL, double& VV,
            double& HL, double& HV) {
  RowPair rows;
  int l = 0, u = 0, n = 0;
  const bool admitted = locate_rows(P, Z, rows);
  if (!admitted || !within_grid_enthalpies(rows.f, H) || !enthalpy_columns(rows, H, l, u, n)) {
    hp_off_table(P, H, Z, admitted, rows.pch, T, Q, X, Y, VL, VV, HL, HV);
    return;
  }
  const double gh = (H - TABLEGRID.HTAB[l][rows.f]) / (n * TABLEHDR.DHTAB);
  if (P < rows.pch) {
    saturation_enthalpies(rows, HL, HV);
    Q = std::clamp((H - HL) / (HV - HL), 0.0, 1.0);
  } else {
    Q = 1.0;
  }
  bilinear_state(rows, H, ColumnBracket{l, u, gh}, T, VL, VV, X, Y);
  close_sixth(X);
  close_sixth(Y);
  keep_saturation_side(P, Z, Q, X, Y, T, VL, VV);
}

void PXQTB(double P, double Q, const CompVec& Z, double& H, double& T, CompVec& X, CompVec& Y, double& V, double& VL,
           double& VV, double& HL, double& HV) {
  RowPair rows;
  ColumnBracket lower, upper;
  const TableGrid& t = TABLEGRID;
  const int nh = TABLEHDR.NH;
  const bool from_table = locate_rows(P, Z, rows) && t.QTAB[1][rows.f] <= Q && Q <= t.QTAB[nh][rows.f] &&
                          t.QTAB[1][rows.f + 1] <= Q && Q <= t.QTAB[nh][rows.f + 1] &&
                          quality_bracket(rows.f, Q, lower) && quality_bracket(rows.f + 1, Q, upper);
  if (!from_table) {
    PXQIN(P, Q, Z, H, T, X, Y, V, VL, VV, HL, HV);
    return;
  }
  const int f = rows.f;
  auto value = [&](const TableNodes& a) { return lerp(at(a, lower, f), at(a, upper, f + 1), rows.g); };
  H = value(t.HTAB);
  T = value(t.TTAB);
  VL = value(t.VLTAB);
  VV = value(t.VVTAB);
  for (int k = 1; k <= 5; ++k) {
    auto fraction = [&](const TableNodeFractions& a) {
      const double low = lerp(a[lower.lo][f][k], a[lower.up][f][k], lower.g);
      const double high = lerp(a[upper.lo][f + 1][k], a[upper.up][f + 1][k], upper.g);
      return lerp(low, high, rows.g);
    };
    X[k] = fraction(t.XTAB);
    Y[k] = fraction(t.YTAB);
  }
  close_sixth(X);
  close_sixth(Y);
  V = (1.0 - Q) * VL + Q * VV;
  saturation_enthalpies(rows, HL, HV);
}

namespace {

// Ends a mass-quality search that cannot go on; false when it may continue.
bool search_stopped(const char* routine, bool konv, bool pinched) {
  if (konv && !pinched) return false;
  const std::string name(routine);
  if (!konv) platform::write_line(" " + name + " did not converge, KONV=.FALSE.");
  if (pinched) platform::write_line(" " + name + " did not converge, LPINCH=.TRUE.");
  platform::write_line(" Leaving " + name + " now");
  return true;
}

double mass_quality_residual(double W, double q, const CompVec& X, const CompVec& Y) {
  double ml = 0.0, mv = 0.0;
  DOTPRD(X, REFCOMP.WM, ml);
  DOTPRD(Y, REFCOMP.WM, mv);
  return W - q * mv / ((1.0 - q) * ml + q * mv);
}

}  // namespace

void PXQWTB(double P, double W, const CompVec& Z, double, double& H, double& T, CompVec& X, CompVec& Y, double& V,
            double& VL, double& VV, double& HL, double& HV) {
  double q = W;
  for (int iter = 1;; ++iter) {
    PXQTB(P, q, Z, H, T, X, Y, V, VL, VV, HL, HV);
    if (Z[1] > 0.9999 || q > 0.9999 || q < 1e-4) return;
    const double r = mass_quality_residual(W, q, X, Y);
    if (std::abs(r) < 1e-6) return;
    double q_next = q;
    bool konv = true, pinched = false;
    ITER2A(iter, r, 1e-5, 0.99999, q, r, 1e-5, q_next, konv, pinched);
    if (search_stopped("PXQWTB", konv, pinched)) return;
    q = q_next;
    if (iter + 1 > kMaxMassQualitySteps) {
      platform::write_line(" ROUTINE PXQWTB DID NOT CONVERGE");
      return;
    }
  }
}

void PXQWTT(double P, double W, const CompVec& Z, double& H, double& T, CompVec& X, CompVec& Y, double& V, double& VL,
            double& VV, double& HL, double& HV) {
  // The search's bounds, below h1 and above h2: 0.99 and 1.01 in single precision.
  constexpr double kLowerFactor = 0.9900000095367432;
  constexpr double kUpperFactor = 1.0099999904632568;
  double h1 = 0.0, h2 = 0.0, hl = 0.0, hv = 0.0;
  PXQTB(P, kLiquidEndQuality, Z, h1, T, X, Y, V, VL, VV, HL, HV);
  PXQTB(P, kVapourEndQuality, Z, h2, T, X, Y, V, VL, VV, hl, hv);
  H = HL + (HV - HL) * std::clamp(W, kLiquidEndQuality, kVapourEndQuality);
  for (int iter = 1; iter <= kMaxMassQualitySteps; ++iter) {
    double q = 0.0;
    HPINTB(P, H, Z, T, q, X, Y, VL, VV, hl, hv);
    V = (1.0 - q) * VL + q * VV;
    const double r = mass_quality_residual(W, q, X, Y);
    if (std::abs(r) < 1e-4) return;
    double h_next = H;
    bool konv = true, pinched = false;
    ITER2A(iter, (h2 - h1) * r, kLowerFactor * h1, kUpperFactor * h2, H, r, 1e-5, h_next, konv, pinched);
    if (search_stopped("PXQWTT", konv, pinched)) return;
    H = h_next;
  }
  platform::write_line(" ROUTINE PXQWTT DID NOT CONVERGE");
}

}  // namespace condenser
