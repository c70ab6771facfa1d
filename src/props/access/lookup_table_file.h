#pragma once
// The refrigerant look-up table file: the reader that fills TABLEGRID,
// TABLEHDR, HOSTNC and XMASS of REFCOMP at start-up, its older-layout variant,
// and the writer that the table builder uses.
//
// File layout (one record a line): two 80-character title lines; NC (I5,1X);
// ICOMP(1..5) (5(I5,1X)); XMASS(1..5) (5(D23.16,1X)); the five rows of each
// of the two 5 x 5 header matrices; PHIGH, PLOW, DPTAB, T1, T2, NP
// (5(D23.16,1X),I5); HMIN, HMAX, DHTAB, NH (3(D23.16,1X),I5); ISATL, ISATV
// (2(I5,1X)); IUNITS, UNITCH (I2,1X,A1); the nodes, row by row and column by
// column within a row, 26 values each on two lines (22 D23.16 fields, then 4);
// and the tail: ILOGP (free format), one line that is skipped, the NC fluid
// names (free format), XMASS(1..NC) (D23.16,1X, 10 a line) and the 80-character
// title. A table carries at most six components (kMaxTableComponents).
#include <string>

#include "props/access/lookup_table_blocks.h"

namespace condenser {

// Error code of LUTRD and LUTRD2: the table cannot be used.
inline constexpr int kTableUnreadable = 1;

// Reads the table TABLEGRID.TABFILE: the header only when IREAD is 0, else the
// header, the nodes and the tail. A table that cannot be opened or read, of
// more components than a node holds, whose sizes exceed the stores or cannot
// be interpolated, or whose fluid names are not bare file names gives ierr
// kTableUnreadable and in herr the message naming the file (and line); the
// blocks then hold what was read until then. Writes nothing to the console.
void LUTRD(int IREAD, int& ierr, std::string& herr);

// Reads the older layout of the table (one 6-character header line in place of
// the two title lines, no tail) with the checks and error pair of LUTRD.
void LUTRD2(int IREAD, int& ierr, std::string& herr);

// Sets the saturation columns from the grid size: NH 24 gives 25 and 26, NH 48
// gives 49 and 50; other sizes leave them unchanged.
void LUTSAT();

// What makes the grid of header `h` unusable: a number of rows or enthalpy
// columns the stores cannot hold, a saturation column off the grid, a
// pressure or enthalpy step not positive, or the upper pressure limit below
// the lower one. Empty when the grid is usable.
std::string table_grid_problem(const TableHdr& h);

// Writes the whole table held in TABLEHDR, TABLEGRID, HOSTNC and XMASS of
// REFCOMP to the file `name` in the layout LUTRD reads (the title in both head
// records and in the tail). False, with nothing written, when the refrigerant
// has more components than a node holds; false when the file cannot be
// written.
bool write_lookup_table(const std::string& name);

}  // namespace condenser
