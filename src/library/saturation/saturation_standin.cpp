// TEMPORARY STAND-IN until the saturation subsystem is built: the iterative
// routines report non-convergence; CRITLMIX serves a pure fluid's own values.
#include "library/saturation/saturation.h"

#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kNotConverged = 151;

void not_converged(const char* tag, int& ierr, std::string& herr) {
  ERRSET(kNotConverged, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  // Set before the early returns, so a call with no components ends with ierr 0 and 300, 1000 and
  // 1, which are placeholders, not fluid data.
  tc = 300.0, pc = 1000.0, dc = 1.0;
  if (FLDCONST.nc < 1) return;
  int i = 0;
  PURECMP(z, i);
  // Index 0 means no single component stands for z; the placeholders stay, herr stays empty, and
  // only ierr tells the caller.
  if (i == 0) {
    ierr = 999;
    return;
  }
  const auto s = static_cast<std::size_t>(i);
  // Any negative code selects the triple point; zero and above give the critical point.
  if (code < 0) {
    tc = FLDCONST.ttpn[s], pc = FLDCONST.ptpn[s], dc = FLDCONST.dtpn[s];
  } else {
    tc = FLDCONST.tcrit[s], pc = FLDCONST.pcrit[s], dc = FLDCONST.dcrit[s];
  }
}

void SATT(double, const CompVec&, int, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  // The unnamed outputs keep the caller's values, so check ierr before using them.
  not_converged("SATT", ierr, herr);
}

void SATGUESS(int, int, int, int, const CompVec&, double&, double&, double&, double&, double&, double&, CompVec&,
              int& ierr, std::string& herr) {
  not_converged("SATGUESS", ierr, herr);
}

}  // namespace valmeko
