#pragma once
// The simulation summary of a condenser run ("results\BT.RES" in inch-pound,
// "results\SI.RES" in SI units) and the notice left in both before the run.
#include "platform/files.h"

namespace condenser {

// Writes the whole summary of coil slot icoil to `out`, in SI units when
// IUNITS of TABLEHDR is 1 and in inch-pound units otherwise. Limits the
// outlet quality of COILRES to at most 1 and sets the temperature letter
// UNITCH of TABLEHDR.
void CNSUMM(int icoil, platform::LineWriter& out);

// Evaporator summary of the indoor coil of the whole-system variant from
// INDRES and the coil blocks of slot icoil (the title of slot 1), with the
// refrigerant mass flow rate rmass (kg/s). Units as CNSUMM. Nothing in the
// condenser program calls it.
void EVSUMM(platform::LineWriter& out, int icoil, double rmass);

// Writes the two-line notice that the simulation has not been completed.
void NOTDONE(platform::LineWriter& out);

}  // namespace condenser
