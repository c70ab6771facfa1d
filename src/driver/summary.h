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

// Writes the two-line notice that the simulation has not been completed.
void NOTDONE(platform::LineWriter& out);

}  // namespace condenser
