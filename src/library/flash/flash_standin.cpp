// TEMPORARY STAND-IN until root finding is built.
#include <string>

#include "library/flash/density_solver.h"
#include "library/services/errors.h"

namespace valmeko {

void ROOTFIND(const std::string&, int, int, double, const CompVec&, int, int, int ivar, int, int, int, double& t,
              double&, double&, int& ierr, std::string& herr) {
  if (ivar == 1) t = 300.0;
  ERRSET(151, 0, "ROOTFIND", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
