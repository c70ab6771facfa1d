#pragma once
// The reverse-Polish equation reader and evaluator, as the transport section
// readers call it: in set-up mode (iflag -1 viscosity sets 1..5, -2 conductivity
// sets 6..9, -3 critical enhancement set 10) it reads the equation block of
// component icomp from the open fluid file. The equation-of-state subsystem
// defines it; until then a stand-in answers error 102.
#include <string>

#include "library/limits.h"
#include "platform/files.h"
#include "platform/one_based.h"

namespace valmeko {

double RPNEQN(int iflag, int icomp, platform::LineReader& unit, double T, double D,
              const platform::OneBased<double, kMaxComponents>& x, double eta, int& ierr, std::string& herr);

}  // namespace valmeko
