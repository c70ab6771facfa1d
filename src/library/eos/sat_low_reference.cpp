// SATLOWREF: the saturation state at the low end of the range, computed once.
#include <string>

#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
// A stored density at or above these is a computed one.
constexpr double kComputedLiquid = 1e-8;
constexpr double kComputedVapour = 1e-15;
// Marks a component whose low-temperature saturation state could not be computed.
constexpr double kFailedMarker = 1e-10;
// The mixture reference lies at this fraction of the critical temperature.
constexpr double kReducedReferenceTemperature = 0.72;

bool pseudo_pure(int icomp) { return icomp >= 1 && LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] == 1; }

// Modes 0 and 2: liquid and vapour density at 0.72 Tc of x, kept in the saturation cache.
void mixture_reference(int icomp, const CompVec& x, double& t, double& p, double& dl, double& dv, int& ierr,
                       std::string& herr) {
  p = 0.0;
  double& cached_liquid = SATCACHECMN.dlref;
  double& cached_vapour = SATCACHECMN.dvref;
  if (cached_liquid < kComputedLiquid) {
    double tc = 0.0, pc = 0.0, dc = 0.0;
    CRITMX(x, tc, pc, dc, ierr, herr);
    t = kReducedReferenceTemperature * tc;
    SatState sat = SaturationAtT(t, x, SatKind::kBubblePoint, herr, {t, p, dl, dv, {}, {}, ierr});
    if (sat.ierr == 0) cached_liquid = sat.dl;
    if (pseudo_pure(icomp)) sat = SaturationAtT(t, x, SatKind::kDewPoint, herr, sat);
    if (sat.ierr == 0) cached_vapour = sat.dv;
    p = sat.p, ierr = sat.ierr;
  }
  dl = cached_liquid;
  dv = cached_vapour;
}

// Modes 0 and 1: the component's saturation state at its lower limit, kept in its triple-point values.
void component_reference(int icomp, const CompVec& x, double& t, double& p, double& dl, double& dv, int& ierr,
                         std::string& herr) {
  const auto k = static_cast<std::size_t>(icomp);
  t = FLDCONST.tmeos[k];
  if (FLDCONST.dtpv[k] < kComputedVapour) {
    SatState sat = SaturationAtT(t, x, SatKind::kDewPoint, herr, {.ierr = ierr});
    if (sat.ierr != 0) {
      FLDCONST.dtpv[k] = kFailedMarker;
    } else {
      FLDCONST.dtpv[k] = sat.dv;
      if (pseudo_pure(icomp)) sat = SaturationAtT(t, x, SatKind::kBubblePoint, herr, sat);
      FLDCONST.ptpn[k] = sat.p;
      FLDCONST.dtpn[k] = sat.dl;
    }
    ierr = sat.ierr;
  }
  p = FLDCONST.ptpn[k];
  dl = FLDCONST.dtpn[k];
  dv = FLDCONST.dtpv[k];
}
}  // namespace

void SATLOWREF(int mode, int icomp, const CompVec& x, double& t, double& p, double& dl, double& dv, int& ierr,
               std::string& herr) {
  ierr = 0;
  herr = std::string(kMessageLength, ' ');
  // A slot beyond the tables is taken as the mixture.
  const int k = (icomp >= 1 && icomp <= static_cast<int>(kComponentSlots)) ? icomp : 0;
  if (k > 0) {
    t = FLDCONST.ttpn[static_cast<std::size_t>(k)];
  } else {
    double tmax = 0.0, dmax = 0.0, pmax = 0.0;
    MODLIMIT("EOS", x, t, tmax, dmax, pmax);
  }
  if (mode == kLowReferenceBoth || mode == kLowReferenceReduced) mixture_reference(k, x, t, p, dl, dv, ierr, herr);
  if ((mode == kLowReferenceBoth || mode == kLowReferenceComponent) && k > 0)
    component_reference(k, x, t, p, dl, dv, ierr, herr);
}

double LowLimitSaturationPressure(int icomp, const CompVec& x) {
  const auto k = static_cast<std::size_t>(icomp);
  if (FLDCONST.dtpv[k] < kComputedVapour) {
    double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
    int ierr = 0;
    std::string herr;
    SATLOWREF(kLowReferenceComponent, icomp, x, t, p, dl, dv, ierr, herr);
  }
  return FLDCONST.ptpn[k];
}

}  // namespace valmeko
