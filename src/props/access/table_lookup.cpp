#include "props/access/table_lookup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace condenser {

namespace {

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

bool locate_rows(double P, const CompVec& Z, RowPair& rows) {
  double Tc = 0.0;
  CRITW(Z, Tc, rows.pch, rows.vc);
  return place_rows(P, rows);
}

thread_local constinit TableScan TABLESCAN;

bool place_rows(double P, RowPair& rows) {
  TableScan& s = TABLESCAN;
  if (!table_admits(P)) return false;
  if (s.holders > 0 && s.placed && same_bits(P, s.placed_P) && same_bits(rows.pch, s.placed_pch)) {
    rows.f = s.placed_f;
    rows.g = s.placed_g;
    return true;
  }
  rows.f = lower_row(P, rows.pch, true);
  if (rows.f == 0) return false;
  // Between the last row below the critical pressure and a row at or above it
  // the upper row has no saturation nodes: quality, saturation enthalpies and
  // the bend at the phase boundary cannot be interpolated, so the library answers.
  if (P < rows.pch && TABLEGRID.PTAB[rows.f + 1] >= rows.pch) return false;
  rows.g = pressure_fraction(rows.f, P);
  if (s.holders > 0) {
    s.placed = true;
    s.placed_P = P;
    s.placed_pch = rows.pch;
    s.placed_f = rows.f;
    s.placed_g = rows.g;
  }
  return true;
}

namespace {

int grid_columns() { return std::clamp(TABLEHDR.NH, 0, kMaxTableColumns); }

// The first column from `first` on whose temperature in row i is at least T,
// nh + 1 when none is. Every table look-up at a temperature scans its two rows
// so; four columns are tested a step (all four, without stopping at the first
// failed test) while all four lie below T. In a rising row the same column is
// found by bisection.
int first_column_reaching(const TableNodes& t, int i, int first, int nh, double T) {
  const bool marked = i >= 1 && i <= kMaxTableRows && TABLESCAN.rising[static_cast<std::size_t>(i)];
  if (TABLESCAN.holders > 0 && marked && first >= 1) {
    int lo = first, hi = nh + 1;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (t[mid][i] < T)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  int up = first;
  while (up + 3 <= nh && ((t[up][i] < T) & (t[up + 1][i] < T) & (t[up + 2][i] < T) & (t[up + 3][i] < T))) up += 4;
  while (up <= nh && t[up][i] < T) ++up;
  return up;
}

bool rising_row(const TableNodes& t, int i, int nh) {
  if (nh >= 1 && std::isnan(t[1][i])) return false;
  for (int j = 2; j <= nh; ++j) {
    if (!(t[j][i] >= t[j - 1][i])) return false;
  }
  return true;
}

}  // namespace

TableScanIndex::TableScanIndex() {
  if (TABLESCAN.holders++ != 0) return;
  TABLESCAN.kept = false;
  TABLESCAN.placed = false;
  const int rows = std::clamp(TABLEHDR.NP, 0, kMaxTableRows);
  for (int i = 1; i <= rows; ++i) {
    TABLESCAN.rising[static_cast<std::size_t>(i)] = rising_row(TABLEGRID.TTAB, i, grid_columns());
  }
}

TableScanIndex::~TableScanIndex() {
  if (--TABLESCAN.holders != 0) return;
  TABLESCAN.rising.fill(false);
  TABLESCAN.kept = false;
  TABLESCAN.placed = false;
}

void keep_brackets(double P, double T, const CompVec& Z, const RowPair& rows, const ColumnBracket& lower,
                   const ColumnBracket& upper) {
  TableScan& s = TABLESCAN;
  s.kept = s.holders > 0 && lower.lo < lower.up && upper.lo < upper.up;
  if (!s.kept) return;
  s.P = P;
  s.T = T;
  s.Z = Z;
  s.rows = rows;
  s.lower = lower;
  s.upper = upper;
}

bool kept_brackets(double P, double T, const CompVec& Z, RowPair& rows, ColumnBracket& lower, ColumnBracket& upper) {
  const TableScan& s = TABLESCAN;
  if (s.holders == 0 || !s.kept || !same_bits(P, s.P) || !same_bits(T, s.T) || !same_bits(rows.pch, s.rows.pch) ||
      !same_bits(rows.vc, s.rows.vc) || std::memcmp(Z.data(), s.Z.data(), sizeof(CompVec)) != 0 || !table_admits(P))
    return false;
  rows = s.rows;
  lower = s.lower;
  upper = s.upper;
  return true;
}

bool temperature_bracket(int i, double T, int first, ColumnBracket& b) {
  const TableGrid& grid = TABLEGRID;
  const TableNodes& t = grid.TTAB;
  const int nh = TABLEHDR.NH;
  int up = first_column_reaching(t, i, first, nh, T);
  if (up > nh) return false;
  if (up == 1) {
    if (empty_node(grid, 1, i) || t[1][i] != T) return false;
    b = {1, 1, 0.0};
    return true;
  }
  int lo = up - 1;
  while (up <= nh && empty_node(grid, up, i)) ++up;
  while (lo >= 1 && empty_node(grid, lo, i)) --lo;
  if (up > nh || lo < 1) return false;
  b = {lo, up, (T - t[lo][i]) / (t[up][i] - t[lo][i])};
  return true;
}

void narrow_to_saturation(int i, double value, const TableNodes& by, double pch, ColumnBracket& b) {
  const TableGrid& grid = TABLEGRID;
  const TableNodes& h = grid.HTAB;
  bool narrowed = false;
  for (int c : {TABLEHDR.ISATL, TABLEHDR.ISATV}) {
    if (!saturation_node(grid, c, i, pch) || !(h[b.lo][i] < h[c][i] && h[c][i] < h[b.up][i])) continue;
    (value >= by[c][i] ? b.lo : b.up) = c;
    narrowed = true;
  }
  if (!narrowed) return;
  const double span = by[b.up][i] - by[b.lo][i];
  b.g = span != 0.0 ? (value - by[b.lo][i]) / span : 0.0;
}

bool within_grid_temperatures(int f, double T) {
  const TableNodes& t = TABLEGRID.TTAB;
  const int nh = TABLEHDR.NH;
  return t[1][f] <= T && T <= t[nh][f] && t[1][f + 1] <= T && T <= t[nh][f + 1];
}

double enthalpy_tv(double T, double v, const CompVec& z) {
  double h = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  HTVW(kEnthalpyOnly, T, v, z, h, cv, cp, w);
  return h;
}

}  // namespace condenser
