#pragma once
// The simulation's refrigerant: its composition and its critical point. The
// main program fills both once the look-up table is read, the driver refreshes
// the mixture molar mass and the critical point, and the property access, the
// coil model and the correlations read them.
//
// Units: molar masses g/mol, K, kPa, molar volumes L/mol.
#include "library/services/arithmetic.h"
#include "platform/one_based.h"

namespace condenser {

// Composition vector: mole (or mass) fractions of refrigerant components 1..20,
// the same type the property library takes.
using valmeko::CompVec;

// REFCOMP: the refrigerant's composition data.
struct RefComp {
  CompVec WM{};       // component molar masses, g/mol
  double PCH = 0.0;   // critical pressure of the composition last given to CRITW, kPa
  double PCH2 = 0.0;  // critical pressure kept by the table configuration dialog, kPa
  CompVec XMASS{};    // mass fractions as the look-up table gives them
  CompVec XMOLE{};    // overall mole fractions, derived from XMASS and WM
  double WMIX = 0.0;  // mixture molar mass, g/mol (the coil solver recomputes and stores it back)
};
extern thread_local constinit RefComp REFCOMP;

// HOSTCRIT: critical point of the refrigerant and the settings of the property
// access's inverse state searches.
struct HostCrit {
  double TCRIT = 0.0;  // critical temperature, K
  double PCRIT = 0.0;  // critical pressure, kPa
  double VCRIT = 0.0;  // critical molar volume (1 / critical density), L/mol
  double W0 = 0.0;     // mole-fraction threshold of the tie-line weighting; nothing sets it
  double TOLH = 0.0;   // entropy tolerance of the one-phase entropy searches, J/(mol K); nothing sets it
  int ITMAXH = 0;      // pass limit of those searches; nothing sets it
  int ISTFLG = 0;      // cleared by the entropy searches
  double QLAST = 0.0;  // quality of the latest table interpolation at given T and P with an upper-row bracket
};
extern thread_local constinit HostCrit HOSTCRIT;

}  // namespace condenser
