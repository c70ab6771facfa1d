#pragma once
// Melting and sublimation lines of the components and their mixture forms.
// T in K, pressure in kPa.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Special temperature inputs of the water melting lines: the lowest triple
// point (solid-solid-liquid) is returned in place of a melting pressure; with
// kLowestTriplePointDensity the second pressure output holds the liquid density there.
inline constexpr double kLowestTriplePoint = -999.0;
inline constexpr double kLowestTriplePointDensity = -998.0;

// Melting pressure of component |icomp|; a negative icomp selects the ice-Ih
// branch of the water lines where two branches exist.
void MELTK(int icomp, double t, double& p, int& ierr, std::string& herr);
void SUBLK(int icomp, double t, double& p, int& ierr, std::string& herr);
// Ordinary and heavy water: p the melting pressure of the highest-pressure
// branch, p2 the ice-Ih branch (or p where there is none). t is in and out.
void MELTH2O(double& t, double& p, double& p2);
void MELTD2O(double& t, double& p, double& p2);
// The two-branch melting form "MLP" alone, without checks.
void MELT2B(int icomp, double t, double& p);
void MELTT(double t, const CompVec& x, double& p, int& ierr, std::string& herr);
void SUBLMX(double t, const CompVec& x, double& p, int& ierr, std::string& herr);

}  // namespace valmeko
