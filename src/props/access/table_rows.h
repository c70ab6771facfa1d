#pragma once
// The shared steps of the look-up table routines: may the table answer, which
// two pressure rows bracket P, and where P lies between them.
#include "props/access/lookup_table_blocks.h"

namespace condenser {

// The table may answer: it is in use and PLOW <= P <= PHIGH.
bool table_admits(double P);

// Lower row f of the two rows bracketing P (1..NP-1), or 0 when no pair of rows
// brackets it. Below the critical pressure pch the row follows from the uniform
// spacing; at or above it (and only when search_above) the rows are searched,
// which also finds an inserted critical-pressure row.
int lower_row(double P, double pch, bool search_above);

// Fraction of the way from row f to row f + 1, linear in P.
double pressure_fraction(int f, double P);

// True when node (j, i) of the grid g holds no value (its quality cell is 998
// or more). A routine that tests many nodes binds TABLEGRID once and passes it:
// every naming of the per-thread table checks that it is built.
inline bool empty_node(const TableGrid& g, int j, int i) { return g.QTAB[j][i] >= kEmptyNode; }
inline bool empty_node(int j, int i) { return empty_node(TABLEGRID, j, i); }

// True when row i has saturation nodes: it lies below the critical pressure pch
// and its node in column c holds a value.
inline bool saturation_node(const TableGrid& g, int c, int i, double pch) {
  return g.PTAB[i] < pch && !empty_node(g, c, i);
}
inline bool saturation_node(int c, int i, double pch) { return saturation_node(TABLEGRID, c, i, pch); }

inline double lerp(double a, double b, double g) { return a + (b - a) * g; }

}  // namespace condenser
