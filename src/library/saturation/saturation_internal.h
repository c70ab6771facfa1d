#pragma once
// Helpers shared by the saturation routines (not for other subsystems).
#include <string>

#include "library/flash/flash_flags.h"
#include "library/setup/compositions.h"

namespace valmeko {

inline constexpr int kSatIterationFailed = 151;  // "Iteration failed to converge."
inline constexpr int kNoMessage = 999;           // failure code without a message text

// The phase-envelope splines and the envelope words belong to the envelope
// tracer, which this library does not build yet: no splines, no envelope type.
inline constexpr bool kEnvelopeSplinesAvailable = false;
inline constexpr int kEnvelopeCritical = 0;

// Gibbs energy [J/mol] at (t, d).
double GibbsEnergy(double t, double d, const CompVec& z);

}  // namespace valmeko

namespace valmeko {

// Liquid and vapour spinodal densities at t (provided by the density solver).
void LIQSPNDL(double t, const CompVec& z, double& d, int& ierr, std::string& herr);
void VAPSPNDL(double t, const CompVec& z, double& d, int& ierr, std::string& herr);

}  // namespace valmeko
