/*
 * Turns a pressure into a row pair and a fraction between the two; row 0 means no pair and must be
 * ruled out before pressure_fraction.
 */
#include "props/access/table_rows.h"

#include <algorithm>
#include <cmath>

namespace condenser {

namespace {

// Row offset of pressure p from PLOW in grid steps (P or ln P).
double grid_steps(double p) {
  const TableHdr& h = TABLEHDR;
  if (h.ILOGP == 0) return (p - h.PLOW) / h.DPTAB;
  return (std::log(p) - std::log(h.PLOW)) / h.DPTAB;
}

}  // namespace

bool table_admits(double P) {
  const TableHdr& h = TABLEHDR;
  return h.IUSETB == 1 && h.NP >= 2 && h.PLOW <= P && P <= h.PHIGH;
}

int lower_row(double P, double pch, bool search_above) {
  const int np = TABLEHDR.NP;
  if (P < pch || !search_above) {
    const double steps = grid_steps(P);
    // Negated so that a NaN also gives 0.
    if (!(steps >= 0.0)) return 0;
    // With NP = 10, 9 steps would give row 10; the cap returns 9, so row f + 1 exists.
    return static_cast<int>(std::min(std::trunc(steps) + 1.0, static_cast<double>(np - 1)));
  }
  // Starts early: pch at 5.4 steps begins with k = 4, rows 3 and 4.
  const double start = std::trunc(grid_steps(pch)) - 1.0;
  const int k0 = start > 2.0 ? static_cast<int>(std::min(start, static_cast<double>(np))) : 2;
  for (int k = k0; k <= np; ++k) {
    if (TABLEGRID.PTAB[k - 1] <= P && P <= TABLEGRID.PTAB[k]) return k - 1;
  }
  return 0;
}

double pressure_fraction(int f, double P) {
  return (P - TABLEGRID.PTAB[f]) / (TABLEGRID.PTAB[f + 1] - TABLEGRID.PTAB[f]);
}

}  // namespace condenser
