// TEMPORARY STAND-IN for the transport entry: see library_calls_standin.h.
#include "props/access/library_calls_standin.h"

namespace valmeko {

void TRNPRP(double, double, const CompVec&, double& eta, double& tcx, int& ierr, std::string& herr) {
  eta = tcx = -9999990.0;
  ierr = 1;
  herr = "[TRNPRP error 1] transport properties not available in this build";
}

}  // namespace valmeko
