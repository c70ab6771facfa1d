// LNPHITP: logarithmic fugacities of one phase at temperature and pressure,
// with the phase identification from the curvature of the isotherm.
#include <cmath>

#include "library/eos/critical.h"
#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr double kFailedRoot = 1e36;  // residual Gibbs energy of a root that was not found

// Density of the root of lower residual Gibbs energy (the vapour root on a
// tie); the error of the vapour solution when neither root is found.
void stable_root(double T, double P, const CompVec& x, double& D, int& ierr, std::string& herr) {
  double gibbs[3] = {0.0, kFailedRoot, kFailedRoot};
  double density[3] = {0.0, 0.0, 0.0};
  for (int phase : {kPhaseLiquid, kPhaseVapour}) {
    DensityInto(T, P, x, RootOfCode(phase), DensityStart::kNone, density[phase], ierr, herr);
    if (ierr != 0) continue;
    double ar = 0.0;
    RESAG(T, density[phase], x, ar, gibbs[phase]);
  }
  if (gibbs[kPhaseLiquid] == kFailedRoot && gibbs[kPhaseVapour] == kFailedRoot) return;
  ierr = 0;
  herr.clear();
  D = gibbs[kPhaseLiquid] < gibbs[kPhaseVapour] ? density[kPhaseLiquid] : density[kPhaseVapour];
}

// Critical density of x as CRITMX gives it. Only the density tells the phases
// apart here, so a mixture's estimate leaves its pressure (an evaluation of the
// equation of state at the critical point) unevaluated.
double critical_density(const CompVec& x) {
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    CRITMX(x, tc, pc, dc, ierr, herr);
    return dc;
  }
  bool pending = false;
  CRTHMXDeferred(x, tc, pc, dc, pending, ierr, herr);
  CriticalFloors(tc, pc, dc);
  return dc;
}

void identify_phase(double T, double D, double dc, const CompVec& x, int& kph, double& dpdt, double& dpdd,
                    double& dddt) {
  if (D > 2.0 * dc || D < dc / 5.0) {
    kph = D > 2.0 * dc ? kPhaseLiquid : kPhaseVapour;
    double p = 0.0, dddp = 0.0, dtdp = 0.0, dtdd = 0.0;
    PDERIV(T, D, x, p, dpdd, dpdt, dddp, dddt, dtdp, dtdd);
    return;
  }
  PvtDerivatives pd{};
  PVTDRV(T, D, x, pd);
  dpdd = pd[1];
  dpdt = pd[2];
  dddt = pd[7];
  double curvature = 2.0;
  if (dpdt != 0.0 && dpdd != 0.0) curvature = 2.0 - (pd[5] / dpdt - pd[3] / dpdd) * D;
  kph = curvature > 1.0 ? kPhaseLiquid : kPhaseVapour;
}

}  // namespace

void LNPHITP(int mode, int& kph, double T, double& D, double& P, const CompVec& x, CompVec& lnf, double& dpdt,
             double& dpdd, double& dddt, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  for (std::size_t i = 1; i <= nc; ++i) lnf[i] = 1.0;
  if (D <= 0.0) {
    ierr = kFailedWithoutMessage;
    return;
  }
  {
    NestingGuard nested;
    const double dc = critical_density(x);
    if (mode == kLnFugacityAtD) {
      PRESTD(T, D, x, P);
    } else if (kph == kPhaseLiquid || kph == kPhaseVapour) {
      DensityInto(T, P, x, RootOfCode(kph), DensityStart::kFromD, D, ierr, herr);
      if (ierr != 0) DensityInto(T, P, x, OtherRoot(RootOfCode(kph)), DensityStart::kNone, D, ierr, herr);
    } else {
      stable_root(T, P, x, D, ierr, herr);
    }
    if (ierr > 0) return;
    if (D == 0.0) D = 1e-20;
    if (D < 1e-20) D = dc + 1e-20;

    const double rt = GASCONST.rxgas * T;
    const double z = P / (D * rt);
    if (std::abs(z) > 100.0) {
      ERRSET(kIterationNotConverged, 0, "LNPHITP", "", 0.0, 0.0, 0.0, ierr, herr);
    } else {
      CompVec dadn{}, dnadn{};
      PHIDERV(mode == kLnPhi ? kFirstLevel : kFullLevel, T, D, x, dadn, dnadn, ierr, herr);
      if (ierr != 0) return;
      const double shift = mode == kLnPhi ? -std::log(z) : std::log(D * GASCONST.rxgas * T / 1000.0);
      for (std::size_t i = 1; i <= nc; ++i) {
        if (std::abs(dnadn[i]) >= 100.0) {
          ERRSET(kIterationNotConverged, 0, "LNPHITP", "", 0.0, 0.0, 0.0, ierr, herr);
          break;
        }
        lnf[i] = dnadn[i] + shift;
      }
    }
    if (ierr == 0) identify_phase(T, D, dc, x, kph, dpdt, dpdd, dddt);
  }
  GETERRMSG(ierr, herr);
}

void FugacityDerivatives(std::span<double> dphidnj, CompVec& dphidt, CompVec& dphidp) {
  constexpr std::size_t kLead = kMaxComponents;
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  for (std::size_t j = 1; j <= nc; ++j) {
    for (std::size_t i = 1; i <= nc; ++i) {
      const std::size_t at = (i - 1) + kLead * (j - 1);
      if (at < dphidnj.size()) dphidnj[at] = MIXDERIV.dphidnj[i][j];
    }
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    dphidt[i] = MIXDERIV.dphidt[i];
    dphidp[i] = MIXDERIV.dphidp[i];
  }
}

}  // namespace valmeko
