#pragma once
// The parts of the look-up table blocks and of the property access that the
// result summary reads: the table title, the unit-system flag with its
// temperature letter, the saturation temperature at a pressure and the
// mole-to-mass fraction conversion.
//
// Until the look-up table reader and the property access are built, the blocks
// are defined and the routines served in summary_services_standin.cpp: BBLPTB
// returns IERR = -1 and NaN results, XMOLMS NaN fractions.
#include <string>

#include "driver/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

// TABLEGRID (the fields the summary reads): the look-up table's title.
struct TableGrid {
  std::string TITLE;  // 80 characters
};
extern TableGrid TABLEGRID;

// TABLEHDR (the fields the summary reads and writes): the table switch, the
// unit-system flag (0 inch-pound, 1 SI while a summary is written) and the
// temperature letter the summary sets beside it.
struct TableHdr {
  int IUSETB = 1;
  int IUNITS = 1;
  char UNITCH = 'C';
};
extern TableHdr TABLEHDR;

// Bubble point (LBUB true: X given, Y returned) or dew point (LBUB false: Y
// given, X returned) at P: temperature T and phase volumes VL, VV. IERR -1 on a
// library failure.
void BBLPTB(double P, CompVec& X, CompVec& Y, double& T, double& VL, double& VV, bool LBUB, int& IERR);

// Mass fractions W of the NC mole fractions X with molar masses WM.
void XMOLMS(int NC, const CompVec& X, const CompVec& WM, const ComponentList& ICOMP, CompVec& W);

}  // namespace condenser
