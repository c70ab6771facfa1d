/*
 * Turns a tube end's pressure and specific enthalpy into phase data.
 */
#include "correlations/refrigerant_state.h"

#include "props/access/property_access.h"

namespace condenser {

RefrigerantState state_at_pressure_enthalpy(double P, double h) {
  RefrigerantState s;
  double hl = 0.0, hv = 0.0;
  // kJ/kg times g/mol gives the J/mol that HPINTB takes.
  HPINTB(P, h * REFCOMP.WMIX, REFCOMP.XMOLE, s.T, s.q, s.x, s.y, s.vl, s.vv, hl, hv);
  s.X = QMOLMS(s.q, s.x, s.y);
  return s;
}

}  // namespace condenser
