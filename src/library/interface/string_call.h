#pragma once
// VALMEKO: the library's text-driven entry. One call names the fluids or
// mixture, the two given properties, the wanted properties and a unit system,
// and returns the values, their units, the phase compositions and the quality.
#include <string>

#include "library/interface/call_cache.h"
#include "library/interface/unit_systems.h"
#include "library/setup/compositions.h"

namespace valmeko {

// hfld: fluid names separated by ";", "*", "#" or "|" (optionally with
// fractions), or a predefined mixture file; blank: the fluids loaded. hin: two
// letters of T, P, D, E, H, S, Q naming a and b (a third character chooses a
// root or phase), or a special input or command word. hout: property names, or
// a command word. iunits: unit system of a, b and the results. imass
// kMassFractions: z, x, y and q are mass-based. iflag 1: phase-envelope
// splines for a mixture; also the value of a "FLAGS" command and the node of
// "SPLINENODES". z may be rewritten (the composition of a predefined mixture, mass fractions).
void VALMEKO(const std::string& hfld, const std::string& hin, const std::string& hout, int iunits, int imass,
             int iflag, double a, double b, CompVec& z, ListValues& results, std::string& hunit, int& iunitcode,
             CompVec& x, CompVec& y, CompVec& x3, double& q, int& ierr, std::string& herr);

// VALMEKO with the fluids loaded and flag 0; results(1) in result, and the
// unit string in herr when there is no error.
void VALMEKO1(const std::string& hin, const std::string& hout, int iunits, int imass, double a, double b, CompVec& z,
              double& result, double& q, int& ierr, std::string& herr);

// VALMEKO on a mole basis; the unit string in herr when there is no error.
void VALMEKO2(const std::string& hfld, const std::string& hin, const std::string& hout, int iunits, int iflag,
              double a, double b, CompVec& z, ListValues& results, double& q, int& ierr, std::string& herr);

}  // namespace valmeko
