#include "library/flash/tp_flash_split_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/density_solver.h"
#include "library/flash/phase_split.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpfl2 {
namespace {

constexpr double kNearlyEqualFugacities = 1e-4;  // a split close enough to finish by substitution
// G / RT by which the liquid of z must lie below a split to refuse it: well
// above what the split's fugacities, equal to 10 tol, leave in its G.
constexpr double kLowerGibbs = 1e-6;

// Densities of the compositions x and y at P (from the values in Dl and Dv).
// False when one fails or the liquid is not the denser phase.
bool phase_densities(double T, double P, const CompVec& x, const CompVec& y, double& Dl, double& Dv) {
  int ierr = 0;
  std::string herr;
  DensityInto(T, P, x, Root::kLiquid, DensityStart::kFromD, Dl, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  DensityInto(T, P, y, Root::kVapour, DensityStart::kFromD, Dv, ierr, herr);
  return !StopsTheCall(ierr) && Dl > Dv;
}

// Fugacities of the phases and the largest relative difference of those of
// the components of z. False when one fails.
bool fugacity_difference(double T, const CompVec& z, const CompVec& x, const CompVec& y, double Dl, double Dv,
                         CompVec& fl, CompVec& fv, double& unequal) {
  int ierr = 0;
  std::string herr;
  FUGX(T, Dl, x, fl, ierr, herr);
  if (ierr > 0) return false;
  FUGX(T, Dv, y, fv, ierr, herr);
  if (ierr > 0) return false;
  unequal = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) unequal = std::max(unequal, std::abs(fl[i] - fv[i]) / std::abs(fv[i]));
  }
  return true;
}

// Largest relative difference of a density from the one at which the
// saturation routine's Newton iteration evaluated the fugacities, under which
// its fugacity difference stands for that of the split: a stiff liquid's ln f
// moves by some 1e4 times a relative change of its density, 1e-9 here, far
// below the kEqualFugacities a split is held to.
constexpr double kSameDensity = 1e-13;

// True when the saturation routine's Newton iteration met its convergence
// test at this T, P and these compositions.
bool newton_point(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  return k.kept && k.epoch == CONSTEPOCH.count && k.t == T && k.p == P && k.z == z && k.x == x && k.y == y;
}

// True, with the fugacity difference, when the saturation routine's Newton
// iteration met its convergence test at this split: the same T, P and
// compositions, and the densities solved again at P within kSameDensity of
// those it evaluated the fugacities at.
bool checked_by_newton(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double Dl,
                       double Dv, double& unequal) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  const auto same_density = [](double d, double kept) { return std::abs(d - kept) <= kSameDensity * kept; };
  if (!newton_point(T, P, z, x, y) || !same_density(Dl, k.dl) || !same_density(Dv, k.dv)) return false;
  unequal = k.unequal;
  return true;
}

// True, with the fugacity difference, when x, y, Dl and Dv are, bit for bit,
// the split at which the saturation routine's Newton iteration met its test,
// away from the critical point: its densities are the roots of the phases at
// T and P, and solving them again from themselves only reproduces them within
// the density solver's tolerance. Near the critical point (vapour denser than
// kNearCriticalDensities of the liquid) the phases' roots are ill-conditioned
// and are solved again.
bool newton_split(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double Dl, double Dv,
                  double& unequal) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  if (!newton_point(T, P, z, x, y) || k.dl != Dl || k.dv != Dv || !(Dv > 0.0 && Dv < kNearCriticalDensities * Dl))
    return false;
  unequal = k.unequal;
  return true;
}

}  // namespace

bool phase_fugacities(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double& Dl,
                      double& Dv, CompVec& fl, CompVec& fv, double& unequal) {
  return phase_densities(T, P, x, y, Dl, Dv) && fugacity_difference(T, z, x, y, Dl, Dv, fl, fv, unequal);
}

Split classify_split(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl,
                     double& Dv, double& q) {
  // The inner solve puts a fraction without a root in [0, 1] at 100 tol beyond it.
  if (q < -50.0 * tol || q > 1.0 + 50.0 * tol) return Split::kNone;
  q = std::clamp(q, 0.0, 1.0);
  double apart = 0.0, balance = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    apart = std::max(apart, std::abs(x[i] - y[i]));
    balance = std::max(balance, std::abs(z[i] - (1.0 - q) * x[i] - q * y[i]));
  }
  if (apart < kSameComposition || balance >= 10.0 * tol) return Split::kNone;
  // Each route can stop on a small step or a balance that closes while the
  // phases are still out of equilibrium (an incipient phase at a saturated
  // end): the fugacities decide.
  CompVec fl{}, fv{};
  double unequal = 0.0;
  if (!newton_split(T, P, z, x, y, Dl, Dv, unequal)) {
    if (!phase_densities(T, P, x, y, Dl, Dv)) return Split::kNone;
    if (!checked_by_newton(T, P, z, x, y, Dl, Dv, unequal) &&
        !fugacity_difference(T, z, x, y, Dl, Dv, fl, fv, unequal))
      return Split::kNone;
  }
  if (unequal <= kEqualFugacities) return Split::kGenuine;
  return unequal <= kNearlyEqualFugacities ? Split::kNearlyEqual : Split::kNone;
}

bool liquid_of_z_lower(double T, double P, const CompVec& z, double Dl, const CompVec& fl, CompVec& fz) {
  int ierr = 0;
  std::string herr;
  double Dz = Dl;
  DensityInto(T, P, z, Root::kLiquid, DensityStart::kFromD, Dz, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  FUGX(T, Dz, z, fz, ierr, herr);
  if (ierr > 0) return false;
  double g_split = 0.0, g_liquid = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(fl[i] > 0.0 && fz[i] > 0.0)) return false;
    g_split += z[i] * std::log(fl[i]);
    g_liquid += z[i] * std::log(fz[i]);
  }
  return g_liquid < g_split - kLowerGibbs;
}

}  // namespace tpfl2
}  // namespace valmeko
