// TEMPORARY STAND-IN until the density solver and root finding are built.
#include <string>

#include "library/flash/density_solver.h"
#include "library/services/errors.h"

namespace valmeko {

void TPRHO(double, double, const CompVec&, int kph, int, double&, int& ierr, std::string& herr) {
  ERRSET(kph == 1 || kph == -1 ? 202 : 203, 0, "TPRHO", "", 0.0, 0.0, 0.0, ierr, herr);
}

void ROOTFIND(const std::string&, int, int, double, const CompVec&, int, int, int ivar, int, int, int, double& t,
              double&, double&, int& ierr, std::string& herr) {
  if (ivar == 1) t = 300.0;
  ERRSET(151, 0, "ROOTFIND", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
