#pragma once
// Extended corresponding states for transport: a fluid or a mixture, treated
// as one equivalent substance, is mapped onto a reference fluid with its own
// correlations; the reference fluid's density-dependent parts are carried over
// with scale factors, shape corrections and molar-mass terms, the dilute-gas
// parts come from Lennard-Jones parameters.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Viscosity [uPa s] and thermal conductivity [W/(m K)] at T [K], D [mol/dm3]
// and composition x; both -9999990 when not computed.
void TRNECS(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr);
// True while TRNECS runs (the critical enhancement, which TRNECS calls, must not call it again).
bool TrnecsActive();

// Viscosity and conductivity shape corrections of component slot i at reduced T x1 and density x2.
double PSIETA(int i, double x1, double x2);
double CHITCX(int i, double x1, double x2);
// Internal (Eucken) factor of slot i at T.
double FINTPOL(int i, double T);

// Per-component working values of the mixing rules.
struct EcsWork {
  platform::OneBased<double, kMaxComponents> fc{}, hc{}, Meff{}, eta0{}, a{}, b{};
};
// Mode 3: Meff(i) from one component's ratio; mode 1: the viscosity sum S;
// mode 2: the conductivity sum S and the dilute conductivity Sint.
void ECSMIXR(int mode, int r, int i, double Dp, const CompVec& x, EcsWork& w, double ratio, double& S, double& Sint);
// Dilute-gas viscosity of a mixture [uPa s].
double ETA0MX(double T, const CompVec& x);

// Conformal state of slot `slot` for the target residual Helmholtz energy
// alphaR and compressibility factor Z (mode 0: f = T/T0, h = D0/D; mode 1:
// factors relative to the outer mapping fMix, hMix).
void CONFTD(int slot, int mode, double alphaR, double Z, double T, double D, double& T0, double& D0, double& f,
            double& h, double fMix, double hMix, double fGuess, double hGuess, int& ierr, std::string& herr);
// Mode 1 maps composition x onto refSlot (T0, D0, alphaR, Z, f, h only); mode 0
// maps component icomp and also gives its excess viscosity and background
// conductivity through the reference fluid.
void ECSCNF(int mode, int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr,
            std::string& herr, int refSlot, double& T0, double& D0, double& alphaR, double& Z, double& f, double& h);
// T0 and D0 of the last successful conformal mapping.
void LastConformalState(double& T0, double& D0);
// Sets them, as a repeated mapping would have left them.
void KeepConformalState(double T0, double D0);

// Value k (1..9: bSigma, bEps, bEtaF, bEtaH, bTcxDil, bTcxF, bTcxH, bEtaDil1,
// bEtaDil2) of the transport line of pair (i, j) of the mixture file, 0 when
// the pair has none. Kept by the mixture set-up.
double TransportPairValue(int k, int i, int j);

}  // namespace valmeko
