// TEMPORARY STAND-IN for the temperature-entropy flash (see
// critical_flow_pending.h): it reports that the iteration failed.
#include "library/properties/critical_flow_pending.h"
#include "library/services/errors.h"

namespace valmeko {

void TSFLSH(double, double, const CompVec&, int, double&, double&, double&, double&, CompVec&, CompVec&, double&,
            double&, double&, double&, double&, double&, int& ierr, std::string& herr) {
  ERRSET(151, 0, "TSFLSH", " ", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
