#pragma once
// The per-tube result table "results\VESK.RES": the zero frame written before
// the coil is simulated and the final table written after the run.
#include "platform/files.h"

namespace condenser {

// Zero frame of the table for coil slot icoil: totals, refrigerant, air and
// heat-transfer-resistance blocks, every value 0.
void HXTAB0(platform::LineWriter& out, int icoil);

// Final table of coil slot icoil: coil totals (with the fan power), then one
// refrigerant line and one air line per tube. Leaves the tube qualities of
// TUBEX limited to at least 0.
void VSKTAB(platform::LineWriter& out, int icoil);

// Variant of the final table: head line without units, Tsatout before Tsub,
// the tube flow fraction within a slab, temperatures with 273.15 in single
// precision. Nothing in the program calls it.
void VSKTB2(platform::LineWriter& out, int icoil);

// Table of the indoor (evaporator) coil of the whole-system variant with the
// heat-transfer resistances: coil line from INDRES with the slab flow rate
// rmass (kg/s), per-tube refrigerant and air lines, the resistances of
// TUBERES. Nothing in the program calls it.
void HXTABR(platform::LineWriter& out, int icoil, double rmass);

}  // namespace condenser
