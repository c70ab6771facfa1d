// Enthalpy of vaporisation and the derivatives and heat capacities along the
// saturation line of a pure component.
#include "library/saturation/saturation_line.h"

#include <cmath>
#include <cstddef>

#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Saturation states come from the solvers SaturationAtT and SaturationAtP, and enthalpies, heat
// capacities and pressure derivatives are then evaluated at the phase densities those return.
// DPTSATK and CSATK share one routine that combines both phases through the Clapeyron equation,
// while CV2PK solves three neighbouring temperatures and differences them. HVAPZTN works on a full
// composition and may need separate bubble and dew solutions. Densities must be checked before
// they are used, because the formulas divide by them and by the difference of their reciprocals.
constexpr double kEqualDensities = 1e-5;  // the two phases are one: critical point or failed state
constexpr double kStepT = 0.01;           // K, temperature step of the finite differences

void fail(const char* tag, int& ierr, std::string& herr) {
  ERRSET(kIterationNotConverged, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
}

// Components count from 1, so slot 0 stays zero; an icomp outside 1..nc gives an all-zero
// composition, not an error.
CompVec pure_composition(int icomp) {
  CompVec z{};
  if (icomp >= 1 && icomp <= FLDCONST.nc) z[static_cast<std::size_t>(icomp)] = 1.0;
  return z;
}

struct StdProps {
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0, hjt = 0.0;
};

StdProps standard_set(double t, double d, const CompVec& z) {
  StdProps r;
  PROPSTD(t, d, z, r.p, r.e, r.h, r.s, r.cv, r.cp, r.w, r.hjt);
  return r;
}

// (dv/dT)_P = (dP/dT)_D / (D^2 (dP/dD)_T) at (t, d).
double volume_expansion(double t, double d, const CompVec& z) {
  double dpdd = 0.0, dpdt = 0.0;
  PDERD(t, d, z, dpdd);
  PDERT(t, d, z, dpdt);
  // Has no guard against d = 0: both callers reject non-positive phase densities before coming
  // here.
  return dpdt / (dpdd * d * d);
}

void saturation_slope(const char* tag, int icomp, double t, int kph, double& p, double& d, double& csat,
                      double& dpdt, int& ierr, std::string& herr) {
  csat = 0.0, dpdt = 0.0;
  const CompVec z = pure_composition(icomp);
  const SatState sat = SaturationAtT(t, z, static_cast<SatKind>(kph), herr, {t, p, 0.0, 0.0, {}, {}, ierr});
  p = sat.p, ierr = sat.ierr;
  const double dl = sat.dl, dv = sat.dv;
  // Must precede the divisions below: equal densities make dvol zero. csat and dpdt are already
  // zero, so clearing p and d leaves every numeric output at 0.
  if (std::abs(dl - dv) < kEqualDensities || ierr > 0 || dl <= 0.0 || dv <= 0.0) {
    p = 0.0, d = 0.0;
    return fail(tag, ierr, herr);
  }
  d = kph == kPhaseVapour ? dv : dl;
  const double hl = standard_set(t, dl, z).h, hv = standard_set(t, dv, z).h;
  const double dvol = 1.0 / dl - 1.0 / dv;
  // Equals cp - T (dP/dT)sat (dv/dT)_P; T cancels against the one in the Clapeyron slope, so it
  // does not appear.
  csat = standard_set(t, d, z).cp - (hl - hv) * volume_expansion(t, d, z) / dvol;
  // Liquid minus vapour in both differences: each is negative below the critical point, so the
  // slope comes out positive.
  dpdt = (hl - hv) / dvol / t;
}

}  // namespace

