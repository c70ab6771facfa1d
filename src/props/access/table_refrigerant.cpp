/*
 * Converts the mass fractions first, because the critical-point search takes the resulting mole
 * fractions as its composition.
 */
#include "props/access/table_refrigerant.h"

#include "library/eos/critical.h"
#include "library/setup/compositions.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

void complete_table_refrigerant(int& ierr, std::string& herr) {
  valmeko::XMOLEFR(REFCOMP.XMASS, REFCOMP.XMOLE, REFCOMP.WMIX);
  for (int i = 1; i <= HOSTNC.NC; ++i) {
    double ttrp = 0, tnbp = 0, tc = 0, pc = 0, dc = 0, zc = 0, acf = 0, dip = 0, rgas = 0;
    // Only the molar mass is kept, in REFCOMP; the other constants go to locals that are dropped.
    valmeko::FLDINFO(i, REFCOMP.WM[i], ttrp, tnbp, tc, pc, dc, zc, acf, dip, rgas);
  }
  double dcrit = 0.0;
  valmeko::CRITMX(REFCOMP.XMOLE, HOSTCRIT.TCRIT, HOSTCRIT.PCRIT, dcrit, ierr, herr);
  HOSTCRIT.VCRIT = 1.0 / dcrit;
}

}  // namespace condenser
