#pragma once
// Inputs of the tube-side correlations, stored by the coil solver at its entry.
//
// Units: m, g/mol, kPa.
#include "props/access/host_blocks.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// HTCPRM: inputs of the tube-side correlations, stored at the coil solver's entry.
struct HtcPrm {
  double DI = 0;  // tube inner diameter, m
  double WM = 0;  // mixture molar mass, g/mol
  CompVec Z{};    // overall mole fractions; components 1..kHtcComponents copied
  double PC = 0;  // critical pressure, kPa
};
extern thread_local constinit HtcPrm HTCPRM;

}  // namespace condenser
