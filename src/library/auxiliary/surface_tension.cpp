// Surface tension: the pure-fluid power sum and the parachor rule of mixtures.
#include "library/auxiliary/surface_tension.h"

#include <algorithm>
#include <cmath>

#include "library/auxiliary/auxiliary_store.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

constexpr double kNoDensity = 1e-20;                       // mol/dm3
constexpr double kMixtureTcAllowance = 1.0;                // K above the averaged Tc a mixture still gets
constexpr double kCorrespondingFraction = 0.9;             // components are evaluated at most at 0.9 Tc
// The reciprocal of kParachorPower, so root and power cancel: with x = y = 1 for one component,
// the rule gives back that component's own surface tension at unchanged densities.
constexpr double kParachorExponent = 0.25839793281653745;  // 1/3.87
constexpr double kParachorPower = 3.87;
constexpr double kSmallestDensityGap = 1e-6;  // mol/dm3
constexpr double kSmallestFraction = 0.01;    // of the mole-fraction average

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// Water or an alcohol without both pair values, outside the ignore-bounds switch.
bool refused() {
  if (LIBFLAGS.iwater <= 0 && LIBFLAGS.ialcohol <= 0) return false;
  if (FLASHFLAGS.ignorebounds != 0) return false;
  const auto& kij = ANCCOEF->stnpair[1];
  // A pair value of zero counts as missing. One nonzero value of the two is enough for a binary,
  // while three or more components are refused whatever their pairs hold.
  return FLDCONST.nc > 2 || (kij[1][2] == 0.0 && kij[2][1] == 0.0);
}

// The message of 518 names its own tag.
void refuse(int& ierr, std::string& herr) {
  ERRSET(kSurfaceTensionMixtureUnsupported, 0, "STN", "", 0.0, 0.0, 0.0, ierr, herr);
}

CompVec unit_composition(int i) {
  CompVec z{};
  z[slot(i)] = 1.0;
  return z;
}

// Saturated densities of pure component i at t, from the start values where saturation fails.
void component_densities(int i, double t, double& dl, double& dv) {
  const CompVec z = unit_composition(i);
  std::string herr;
  SatState sat = SaturationAtT(t, z, SatKind::kBubblePointUnchecked, herr);
  dl = sat.dl, dv = sat.dv;
  // Warnings count as failure here too, so any nonzero status replaces both densities by the
  // estimate. The estimate's own status is not passed on; the density-gap test in parachor_rule
  // has to catch a useless pair.
  if (sat.ierr == 0) return;
  double h = 0.0, s = 0.0;
  SATGUESS(kPhaseLiquidUnchecked, kGuessGivenT, kGuessUsual, 0, z, t, sat.p, dl, h, s, dv, sat.x, sat.ierr, herr);
}

// Parachor rule; false when a component or the combined sum is unusable.
bool parachor_rule(double t, double dl, double dv, const CompVec& x, const CompVec& y, double& sigma) {
  platform::OneBased<double, kMaxComponents> parachor{};
  double average = 0.0;
  const int nc = FLDCONST.nc;
  for (int i = 1; i <= nc; ++i) {
    const std::size_t s = slot(i);
    const double tc = FLDCONST.tcrit[s];
    // Keeps tau at 0.1 or more, even for a component whose Tc lies below t. With Tc = 300 K and t
    // = 280 K, ti is 270 K and tau is 0.1.
    const double ti = std::min(t, kCorrespondingFraction * tc);
    double si = 0.0;
    int ierr = 0;
    std::string herr;
    STNK(i, 1.0 - ti / tc, si, ierr, herr);
    if (ierr > 0 || si <= 0.0) return false;
    double dli = 0.0, dvi = 0.0;
    component_densities(i, ti, dli, dvi);
    // The gap is the divisor of the parachor below, so nearly equal densities end the rule.
    if (std::abs(dli - dvi) < kSmallestDensityGap) return false;
    parachor[s] = std::pow(si, kParachorExponent) / (dli - dvi);
    average += x[s] * si;
  }
  double a = 0.0, b = 0.0;
  const auto& kij = ANCCOEF->stnpair[1];
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= nc; ++j) {
      const std::size_t si = slot(i), sj = slot(j);
      // Both orders of a pair are summed, so the mean of kij[i][j] and kij[j][i] takes effect.
      // Parachors 0.2 and 0.3 with a pair value of 0.1 give 0.5 * 0.9 * 0.5 = 0.225.
      const double pij = i == j ? parachor[si] : 0.5 * (1.0 - kij[si][sj]) * (parachor[si] + parachor[sj]);
      a += x[si] * x[sj] * pij;
      b += y[si] * y[sj] * pij;
    }
  }
  const double sum = dl * a - dv * b;
  // A negative base with the fractional power 3.87 would give NaN.
  if (sum < 0.0) return false;
  sigma = std::pow(sum, kParachorPower);
  return sigma / average >= kSmallestFraction;
}

}  // namespace

