#include "library/flash/tp_flash_tie_line_start.h"

#include <string>

#include "library/eos/critical.h"
#include "library/flash/density_solver.h"
#include "library/flash/phase_stability.h"
#include "library/flash/tp_flash_split_checks.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpfl2 {
namespace {

// Lengths of the tie line through z tried from a stability trial, in steps
// from z to the trial phase.
constexpr double kTieLineScales[] = {2.0, 4.0};

// The saturation routine's Newton iteration started from the phases
// z +- scale (w - z) / 2 at q = 1/2, the one on the side of w the liquid when
// liquid_trial. True, with the split, when it ends on a genuine one.
bool split_along_tie_line(double T, double P, const CompVec& z, const CompVec& w, bool liquid_trial, double scale,
                          double& Dl, double& Dv, CompVec& x, CompVec& y, double& q) {
  CompVec near{}, far{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    near[i] = z[i] + 0.5 * scale * (w[i] - z[i]);
    far[i] = 2.0 * z[i] - near[i];
    if (z[i] > 0.0 && !(near[i] > 0.0 && far[i] > 0.0)) return false;
  }
  CompVec x1 = liquid_trial ? near : far, y1 = liquid_trial ? far : near;
  int ierr = 0;
  std::string herr;
  double Dl1 = 0.0, Dv1 = 0.0, q1 = 0.5, T1 = T, P1 = P, dbulk = 0.0;
  DensityInto(T, P, x1, Root::kLiquid, DensityStart::kNone, Dl1, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  DensityInto(T, P, y1, Root::kVapour, DensityStart::kNone, Dv1, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, kSplitAtTP, kSattpStartGiven, dbulk, Dl1, Dv1, x1, y1, q1, ierr, herr);
  }
  if (ierr > 0 || classify_split(T, P, z, kSaturationTolerance, x1, y1, Dl1, Dv1, q1) != Split::kGenuine) return false;
  x = x1, y = y1, Dl = Dl1, Dv = Dv1, q = q1;
  return true;
}

// Change of ln W_i in a pass at which a trial phase is taken as the start of
// the tie line: the saturation routine's Newton iteration settles the split
// from there, and further passes of the trial (a density solve each, slow to
// converge near the critical point) would only refine its start.
constexpr double kTrialSettled = 1e-6;

}  // namespace

bool split_from_stability_trial(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x,
                                CompVec& y, double& q) {
  if (FLASHFLAGS.satfallback != 0) return false;
  const int nc = FLDCONST.nc;
  int ierr = 0, kph = 0;
  std::string herr;
  double D = 1.0, P1 = P, dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
  CompVec lnf{}, W{};
  LNPHITP(kLnPhi, kph, T, D, P1, z, lnf, dpdt, dpdd, dddt, ierr, herr);
  if (ierr > 0) return false;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  CRITMX(z, tc, pc, dc, ierr, herr);
  if (stability_with_trial(T, P, z, D, W, ierr <= 0 && D > dc, kTrialSettled) != PhaseStability::kUnstable)
    return false;
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) sum += W[i];
  CompVec w{};
  for (int i = 1; i <= nc; ++i) w[i] = W[i] / sum;
  double Dw = 0.0;
  DensityInto(T, P, w, Root::kLiquid, DensityStart::kNone, Dw, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  for (double scale : kTieLineScales) {
    if (split_along_tie_line(T, P, z, w, Dw > D, scale, Dl, Dv, x, y, q)) return true;
  }
  return false;
}

}  // namespace tpfl2
}  // namespace valmeko
