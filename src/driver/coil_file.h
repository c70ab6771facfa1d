#pragma once
// The coil-description file ("hx\vesk.DAT"): title, geometry and materials,
// tube rows, the tube-connection table, the air-velocity profile, the three
// correction multipliers, the air flow and the fan power.
#include <string>

namespace condenser {

// Reads the coil description `fname` into coil slot `icoil` of COILGEO (with
// the title), AIRPROF and HXMULT: lengths mm -> m, the equivalent fin diameter,
// the row and tube counts, the air mass flow of one slab and the prepared
// velocity profile (first point at 0, last at the face height). A missing file,
// a value that cannot be read, a value outside the coil blocks' limits or a
// physically impossible value (diameters, pitches, length and face height not
// positive, an outer diameter not above the inner one, a fin pitch not above
// the fin thickness, conductivities not positive, negative multipliers or
// velocities, no air flow, anything not finite) is reported on the console
// (naming the file, line, field and value) and stops the run.
void RDHXF(const std::string& fname, int icoil);

}  // namespace condenser
