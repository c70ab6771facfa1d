#pragma once
// Blocks filled by the refrigerant look-up table reader and read by the
// table routines, the wrappers, the coil model and the correlations.
#include <string>

#include "library/limits.h"
#include "library/services/arithmetic.h"
#include "platform/one_based.h"

namespace condenser {

// Component numbers of the refrigerant, 1..NC in table order.
using ComponentList = platform::OneBased<int, valmeko::kMaxComponents>;

// HOSTNC: the refrigerant's component count (from the table, at most 20) and
// component list (set to 1..NC when the table is read).
struct HostNc {
  int NC = 0;
  ComponentList ICOMP{};
};
extern HostNc HOSTNC;

// TABLEGRID: the look-up table's fluid names, file name, title and grid. Only
// the names and the title are held until the table reader is built.
struct TableGrid {
  platform::OneBased<std::string, valmeko::kMaxComponents> TABFLD{};  // fluid names, 10 characters, table order
  std::string TABFILE;  // name of the table file, 15 characters
  std::string TITLE;    // 80 characters
};
extern TableGrid TABLEGRID;

// TABLEHDR: the table's header and switches: the table switch, the unit-system
// flag (0 inch-pound, 1 SI while a summary is written) and the temperature
// letter the summary sets beside it.
struct TableHdr {
  int IUSETB = 1;
  int IUNITS = 1;
  char UNITCH = 'C';
  double PHIGH = 0.0;  // upper pressure limit of the table, kPa
  double PLOW = 0.0;   // lower pressure limit (pressure of row 1), kPa
  int NP = 0;          // number of pressure rows
};
extern TableHdr TABLEHDR;

// WRAPCOMP: composition copies of the library wrappers (the main program
// clears both at start).
struct WrapComp {
  valmeko::CompVec XW1{};
  valmeko::CompVec XW2{};  // the composition the phase-root wrapper works on
};
extern WrapComp WRAPCOMP;

}  // namespace condenser