void STNK(int icomp, double tau, double& sigma, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const bool known = icomp >= 1 && icomp <= static_cast<int>(kMaxComponents);
  // An index out of range takes the standard-model code, so it ends in the "not available" error
  // before any table is read.
  const std::string& code = known ? MODELCODES.code[slot(icomp)][kModelStn] : kStandardModel;
  if (!same_code(code, "ST1")) {
    sigma = kUnsetValue;
    ERRSET(same_code(code, kStandardModel) ? kEquationNotAvailable : kUnknownModel, 0, "STNK", "", 0.0, 0.0, 0.0,
           ierr, herr);
    return;
  }
  sigma = 0.0;
  const std::size_t s = slot(icomp);
  const AncCoef& anc = *ANCCOEF;
  const std::size_t terms = static_cast<std::size_t>(std::max(0, anc.nsigma[s]));
  for (std::size_t k = 1; k <= terms; ++k) sigma += anc.sigma0[s][k] * std::pow(tau, anc.sigexp[s][k]);
}

void STNCOR(double t, double dl, double dv, const CompVec& x, const CompVec& y, double& sigma, int& ierr,
            std::string& herr) {
  sigma = kUnsetValue;
  int i = 0;
  PURECMP(x, i);
  double tc = 0.0, pc = 0.0, dc = 0.0;
  CRITLMIX(kCriticalByMoles, x, tc, pc, dc, ierr, herr);
  // The status of the averaging is dropped; the checks below set their own.
  ierr = 0;
  herr.clear();
  if (i == 0) tc += kMixtureTcAllowance;
  // Repeated from STN because STNSAT comes here without that check.
  if (i == 0 && refused()) {
    refuse(ierr, herr);
    return;
  }
  if (t > tc) {
    ERRSET(kTemperatureAboveCritical, 0, "STN", "", t, tc, 0.0, ierr, herr);
    return;
  }
  // A pure fluid needs only T and Tc. Its densities and y are ignored, which is why STN and STNSAT
  // skip saturation for it.
  if (i > 0) {
    STNK(i, 1.0 - t / tc, sigma, ierr, herr);
    return;
  }
  if (!same_code(MIXMODEL.hstn, "PAR")) {
    ERRSET(kUnknownModel, 0, "STN", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  if (!parachor_rule(t, dl, dv, x, y, sigma)) {
    // The rule may already have stored a value before its one-percent test failed.
    sigma = kUnsetValue;
    ERRSET(kIterationNotConverged, 0, "STN", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

void STN(double t, double& dl, double& dv, const CompVec& x, CompVec& y, double& sigma, int& ierr,
         std::string& herr) {
  sigma = kUnsetValue;
  ierr = 0;
  herr.clear();
  int i = 0;
  PURECMP(x, i);
  if (i == 0 && refused()) {
    refuse(ierr, herr);
    return;
  }
  // One missing density is enough to replace both, together with y, so that the three belong to
  // the same state.
  if (i == 0 && (dl <= kNoDensity || dv <= kNoDensity)) {
    const SatState sat = SaturationAtT(t, x, SatKind::kBubblePointUnchecked, herr, {t, 0.0, dl, dv, {}, y, ierr});
    dl = sat.dl, dv = sat.dv, y = sat.y, ierr = sat.ierr;
    // Only errors stop here; a warning is cleared when STNCOR resets the status.
    if (ierr > 0) return;
  }
  STNCOR(t, dl, dv, x, y, sigma, ierr, herr);
}

void STNSAT(double t, double& dl, const CompVec& x, double& sigma, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  sigma = kUnsetValue;
  int i = 0;
  PURECMP(x, i);
  double dv = 0.0;
  CompVec y{};
  if (i == 0) {
    const SatState sat = SaturationAtT(t, x, SatKind::kBubblePointUnchecked, herr, {t, 0.0, dl, dv, {}, y, ierr});
    dl = sat.dl, dv = sat.dv, y = sat.y, ierr = sat.ierr;
    double p = sat.p;
    // Unlike STN, a failed saturation is not final: start values stand in for it. They use
    // separate status variables, so that the saturation error survives if the estimate fails as
    // well, and a copy of t, which SATGUESS takes by reference.
    if (ierr != 0) {
      int ierr2 = 0;
      std::string herr2;
      double tt = t, h = 0.0, s = 0.0;
      SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, x, tt, p, dl, h, s, dv, y, ierr2, herr2);
      if (ierr2 > 0) return;  // sigma unset, with the saturation error
      // The rule subtracts the vapour part from the liquid part, so the larger density must be dl.
      if (dv > dl) std::swap(dl, dv);
    }
  }
  STNCOR(t, dl, dv, x, y, sigma, ierr, herr);
}

}  // namespace valmeko
