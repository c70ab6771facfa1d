#pragma once
// TEMPORARY: saturation states at given enthalpy, energy or entropy, which the
// enthalpy-entropy flash and the flash dispatcher call and whose own group is
// not in the tree yet. The declarations go when their own header lands; the
// stand-ins live in saturation_caloric_standin.cpp.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Saturation states whose molar enthalpy (the internal energy while the
// energy switch of FLASHFLAGS is 1) equals h: nroot (0, 1 or 2) roots, each
// with its branch flag k, T [K], P [kPa] and D [mol/dm3]. kph < 3 all roots on
// the liquid-vapour boundary, 3 the melting line, 4 the sublimation line.
void SATH(double h, const CompVec& z, int kph, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& ierr, std::string& herr);

// The same for the internal energy e.
void SATE(double e, const CompVec& z, int kph, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& ierr, std::string& herr);

// The same for the entropy s, with up to three roots.
void SATS(double s, const CompVec& z, int kph, int& nroot, int& k1, double& T1, double& P1, double& D1, int& k2,
          double& T2, double& P2, double& D2, int& k3, double& T3, double& P3, double& D3, int& ierr,
          std::string& herr);

}  // namespace valmeko
