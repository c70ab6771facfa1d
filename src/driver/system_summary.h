#pragma once
// System summary writers of the whole-system variant: the summary assembled
// from other result files and the table of capacities, powers and cycle state
// points. Nothing in the condenser program calls them.
namespace condenser {

// Writes "results\BT.txt" (flag 0, inch-pound) or "results\SI.txt" (flag 1):
// head, data files and titles, then copies of the system table and of the
// indoor-coil and outdoor-coil summaries.
void SYSSUM(int iunit);

// System table in SI units into "results\resSI.txt": rmass refrigerant mass
// flow (kg/s), pcomp compressor power (kW), icoil the coil slot for the slab count.
void SPTBSI(double rmass, double pcomp, int icoil);

// The same table in inch-pound units into "results\resbt.txt".
void SPTBBT(double rmass, double pcomp, int icoil);

// The SI table without the unit line, short state fields, into "results\result.txt".
void SPTBRS(double rmass, double pcomp, int icoil);

}  // namespace condenser
