#pragma once
// Resets and emptying steps that RESETL, SETUP and SETFLD apply to the stores
// of other library subsystems (saturation caches and envelope, Helmholtz and
// ideal-gas caches, departure cache, equation stores). Each subsystem defines
// the hook for its own blocks, so the set-up need not know their layout.
#include <cstddef>

namespace valmeko {

// Saturation caches (SATCACHECMN valid flag, SATEXTCMN extremum caches, `mixtyp`,
// lower-reference-point cache, the two doubles after the spline composition);
// level 1 and above also the envelope splines, status and extreme points.
void ResetSaturationState(int level);
// Each of the next three also advances CONSTEPOCH (setup_blocks.h).
// HLMCACHE: stored reduced temperatures and densities 0, all validity flags false.
void ResetHelmholtzCache();
// CP0PARMS: the nine per-component cache arrays of the ideal-gas routines 0.
void ResetIdealGasCaches();
// MIXPAIRS departure-function cache: stored states 0, flag texts blank; the
// stored mixture critical-point estimate forgotten.
void ResetDepartureCache();

// SETUP reload: Helmholtz and ideal-gas term counts and the reverse-Polish store
// (with its equation count) emptied.
void EmptyEquationStores();
// SETUP reload: the phase-envelope spline state emptied and the stored mixture
// critical point of SATEXTCMN set to 300 K, pressure and density 0.
void EmptySaturationStores();
// SETUP reload: mixture pair matrices emptied; `pairmodel` and `pairmatch` cleared.
void EmptyMixtureStores();
// SETUP reload: pair tables of the transport mixing rules and the four
// conductivity limits of TCXDATA cleared.
void EmptyTransportStores();
// SETFLD, start of a component file (slots 1..20): the twenty Peng-Robinson
// volume-translation terms of PRCONST 0.
void ClearPengRobinsonTerms(std::size_t icomp);
// SETFLD: the ideal-gas form of the component in CP0PARMS (101 or 102).
void SetIdealGasForm(std::size_t icomp, int form);
// The reverse-Polish store emptied (a fluid file read again).
void EmptyReversePolishStore();

}  // namespace valmeko
