#pragma once
// Air-side distribution of a coil: the share of the coil's air flow that
// passes every tube and, for tubes behind row 1, the tubes of the row in front
// whose air enters them.

namespace condenser {

// Fills IUP1, IUP2, FUP1, FUP2 and AIRFR of AIRDIST for coil slot icoil from
// the face-velocity profile AIRPROF and the tube layout of COILGEO. Problems
// with the profile are reported on the console; the run goes on.
void DISTR4(int icoil);

}  // namespace condenser
