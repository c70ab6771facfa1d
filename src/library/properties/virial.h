#pragma once
// Density virial coefficients of the current fluid or mixture at temperature
// T [K]: Z = 1 + B2 D + B3 D^2 + B4 D^3 + ... with B2 [dm3/mol], B3 [dm6/mol2],
// B4 [dm9/mol3]; temperature derivatives per K and per K^2.
//
// Every quantity is taken either from the residual Helmholtz derivatives at a
// very small density divided by the matching power of the density (valid for
// every model; 1e-8 mol/dm3, and 1e-4 mol/dm3 for B4 of a mixture), or, for a
// pure fluid of Helmholtz terms when every loaded component has model number
// 20, from the exact low-density expansion of each term, nonanalytic and
// third-block terms included. Results are 0 for T <= 0. Nothing is reported.
#include "library/setup/compositions.h"

namespace valmeko {

// B2, B3 and B4; spare is always 0.
void VIRSET(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare);

// The set of VIRSET with dB2/dT, d2B2/dT2, dB3/dT, d2B3/dT2, dB4/dT (dB4dT),
// d2B4/dT2 (d2B4dT2) and the acoustic virial coefficients betaa [dm3/mol] and
// gammaa [dm6/mol2]. T <= 1e-10 leaves every result 0.
void VIRALL(double T, const CompVec& x, double& B2, double& B3, double& B4, double& spare, double& dB2dT,
            double& d2B2dT2, double& dB3dT, double& d2B3dT2, double& dB4dT, double& d2B4dT2, double& betaa,
            double& gammaa);

// Acoustic second virial coefficient [dm3/mol]: w^2 = w0^2 (1 + betaa D + ...).
void BACOUS(double T, const CompVec& x, double& betaa);

// Acoustic third virial coefficient [dm6/mol2].
void CACOUS(double T, const CompVec& x, double& gammaa);

// Cross second virial coefficient B12 of a two-component mixture [dm3/mol];
// 0 unless two components are loaded and both fractions are positive.
void BCROSS(double T, const CompVec& x, double& B12);

void D4VIR(double T, const CompVec& x, double& B4);
void C3VIR(double T, const CompVec& x, double& B3);
void C3VIRT(double T, const CompVec& x, double& dB3dT);
void C3VIRTT(double T, const CompVec& x, double& d2B3dT2);
void B2VIRTT(double T, const CompVec& x, double& d2B2dT2);

}  // namespace valmeko