void HVAPZTN(double t, double p, const CompVec& z, int iflag, double& hvap, double& dh0, int& ierr,
             std::string& herr) {
  hvap = dh0 = 0.0;
  int icomp = 0;
  PURECMP(z, icomp);
  const bool pure = icomp > 0;
  double tsat = t, dl = 0.0, dv = 0.0;
  int e1 = 0, e2 = 0;
  std::string h1, h2;
  if (iflag == 2) {
    const SatState bub = SaturationAtP(p, z, SatKind::kBubblePoint, h1);
    dl = bub.dl, dv = bub.dv, e1 = bub.ierr;
    // A mixture's bubble point yields the density of an incipient vapour of composition y, but hv
    // is taken at z. The dew point supplies the vapour density at z, started from the bubble
    // result.
    if (!pure) {
      const SatState dew =
          SaturationAtP(p, z, SatKind::kDewPoint, h2, std::nullopt, {0.0, 0.0, 0.0, bub.dv, bub.x, bub.y});
      dv = dew.dv, e2 = dew.ierr;
    }
    tsat = pure || t <= 0.0 ? bub.t : t;
  } else {
    const SatState bub = SaturationAtT(t, z, SatKind::kBubblePoint, h1, {.p = p});
    dl = bub.dl, dv = bub.dv, e1 = bub.ierr;
    if (!pure) {
      const SatState dew = SaturationAtT(t, z, SatKind::kDewPoint, h2, {t, bub.p, 0.0, bub.dv, bub.x, bub.y});
      dv = dew.dv, e2 = dew.ierr;
    }
  }
  // Only positive codes fail; a negative one passes and ierr is left untouched.
  if (e1 > 0 || e2 > 0) return fail("HVAPZTN", ierr, herr);
  double hl = 0.0, hv = 0.0, h0 = 0.0;
  HSEPRP(kLetterEnthalpy, tsat, dl, z, hl);
  HSEPRP(kLetterEnthalpy, tsat, dv, z, hv);
  HSEPRP(kLetterEnthalpy, tsat, 0.0, z, h0);
  hvap = hv - hl;
  dh0 = h0 - hl;
}

void DPTSATK(int icomp, double t, int kph, double& p, double& d, double& csat, double& dpdt, int& ierr,
             std::string& herr) {
  saturation_slope("DPTSATK", icomp, t, kph, p, d, csat, dpdt, ierr, herr);
}

void CSATK(int icomp, double t, int kph, double& p, double& d, double& csat, int& ierr, std::string& herr) {
  double dpdt = 0.0;
  saturation_slope("CSATK", icomp, t, kph, p, d, csat, dpdt, ierr, herr);
}

void CV2PK(int icomp, double t, double& d, double& cv2p, double& csat, int& ierr, std::string& herr) {
  cv2p = 0.0;
  const CompVec z = pure_composition(icomp);
  struct Sat {
    double p = 0.0, dl = 0.0, dv = 0.0;
  };
  Sat at[3];  // at t, t + step, t - step
  const double temps[3] = {t, t + kStepT, t - kStepT};
  // Order matters: the centre temperature is solved first, and its phases seed the two offset
  // solutions.
  SatState sat{.ierr = ierr};  // its phases and error number carry from call to call
  for (int k = 0; k < 3; ++k) {
    sat = SaturationAtT(temps[k], z, SatKind::kBubblePoint, herr, {temps[k], 0.0, 0.0, 0.0, sat.x, sat.y, sat.ierr});
    at[k] = {sat.p, sat.dl, sat.dv};
    ierr = sat.ierr;
    if (StopsTheCall(ierr)) return fail("CV2PK", ierr, herr);
  }
  const Sat& s = at[0];
  // Writes back to the caller's d; the last term of cv2p then vanishes.
  if (d <= 0.0) d = s.dl;
  if (std::abs(s.dl - s.dv) < kEqualDensities || s.dl <= 0.0 || s.dv <= 0.0) return fail("CV2PK", ierr, herr);
  const double hl = standard_set(t, s.dl, z).h, hv = standard_set(t, s.dv, z).h;
  const double slope = (hv - hl) / t / (1.0 / s.dv - 1.0 / s.dl);
  csat = standard_set(t, s.dl, z).cp - t * slope * volume_expansion(t, s.dl, z);
  // Central difference over 2 x 0.01 K: densities 19.9996 above and 20.0004 below give -0.0008 x
  // 50 = -0.04 mol/dm3 per K.
  const double ddl_dt = (at[1].dl - at[2].dl) * 0.5 / kStepT;
  // Dividing by 1e-4 K2 magnifies pressure noise ten-thousandfold, so a smaller step would demand
  // tighter convergence of the solver.
  const double d2p_dt2 = (at[2].p + at[1].p - 2.0 * s.p) / (kStepT * kStepT);
  // The first two terms give the two-phase value at the liquid boundary; the third moves it
  // linearly in molar volume from 1/dl to 1/d.
  cv2p = csat + slope * ddl_dt * t / (s.dl * s.dl) + t * d2p_dt2 * (1.0 / d - 1.0 / s.dl);
}

}  // namespace valmeko
