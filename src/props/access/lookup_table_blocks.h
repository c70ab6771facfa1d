#pragma once
// Blocks filled by the refrigerant look-up table reader and read by the
// table routines, the wrappers, the coil model and the correlations.
#include <string>

#include "library/limits.h"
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

// TABLEGRID: the look-up table's title and grid. Only the title is held until
// the table reader is built.
struct TableGrid {
  std::string TITLE;  // 80 characters
};
extern TableGrid TABLEGRID;

// TABLEHDR: the table's header and switches: the table switch, the unit-system
// flag (0 inch-pound, 1 SI while a summary is written) and the temperature
// letter the summary sets beside it.
struct TableHdr {
  int IUSETB = 1;
  int IUNITS = 1;
  char UNITCH = 'C';
};
extern TableHdr TABLEHDR;

}  // namespace condenser
