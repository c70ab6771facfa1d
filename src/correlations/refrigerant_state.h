#pragma once
// The refrigerant state at a tube end, as the pressure-drop routines of the
// bends and jumpers need it: from the pressure and the specific enthalpy that
// the coil solver stores per tube.
#include "props/access/host_blocks.h"

namespace condenser {

struct RefrigerantState {
  double T = 0.0;   // temperature, K
  double q = 0.0;   // molar quality
  double X = 0.0;   // mass quality
  double vl = 0.0;  // liquid molar volume, L/mol
  double vv = 0.0;  // vapour molar volume, L/mol
  CompVec x{};      // liquid mole fractions
  CompVec y{};      // vapour mole fractions
};

// State of the refrigerant (composition XMOLE of REFCOMP) at pressure P (kPa)
// and specific enthalpy h (kJ/kg), through HPINTB and QMOLMS.
RefrigerantState state_at_pressure_enthalpy(double P, double h);

}  // namespace condenser
