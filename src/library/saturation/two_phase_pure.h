#pragma once
// Two-phase state of a pure (or pseudo-pure) fluid from pressure and a second
// property.
#include <string>

namespace valmeko {

// Temperature t (start value in, solution out) at which the mixed two-phase
// pressure (1 - q) P(bubble) + q P(dew) equals p, with the vapour fraction q
// that matches value of property icode, a letter code of input_codes.h (Q:
// q given; D density; E energy; H enthalpy; S entropy). dl, dv: saturated densities at t. A failure
// to converge is kIterationNotConverged (tag "QITER2") in ierr and herr, for
// the calling flash to pass on; on success both are left as they were.
void QITER2(double& t, double p, double& q, double value, int icode, double& dl, double& dv, int& ierr,
            std::string& herr);

}  // namespace valmeko
