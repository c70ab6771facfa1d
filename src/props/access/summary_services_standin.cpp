// Temporary stand-ins until the look-up table reader and the property access
// are built: the table blocks live here, and the routines report failure.
#include <limits>

#include "props/access/summary_services.h"

namespace condenser {

TableGrid TABLEGRID;
TableHdr TABLEHDR;

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
}

void BBLPTB(double, CompVec&, CompVec&, double& T, double& VL, double& VV, bool, int& IERR) {
  T = VL = VV = kNoValue;
  IERR = -1;
}

void XMOLMS(int, const CompVec&, const CompVec&, const ComponentList&, CompVec& W) { W.fill(kNoValue); }

}  // namespace condenser
