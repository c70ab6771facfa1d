#pragma once
// Two-phase state of a pure (or pseudo-pure) fluid from pressure and a second
// property.

namespace valmeko {

// Temperature t (start value in, solution out) at which the mixed two-phase
// pressure (1 - q) P(bubble) + q P(dew) equals p, with the vapour fraction q
// that matches value of property icode (17 quality: q given; 4 density; 5
// energy; 8 enthalpy; 19 entropy). dl, dv: saturated densities at t. A failure
// to converge is registered through ERRSET (error 151, tag "QITER2") for the
// caller to read from the error record; there is no error argument.
void QITER2(double& t, double p, double& q, double value, int icode, double& dl, double& dv);

}  // namespace valmeko
