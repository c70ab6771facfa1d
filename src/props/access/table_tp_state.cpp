// State at given temperature and pressure from the look-up table, or from the
// library.
#include <cmath>
#include <string>

#include "props/access/inverse_states.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/transport/transport_entry.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"

namespace condenser {

namespace {

constexpr double kLiquidQuality = 1e-5;
constexpr double kVapourQuality = 0.99999;
constexpr double kMaxRowQualityJump = 0.5;
constexpr double kMaxRowEnthalpyJump = 1000.0;  // J/mol

// One row's interpolated state at T.
struct RowState {
  double q = 0.0, vl = 0.0, vv = 0.0, h = 0.0;
  TablePhase x{}, y{};
};

// Bracket of T in row i: the first column j = 2..NH with TTAB(j) >= T whose
// nodes j - 1 and j both hold values. Temperature bends sharply at the bubble
// and dew points, so a bracket that encloses one of them ends at that
// saturation node instead of interpolating across it.
bool row_state(int i, double T, double pch, RowState& s) {
  const TableGrid& t = TABLEGRID;
  for (int j = 2; j <= TABLEHDR.NH; ++j) {
    if (t.TTAB[j][i] < T || empty_node(j - 1, i) || empty_node(j, i)) continue;
    ColumnBracket b{j - 1, j, (T - t.TTAB[j - 1][i]) / (t.TTAB[j][i] - t.TTAB[j - 1][i])};
    narrow_to_saturation(i, T, t.TTAB, pch, b);
    s.q = at(t.QTAB, b, i);
    s.vl = at(t.VLTAB, b, i);
    s.vv = at(t.VVTAB, b, i);
    s.h = at(t.HTAB, b, i);
    for (int k = 1; k <= kTablePhaseComponents; ++k) {
      s.x[k] = lerp(t.XTAB[b.lo][i][k], t.XTAB[b.up][i][k], b.g);
      s.y[k] = lerp(t.YTAB[b.lo][i][k], t.YTAB[b.up][i][k], b.g);
    }
    return true;
  }
  return false;
}

// Flash state above the critical pressure: one vapour-like phase.
void supercritical(double T, double v, const CompVec& Z, double& Q, CompVec& X, CompVec& Y, double& VL, double& VV,
                   double& H, double& HL, double& HV) {
  VV = v;
  H = enthalpy_tv(T, VV, Z);
  HL = HV = H;
  VL = VV;
  for (int k = 1; k <= kMaxTableComponents; ++k) X[k] = Y[k] = Z[k];
  Q = 1.0;
}

void library_state(double T, double P, const CompVec& Z, double& Q, CompVec& X, CompVec& Y, double& V, double& VL,
                   double& VV, double& H, double& HL, double& HV) {
  TPIN(T, P, Z, Q, X, Y, V, VL, VV, H, HL, HV);
  if (Q < 1e-4) H = HL;
  if (Q > 0.9999) H = HV;
}

void refresh_enthalpies(double T, const CompVec& Z, double Q, double VL, double VV, double& H, double& HL,
                        double& HV) {
  if (Q < kLiquidQuality) {
    HL = enthalpy_tv(T, VL, Z);
  } else if (Q < kVapourQuality) {
    HL = enthalpy_tv(T, VL, Z);
    HV = enthalpy_tv(T, VV, Z);
    H = HL + Q * (HV - HL);
  } else {
    HV = enthalpy_tv(T, VV, Z);
  }
}

struct FlashResult {
  double D = 0, Dl = 0, Dv = 0, q = 0, h = 0;
  CompVec x{}, y{};
};

FlashResult flash(double T, double P, const CompVec& Z) {
  FlashResult f;
  double e = 0, s = 0, cv = 0, cp = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::TPFLSH(T, P, Z, f.D, f.Dl, f.Dv, f.x, f.y, f.q, e, f.h, s, cv, cp, w, ierr, herr);
  note_library_error("TPINTB", ierr, herr);
  return f;
}

}  // namespace

void TPINTB(double T, double P, const CompVec& Z, double& Q, CompVec& X, CompVec& Y, double& V, double& VL,
            double& VV, double& H, double& HL, double& HV) {
  RowPair rows;
  const bool admitted = locate_rows(P, Z, rows);
  if (!admitted) {
    if (P < rows.pch) {
      library_state(T, P, Z, Q, X, Y, V, VL, VV, H, HL, HV);
      return;
    }
    const FlashResult f = flash(T, P, Z);
    Q = 1.0;
    VL = VV = 1.0 / f.D;
    H = HL = HV = f.h;
    X = f.x;
    Y = f.y;
    return;
  }
  if (!within_grid_temperatures(rows.f, T)) {
    if (P < rows.pch) {
      int iphase = 0;
      TPPHASE(T, P, Z, iphase, Q, X, Y, VL, VV);
      library_state(T, P, Z, Q, X, Y, V, VL, VV, H, HL, HV);
      refresh_enthalpies(T, Z, Q, VL, VV, H, HL, HV);
      return;
    }
    CompVec x{}, y{};
    double Dl = 0.0, Dv = 0.0, q = 0.0;
    int ierr = 0;
    std::string herr;
    valmeko::TPFL2(T, P, Z, Dl, Dv, x, y, q, ierr, herr);
    note_library_error("TPINTB", ierr, herr);
    supercritical(T, 1.0 / Dv, Z, Q, X, Y, VL, VV, H, HL, HV);
    return;
  }
  const TableGrid& t = TABLEGRID;
  const int f = rows.f;
  HL = lerp(t.HTAB[TABLEHDR.ISATL][f], t.HTAB[TABLEHDR.ISATL][f + 1], rows.g);
  HV = lerp(t.HTAB[TABLEHDR.ISATV][f], t.HTAB[TABLEHDR.ISATV][f + 1], rows.g);
  RowState low, high;
  const bool low_found = row_state(f, T, rows.pch, low);
  const bool high_found = row_state(f + 1, T, rows.pch, high);
  if (high_found) HOSTCRIT.QLAST = lerp(low.q, high.q, rows.g);
  bool accepted = low_found && high_found && std::abs(high.q - low.q) <= kMaxRowQualityJump;
  if (accepted) {
    Q = lerp(low.q, high.q, rows.g);
    VL = lerp(low.vl, high.vl, rows.g);
    VV = lerp(low.vv, high.vv, rows.g);
    H = lerp(low.h, high.h, rows.g);
    accepted = std::abs(high.h - low.h) <= kMaxRowEnthalpyJump;
  }
  if (accepted) {
    V = (1.0 - Q) * VL + Q * VV;
    for (int k = 1; k <= kTablePhaseComponents; ++k) {
      X[k] = lerp(low.x[k], high.x[k], rows.g);
      Y[k] = lerp(low.y[k], high.y[k], rows.g);
    }
    return;
  }
  if (P >= rows.pch) {
    const FlashResult fl = flash(T, P, Z);
    supercritical(T, 1.0 / fl.Dv, Z, Q, X, Y, VL, VV, H, HL, HV);
    return;
  }
  const FlashResult fl = flash(T, P, Z);
  Q = fl.q;
  X = fl.x;
  Y = fl.y;
  H = fl.h;
  if (Q < 0.0) VL = 1.0 / fl.D;
  if (Q > 1.0) VV = 1.0 / fl.D;
  if (0.0 <= Q && Q <= 1.0) {
    VL = 1.0 / fl.Dl;
    VV = 1.0 / fl.Dv;
  }
  // The flash's phase stands: the rows were rejected because they disagree,
  // so a quality interpolated between them (one row liquid, the other vapour)
  // says nothing about the state. Single-phase codes as the library path marks them.
  if (Q < 0.0)
    Q = -kLiquidQuality;
  else if (Q > 1.0)
    Q = 1.00001;
  if (Q < kLiquidQuality) {
    H = enthalpy_tv(T, VL, Z);
  } else if (Q < kVapourQuality) {
    HL = enthalpy_tv(T, VL, Z);
    HV = enthalpy_tv(T, VV, Z);
    H = HL + Q * (HV - HL);
    PXQTB(P, Q, Z, H, T, X, Y, V, VL, VV, HL, HV);
  } else {
    HV = enthalpy_tv(T, VV, Z);
  }
}

}  // namespace condenser
