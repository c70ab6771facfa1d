#pragma once
// Pure-fluid test, molar masses, mole/mass conversions and fluid information of
// the loaded components. A composition holds the mole (or mass) fractions of
// components 1..nc; entry 0 is unused.
#include <algorithm>
#include <cmath>
#include <string>

#include "library/limits.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "platform/one_based.h"

namespace valmeko {

using CompVec = platform::OneBased<double, kMaxComponents>;

// True when the first nc mole fractions of a and b are equal: the key of the
// per-composition caches and stores is equal numbers, not nearly equal ones (a
// NaN never matches).
inline bool SameComposition(const CompVec& a, const CompVec& b, int nc) {
  for (int k = 1; k <= nc; ++k) {
    if (!(a[k] == b[k])) return false;
  }
  return true;
}

// A fraction this close to 1 makes a composition pure.
inline constexpr double kPureTolerance = 1.0e-12;
// Largest |sum - 1| of the fractions of a composition that is taken as given.
inline constexpr double kFractionSumTolerance = 1e-4;
// The composition test of the arguments check and of the range check: a
// fraction more than kFractionMargin below 0 (or, in the range check, above 1),
// or a sum of the fractions more than kCompositionSumTolerance away from 1, is
// refused.
inline constexpr double kFractionMargin = 1e-10;
inline constexpr double kCompositionSumTolerance = 5e-5;

// Sums the given fractions 1..n into sum. A sum within 0.01 of 100 is read as
// percentages, which become fractions (sum keeps the given total). False when
// the sum is neither 1, 100 nor 0.
bool AcceptFractionSum(int n, CompVec& f, double& sum);

// k: the single component of a pure composition, 0 for a mixture. Pure when
// fewer than two components are loaded (k = 1), when a pure component is
// forced, or when one fraction lies within 1e-12 of 1 (the first such).
// Inline: every evaluation asks it, often several times.
inline void PURECMP(const CompVec& x, int& k) {
  const int nc = FLDCONST.nc;
  if (nc < 2) {
    k = 1;
    return;
  }
  if (LIBFLAGS.icomppure > 0) {
    k = LIBFLAGS.icomppure;
    return;
  }
  const std::size_t loaded = std::min(static_cast<std::size_t>(nc), kMaxComponents);
  for (std::size_t i = 1; i <= loaded; ++i) {
    if (std::abs(x[i] - 1.0) < kPureTolerance) {
      k = static_cast<int>(i);
      return;
    }
  }
  k = 0;
}

// Exchanges the first nc entries of x and y, nc being the component count of
// the current set-up; entries beyond it are left alone.
void SWAPX(CompVec& x, CompVec& y);

// Molar mass of composition x [g/mol]; 1 when it would be 0 (|M| <= 1e-10).
double WMOLMX(const CompVec& x);

// v, or 1 when |v| <= 1e-10.
double ONEIFZ(double v);
// True when |v| > 1e-10.
bool NONZERO(double v);
// Molar mass of component i [g/mol], no range check beyond the table.
double WMCOMP(int i);

// Mole fractions to mass fractions, with the mixture molar mass [g/mol].
void XMASSFR(const CompVec& x, CompVec& w, double& wm);
// Mass fractions to mole fractions, with the mixture molar mass [g/mol].
void XMOLEFR(const CompVec& w, CompVec& x, double& wm);

// Molar quality and phase mole fractions to the mass quality and phase mass
// fractions, with the phase molar masses [g/mol]. Warning -19 for a quality
// outside 0..1 (the phase results are returned all the same).
void QMASS(double q, const CompVec& xl, const CompVec& xv, double& qkg, CompVec& xlkg,
           CompVec& xvkg, double& wliq, double& wvap, int& ierr, std::string& herr);
// The inverse of QMASS.
void QMOLE(double qkg, const CompVec& xlkg, const CompVec& xvkg, double& q, CompVec& xl,
           CompVec& xv, double& wliq, double& wvap, int& ierr, std::string& herr);

// Constants of component i: molar mass [g/mol], triple point, normal boiling
// point, critical temperature [K], critical pressure [kPa], critical density
// [mol/dm3], critical compressibility, acentric factor, dipole moment [debye]
// and gas constant [J/(mol K)]. An index beyond the loaded components gives 1
// for all and 8.3144598 for the gas constant.
void FLDINFO(int i, double& wmm, double& ttrp, double& tnbpt, double& tc, double& pc, double& dc,
             double& zc, double& acf, double& dip, double& rgas);

// Short name (12 characters), full name (80) and CAS number (12) of slot |i|;
// i < 0 gives the fluid-file name without its folder as full name, 1001..1041
// the hash number of component i - 1000 as short name.
void FLDNAME(int i, std::string& hnam, std::string& hn80, std::string& hcasn);

}  // namespace valmeko
