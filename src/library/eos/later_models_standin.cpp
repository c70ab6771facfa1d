// Stand-ins for the routines of later_models.h until the mixture, auxiliary, saturation and transport
// subsystems provide them. Each gives its routine's failure result: no model
// (-9.99e99), no envelope splines; the two
// low-temperature reference densities stand here until the saturation cache exists.
#include "library/eos/later_models.h"

#include <algorithm>

#include "library/eos/residual_dispatch.h"
#include "library/services/errors.h"

namespace valmeko {

namespace {
constexpr int kFugacityNotAvailable = 999;
constexpr int kGenericErrorSubcode = 888;
}  // namespace

double AGASUM(int, int, double, double, const CompVec&) { return kNoModelValue; }



void LNPHITP(int, int&, double, double&, double&, const CompVec&, CompVec& lnf, double&, double&, double&,
             int& ierr, std::string& herr) {
  lnf.fill(0.0);
  ERRSET(kFugacityNotAvailable, kGenericErrorSubcode, "LNPHITP", "Fugacities are not available.", 0.0, 0.0, 0.0,
         ierr, herr);
}

void FugacityDerivatives(std::span<double> dphidnj, CompVec& dphidt, CompVec& dphidp) {
  std::fill(dphidnj.begin(), dphidnj.end(), 0.0);
  dphidt.fill(0.0);
  dphidp.fill(0.0);
}

double& LowReferenceLiquidDensity() {
  static double dl = 0.0;
  return dl;
}

double& LowReferenceVapourDensity() {
  static double dv = 0.0;
  return dv;
}



void EnvelopeExtremePoint(int, bool& available, CompVec& xenv, double& t, double& p, double& d, int& status) {
  available = false;
  xenv.fill(0.0);
  t = 0.0;
  p = 0.0;
  d = 0.0;
  status = 1;
}

}  // namespace valmeko
