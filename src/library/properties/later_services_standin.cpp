// Stand-ins for the density solver, the saturated-density ancillaries and the
// mixture critical-point estimate until they are built: each reports failure
// (the critical-point estimate gives a pure component's critical constants).
#include "library/properties/later_services.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

void TPRHO(double, double, const CompVec&, int kph, int, double&, int& ierr, std::string& herr) {
  ierr = kph == 1 || kph == -1 ? 202 : 203;
  herr = "[TPRHO error " + std::to_string(ierr) + "] density solver not available";
}

void DLSATK(int, double, double& D, int& ierr, std::string& herr) {
  D = 0.0;
  ierr = 1;
  herr.clear();
}

void DVSATK(int, double, double& D, int& ierr, std::string& herr) {
  D = 0.0;
  ierr = 1;
  herr.clear();
}

void CRITLMIX(int, const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  int i = 0;
  PURECMP(x, i);
  const std::size_t k = static_cast<std::size_t>(i > 0 ? i : 1);
  tc = FLDCONST.tcrit[k];
  pc = FLDCONST.pcrit[k];
  dc = FLDCONST.dcrit[k];
  ierr = i > 0 ? 0 : 1;
  herr.clear();
}

}  // namespace valmeko
