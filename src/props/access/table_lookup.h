#pragma once
// Helpers shared by the table-based state routines: the row pair of a request
// and column brackets within a row.
#include <array>

#include "props/access/property_access.h"
#include "props/access/table_rows.h"

namespace condenser {

// The two rows f, f + 1 of a request at P for composition Z and the fraction
// g between them; pch is the critical pressure of Z (also left in PCH of
// REFCOMP). False when the table may not answer, no row pair brackets P, or P
// lies below pch while the upper row lies at or above it.
struct RowPair {
  int f = 0;
  double g = 0.0;
  double pch = 0.0;
  double vc = 0.0;
};
bool locate_rows(double P, const CompVec& Z, RowPair& rows);

// locate_rows for a row pair whose pch and vc are set: the rows of P. While a
// TableScanIndex lives, the last pair found is given again for the same P and
// pch (bit for bit).
bool place_rows(double P, RowPair& rows);

// Two columns lo <= up of a row and the fraction between them.
struct ColumnBracket {
  int lo = 0;
  int up = 0;
  double g = 0.0;
};

// Columns of row i bracketing T on the enthalpy grid: the first column from
// `first` on whose temperature is at least T is the upper one, the column
// before it the lower one; each moves past empty nodes (lower down, upper up)
// within 1..NH. False when no such pair exists.
bool temperature_bracket(int i, double T, int first, ColumnBracket& b);

// TABLESCAN: per row, whether its grid temperatures TTAB(1..NH) never fall
// (and hold no NaN). While a TableScanIndex lives (the driver holds one over
// the coil simulation, during which nothing writes the table) the first
// column reaching T of such a row is found by bisection, which finds the
// column a scan finds; otherwise, and for every other row, the row is scanned.
struct TableScan {
  int holders = 0;  // live TableScanIndex guards
  std::array<bool, kMaxTableRows + 1> rising{};
  // The last look-up at a temperature that bracketed T between two columns in
  // both of its rows (see keep_brackets).
  bool kept = false;
  double P = 0.0, T = 0.0;
  CompVec Z{};
  RowPair rows{};
  ColumnBracket lower{}, upper{};
  // The last row pair place_rows found, by P and pch: the coil asks for the
  // states of a piece at one pressure again and again.
  bool placed = false;
  double placed_P = 0.0, placed_pch = 0.0;
  int placed_f = 0;
  double placed_g = 0.0;
};
extern thread_local constinit TableScan TABLESCAN;

// Marks the rising rows of the table as it stands for its lifetime; the marks,
// the kept look-up and the kept row pair are cleared at its start and end.
class TableScanIndex {
 public:
  TableScanIndex();
  ~TableScanIndex();
  TableScanIndex(const TableScanIndex&) = delete;
  TableScanIndex& operator=(const TableScanIndex&) = delete;
};

// Temperature and volumes bend sharply at the bubble and dew points, so a
// bracket of row i whose enthalpies enclose the saturation node in column c
// ends at that node instead of interpolating across it: its lower end moves
// there when `value` is at or beyond the node's entry of `by` (TTAB when
// bracketing by temperature, HTAB by enthalpy), else its upper end. The
// fraction g is then formed anew from `by`. Rows at or above the critical
// pressure pch and empty saturation nodes leave the bracket alone.
void narrow_to_saturation(int i, double value, const TableNodes& by, double pch, ColumnBracket& b);

// The coil asks for the volume and then for the transport properties of one
// state: while a TableScanIndex lives, a look-up at P, T and Z whose rows and
// brackets (searched from column 1) lie within the grid and enclose T between
// two columns each is kept, and kept_brackets answers a later look-up at the
// same P, T and Z (bit for bit, the critical point of Z unchanged) with them.
// Two columns found from column 1 are the ones a search from column 2 finds.
// kept_brackets expects rows.pch and rows.vc set by CRITW for Z.
void keep_brackets(double P, double T, const CompVec& Z, const RowPair& rows, const ColumnBracket& lower,
                   const ColumnBracket& upper);
bool kept_brackets(double P, double T, const CompVec& Z, RowPair& rows, ColumnBracket& lower, ColumnBracket& upper);

// T lies within the grid temperatures of both rows f and f + 1.
bool within_grid_temperatures(int f, double T);

// Node array value of the bracket b in row i.
inline double at(const TableNodes& a, const ColumnBracket& b, int i) { return lerp(a[b.lo][i], a[b.up][i], b.g); }

// Enthalpy at T and molar volume v of composition z (HTVW, enthalpy only).
double enthalpy_tv(double T, double v, const CompVec& z);

}  // namespace condenser
