// Phase volumes, heat capacity and transport properties at given temperature
// and pressure from the look-up table, or from the library.
#include <algorithm>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/transport/transport_entry.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"

namespace condenser {

namespace {

constexpr double kBranchMargin = 0.20000000298023224;     // K, 0.2 in single precision
constexpr double kBelowBubble = 0.0010000000474974513;    // K, 0.001 in single precision
constexpr double kTransportFloor = 1e-10;

// Brackets of T in both rows of the pair; false when either row has none.
bool bracket_both_rows(const RowPair& rows, double T, int first, ColumnBracket& lower, ColumnBracket& upper) {
  return temperature_bracket(rows.f, T, first, lower) && temperature_bracket(rows.f + 1, T, first, upper);
}

// Liquid bracket of T in row i: the grid bracket, closed at the row's
// saturated-liquid node when the grid node above T is no longer subcooled.
// Two-phase nodes hold no heat capacity (0), so a grid bracket reaching into
// them would pull the liquid's cp towards 0 over the last grid step below the
// bubble point; above the bubble point of the row the saturated liquid stands.
bool liquid_bracket(int i, double T, ColumnBracket& b) {
  if (!temperature_bracket(i, T, 1, b)) return false;
  const int isatl = TABLEHDR.ISATL;
  const TableNodes& q = TABLEGRID.QTAB;
  const bool subcritical_row = isatl >= 1 && q[isatl][i] == 0.0;  // rows at or above Pc have no saturation nodes
  if (!subcritical_row || q[b.up][i] < 0.0) return true;
  const TableNodes& t = TABLEGRID.TTAB;
  if (q[b.lo][i] >= 0.0 || T >= t[isatl][i]) {
    b = {isatl, isatl, 0.0};
  } else {
    b = {b.lo, isatl, (T - t[b.lo][i]) / (t[isatl][i] - t[b.lo][i])};
  }
  return true;
}

double interpolate(const TableNodes& a, const RowPair& rows, const ColumnBracket& lower, const ColumnBracket& upper) {
  return lerp(at(a, lower, rows.f), at(a, upper, rows.f + 1), rows.g);
}

// Table answer at T for the node arrays a1 (and a2): true when both rows bracket T.
bool table_pair(double P, double T, const CompVec& Z, RowPair& rows, ColumnBracket& lower, ColumnBracket& upper,
                bool& admitted) {
  admitted = locate_rows(P, Z, rows);
  if (!admitted) return false;
  if (!within_grid_temperatures(rows.f, T) || !bracket_both_rows(rows, T, 1, lower, upper)) return false;
  keep_brackets(P, T, Z, rows, lower, upper);
  return true;
}

struct Saturation {
  double t_bubble = 0.0, t_dew = 0.0;
  int ierr_bubble = 0;
};

Saturation saturation_temperatures(double P, const CompVec& Z, bool dew_too) {
  Saturation s;
  CompVec x{}, y{};
  double dl = 0.0, dv = 0.0;
  std::string herr;
  valmeko::SATP(P, Z, valmeko::kPhaseLiquid, s.t_bubble, dl, dv, x, y, s.ierr_bubble, herr);
  note_library_error("saturation at P", s.ierr_bubble, herr);
  if (dew_too && s.ierr_bubble != valmeko::kPressureAboveCritical) {
    int ierr = 0;
    valmeko::SATP(P, Z, valmeko::kPhaseVapour, s.t_dew, dl, dv, x, y, ierr, herr);
    note_library_error("saturation at P", ierr, herr);
  }
  return s;
}

// Volume of the liquid (lliq) or vapour root at T and P, TPRHOW on Z.
double root_volume(double T, double P, const CompVec& Z, bool lliq) {
  double a = 0.0, b = 0.0, v = 0.0;
  int ierr = 0;
  TRNSTB("", T, Z, a, b);
  TPRHOW(T, P, a, b, v, lliq, ierr);
  return v;
}

double isobaric_heat_capacity(double T, double v, const CompVec& Z) {
  double cv = 0.0, cp = 0.0;
  valmeko::CPCVTD(T, 1.0 / v, Z, cv, cp);
  return cp;
}

// Which of the two branch volumes a caller reads.
struct Branches {
  bool liquid = true;
  bool vapour = true;
};
constexpr Branches kBothBranches{};

// Branch volumes near the saturation temperatures (with CP when cp is given);
// a branch the caller does not read is not solved for.
void branch_volumes(double P, double T, const CompVec& Z, double& VL, double& VV, double* CP,
                    Branches wanted = kBothBranches) {
  const Saturation s = saturation_temperatures(P, Z, true);
  if (CP == nullptr && s.ierr_bubble == valmeko::kPressureAboveCritical) {
    CompVec x{}, y{};
    double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, so = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    std::string herr;
    valmeko::TPFLSH(T, P, Z, D, Dl, Dv, x, y, q, e, h, so, cv, cp, w, ierr, herr);
    note_library_error("TPVOLTB", ierr, herr);
    VL = 1.0 / Dl;
    VV = 1.0 / Dv;
    return;
  }
  if (wanted.liquid && T < s.t_dew + kBranchMargin) {
    VL = root_volume(T, P, Z, true);
    if (CP != nullptr) *CP = isobaric_heat_capacity(T, VL, Z);
  }
  if (wanted.vapour && T > s.t_bubble - kBranchMargin) {
    VV = root_volume(T, P, Z, false);
    if (CP != nullptr) *CP = isobaric_heat_capacity(T, VV, Z);
  }
}

// TPVOLTB for the branches wanted; the others are left as the caller set them.
void volumes(double P, double T, const CompVec& Z, double& VL, double& VV, Branches wanted) {
  RowPair rows;
  ColumnBracket lower, upper;
  bool admitted = false;
  if (table_pair(P, T, Z, rows, lower, upper, admitted)) {
    if (wanted.liquid) VL = interpolate(TABLEGRID.VLTAB, rows, lower, upper);
    if (wanted.vapour) VV = interpolate(TABLEGRID.VVTAB, rows, lower, upper);
    return;
  }
  if (!admitted) {
    if (wanted.liquid) VL = root_volume(T, P, Z, true);
    if (wanted.vapour) VV = root_volume(T, P, Z, false);
    return;
  }
  branch_volumes(P, T, Z, VL, VV, nullptr, wanted);
}

}  // namespace

void TPVOLTB(double P, double T, const CompVec& Z, double& VL, double& VV) { volumes(P, T, Z, VL, VV, kBothBranches); }

void branch_volume_tp(double P, double T, const CompVec& Z, bool liquid, double& V) {
  double other = 0.0;
  if (liquid)
    volumes(P, T, Z, V, other, Branches{true, false});
  else
    volumes(P, T, Z, other, V, Branches{false, true});
}

void TPVOL2TB(double P, double T, const CompVec& Z, double& VL, double& VV, double& CP) {
  RowPair rows;
  ColumnBracket lower, upper;
  bool admitted = false;
  if (table_pair(P, T, Z, rows, lower, upper, admitted)) {
    VL = interpolate(TABLEGRID.VLTAB, rows, lower, upper);
    VV = interpolate(TABLEGRID.VVTAB, rows, lower, upper);
    CP = interpolate(TABLEGRID.CPTAB, rows, lower, upper);
    return;
  }
  if (!admitted) {
    CompVec x = Z, y{};
    double t_bubble = 0.0;
    int ierr = 0;
    SATPW(P, x, y, t_bubble, VL, VV, true, ierr);
    CP = isobaric_heat_capacity(T, ierr == 0 && T < t_bubble + 1e-6 ? VL : VV, Z);
    return;
  }
  branch_volumes(P, T, Z, VL, VV, &CP);
}

void LIQTPTB(double P, double T, const CompVec& Z, double& V, double& CP) {
  RowPair rows;
  ColumnBracket lower, upper;
  bool admitted = false;
  if (table_pair(P, T, Z, rows, lower, upper, admitted) && liquid_bracket(rows.f, T, lower) &&
      liquid_bracket(rows.f + 1, T, upper)) {
    V = interpolate(TABLEGRID.VLTAB, rows, lower, upper);
    CP = interpolate(TABLEGRID.CPTAB, rows, lower, upper);
    return;
  }
  const Saturation s = saturation_temperatures(P, Z, false);
  const double t_liquid = std::min(T, s.t_bubble - kBelowBubble);
  CompVec x{}, y{};
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, so = 0, cv = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::TPFLSH(t_liquid, P, Z, D, Dl, Dv, x, y, q, e, h, so, cv, CP, w, ierr, herr);
  note_library_error("LIQTPTB", ierr, herr);
  V = 1.0 / D;
}

void TRNPTB(const ComponentList& ICOMP, double T, double P, double V, const CompVec& Z, double& ETA, double& TCX,
            int KPH) {
  RowPair rows;
  ColumnBracket lower, upper;
  double Tc = 0.0;
  CRITW(Z, Tc, rows.pch, rows.vc);
  const bool from_table = kept_brackets(P, T, Z, rows, lower, upper) ||
                          (place_rows(P, rows) && within_grid_temperatures(rows.f, T) &&
                           bracket_both_rows(rows, T, 2, lower, upper));
  if (!from_table) {
    TRNIN(ICOMP, T, P, V, Z, ETA, TCX, KPH);
    return;
  }
  const bool liquid = KPH == kLiquidPhase;
  ETA = interpolate(liquid ? TABLEGRID.ETALTAB : TABLEGRID.ETAVTAB, rows, lower, upper);
  TCX = interpolate(liquid ? TABLEGRID.TCXLTAB : TABLEGRID.TCXVTAB, rows, lower, upper);
  double eta = 0.0, tcx = 0.0;
  if (ETA < kTransportFloor) {
    TRNIN(ICOMP, T, P, V, Z, eta, tcx, KPH);
    ETA = eta;
  }
  if (TCX < kTransportFloor) {
    TRNIN(ICOMP, T, P, V, Z, eta, tcx, KPH);
    TCX = tcx;
  }
}

}  // namespace condenser
