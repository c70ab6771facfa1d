#pragma once
// The property library's routines at temperature and density that the
// correlations and the coil call themselves, in the library's units (K, mol/L,
// J/mol, uPa s, W/(m K), N/m): heat capacities, enthalpy, transport properties
// and the surface tension of a saturated liquid. The layers above the property
// access reach the library only through these doors.
#include "library/auxiliary/surface_tension.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/transport/transport_entry.h"

namespace condenser {

using valmeko::CPCVTD;  // cv and cp at T and D
using valmeko::HOFTD;   // enthalpy at T and D
using valmeko::STNSAT;  // surface tension at T and the saturated-liquid density
using valmeko::TRNPRP;  // viscosity and thermal conductivity at T and D

}  // namespace condenser
