// State at given temperature and pressure from the look-up table, or from the
// library.
#include <cmath>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/transport/transport_entry.h"
#include "props/access/inverse_states.h"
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

// The outputs of TPINTB: the caller's own variables. A step that gives up
// leaves what it wrote for the next one, as the caller may read it.
struct TpOutputs {
  double& Q;
  CompVec& X;
  CompVec& Y;
  double& V;
  double& VL;
  double& VV;
  double& H;
  double& HL;
  double& HV;
};

// State where the table does not hold P and Z: the library's below the
// critical pressure pch, the flash's as one phase above it.
void state_off_table(double T, double P, const CompVec& Z, double pch, TpOutputs& o) {
  if (P < pch) {
    library_state(T, P, Z, o.Q, o.X, o.Y, o.V, o.VL, o.VV, o.H, o.HL, o.HV);
    return;
  }
  const FlashResult f = flash(T, P, Z);
  o.Q = 1.0;
  o.VL = o.VV = 1.0 / f.D;
  o.H = o.HL = o.HV = f.h;
  o.X = f.x;
  o.Y = f.y;
}

// State at a temperature outside the rows' grid: the library's below the
// critical pressure pch, with the phase found first; above it, one
// vapour-like phase at the flash's vapour density.
void state_off_grid_temperatures(double T, double P, const CompVec& Z, double pch, TpOutputs& o) {
  if (P < pch) {
    int iphase = 0;
    TPPHASE(T, P, Z, iphase, o.Q, o.X, o.Y, o.VL, o.VV);
    library_state(T, P, Z, o.Q, o.X, o.Y, o.V, o.VL, o.VV, o.H, o.HL, o.HV);
    refresh_enthalpies(T, Z, o.Q, o.VL, o.VV, o.H, o.HL, o.HV);
    return;
  }
  CompVec x{}, y{};
  double Dl = 0.0, Dv = 0.0, q = 0.0;
  int ierr = 0;
  std::string herr;
  valmeko::TPFL2(T, P, Z, Dl, Dv, x, y, q, ierr, herr);
  note_library_error("TPINTB", ierr, herr);
  supercritical(T, 1.0 / Dv, Z, o.Q, o.X, o.Y, o.VL, o.VV, o.H, o.HL, o.HV);
}

// State interpolated in P between the rows' states at T; false when a row
// holds no bracket of T or the rows disagree by more than a quality or
// enthalpy jump allows (what was interpolated by then stays in o).
bool interpolated_state(const RowPair& rows, double T, TpOutputs& o) {
  const TableGrid& t = TABLEGRID;
  const int f = rows.f;
  o.HL = lerp(t.HTAB[TABLEHDR.ISATL][f], t.HTAB[TABLEHDR.ISATL][f + 1], rows.g);
  o.HV = lerp(t.HTAB[TABLEHDR.ISATV][f], t.HTAB[TABLEHDR.ISATV][f + 1], rows.g);
  RowState low, high;
  const bool low_found = row_state(f, T, rows.pch, low);
  const bool high_found = row_state(f + 1, T, rows.pch, high);
  if (high_found) HOSTCRIT.QLAST = lerp(low.q, high.q, rows.g);
  if (!low_found || !high_found || !(std::abs(high.q - low.q) <= kMaxRowQualityJump)) return false;
  o.Q = lerp(low.q, high.q, rows.g);
  o.VL = lerp(low.vl, high.vl, rows.g);
  o.VV = lerp(low.vv, high.vv, rows.g);
  o.H = lerp(low.h, high.h, rows.g);
  if (!(std::abs(high.h - low.h) <= kMaxRowEnthalpyJump)) return false;
  o.V = (1.0 - o.Q) * o.VL + o.Q * o.VV;
  for (int k = 1; k <= kTablePhaseComponents; ++k) {
    o.X[k] = lerp(low.x[k], high.x[k], rows.g);
    o.Y[k] = lerp(low.y[k], high.y[k], rows.g);
  }
  return true;
}

// The flash's state below the critical pressure where the rows disagree.
void flash_state(double T, double P, const CompVec& Z, TpOutputs& o) {
  const FlashResult fl = flash(T, P, Z);
  o.Q = fl.q;
  o.X = fl.x;
  o.Y = fl.y;
  o.H = fl.h;
  if (o.Q < 0.0) o.VL = 1.0 / fl.D;
  if (o.Q > 1.0) o.VV = 1.0 / fl.D;
  if (0.0 <= o.Q && o.Q <= 1.0) {
    o.VL = 1.0 / fl.Dl;
    o.VV = 1.0 / fl.Dv;
  }
  // The flash's phase stands: the rows were rejected because they disagree,
  // so a quality interpolated between them (one row liquid, the other vapour)
  // says nothing about the state. Single-phase codes as the library path marks them.
  if (o.Q < 0.0)
    o.Q = -kLiquidQuality;
  else if (o.Q > 1.0)
    o.Q = 1.00001;
  if (o.Q < kLiquidQuality) {
    o.H = enthalpy_tv(T, o.VL, Z);
  } else if (o.Q < kVapourQuality) {
    o.HL = enthalpy_tv(T, o.VL, Z);
    o.HV = enthalpy_tv(T, o.VV, Z);
    o.H = o.HL + o.Q * (o.HV - o.HL);
    PXQTB(P, o.Q, Z, o.H, T, o.X, o.Y, o.V, o.VL, o.VV, o.HL, o.HV);
  } else {
    o.HV = enthalpy_tv(T, o.VV, Z);
  }
}

}  // namespace

void TPINTB(double T, double P, const CompVec& Z, double& Q, CompVec& X, CompVec& Y, double& V, double& VL,
            double& VV, double& H, double& HL, double& HV) {
  TpOutputs o{Q, X, Y, V, VL, VV, H, HL, HV};
  RowPair rows;
  if (!locate_rows(P, Z, rows)) {
    state_off_table(T, P, Z, rows.pch, o);
    return;
  }
  if (!within_grid_temperatures(rows.f, T)) {
    state_off_grid_temperatures(T, P, Z, rows.pch, o);
    return;
  }
  if (interpolated_state(rows, T, o)) return;
  if (P >= rows.pch) {
    const FlashResult fl = flash(T, P, Z);
    supercritical(T, 1.0 / fl.Dv, Z, Q, X, Y, VL, VV, H, HL, HV);
    return;
  }
  flash_state(T, P, Z, o);
}

}  // namespace condenser
