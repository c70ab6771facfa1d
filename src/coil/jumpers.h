#pragma once
// Refrigerant pressure drop of a jumper: a connection between two tubes that
// are not neighbours, priced as straight tube of the jumper's length at the
// state leaving the first tube.

namespace condenser {

// Drop DP (kPa) of the connection from tube I1 to I2 of slot ICOIL at mass
// flux G (kg/(m2 s)) and surface kind ISUR; 0 when the tubes are neighbours.
void JMPDP(int ICOIL, int I1, int I2, double G, int ISUR, double& DP);

// The same drop by the tube-side relations at refrigerant mass flow WR (kg/s).
// Nothing in the program calls it.
void JMPHTC(int ICOIL, int I1, int I2, double WR, double& DP);

}  // namespace condenser
