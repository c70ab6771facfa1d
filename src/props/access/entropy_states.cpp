// Two-phase and any-phase states at given temperature and molar entropy.
#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/inverse_states.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"
#include "sim_services/case_failure.h"

namespace condenser {

namespace {

constexpr double kLowestBubblePressure = 10.0;  // kPa
constexpr double kSamePressure = 0.05;          // kPa
constexpr int kMaxPressurePasses = 20;
constexpr double kCriticalMargin = 10.0;  // K

[[noreturn]] void too_low(double T, double p_bubble) {
  throw CaseFailure{{" STIN called with a too low temperature", platform::free_line("T, PBUB =", T, p_bubble)}};
}

// Bubble point at T of z: pressure and phase volumes.
double bubble_pressure(double T, const CompVec& z, CompVec& y, double& vl, double& vv) {
  // SATTW gets a copy, so the caller's overall composition cannot change.
  CompVec x = z;
  double P = 0.0;
  int ierr = 0;
  SATTW(T, x, y, P, vl, vv, true, ierr);
  return P;
}

double dew_pressure(double T, const CompVec& z, CompVec& x, double& vl, double& vv) {
  CompVec y = z;
  double P = 0.0;
  int ierr = 0;
  SATTW(T, x, y, P, vl, vv, false, ierr);
  return P;
}

// The two-phase state of STIN from its bubble point on.
void two_phase(double s, double T, const CompVec& z, double p_bubble, double vl_bubble, double vv_bubble, double& P,
               double& h, double& v, double& q, CompVec& x, CompVec& y, double& vl, double& vv, double& sl, double& sv) {
  if (p_bubble < kLowestBubblePressure) too_low(T, p_bubble);
  vl = vl_bubble;
  vv = vv_bubble;
  // At the bubble point the liquid has the overall composition, hence z here. This must come
  // before dew_pressure, which overwrites vl.
  sl = STVW(T, vl, z);
  x = z;
  if (HOSTNC.NC <= 1) {
    P = p_bubble;
    sv = STVW(T, vv, z);
    // Lever rule on entropy: sl = 100, sv = 180 and s = 140 give q = 0.5. The pressure needs no
    // search, since a pure fluid boils at one pressure for a given T.
    q = (s - sl) / (sv - sl);
    x[1] = y[1] = 1.0;
  } else {
    const double p_dew = dew_pressure(T, z, x, vl, vv);
    sv = STVW(T, vv, z);
    q = (s - sl) / (sv - sl);
    // First guess, linear in quality: q = 0 gives the bubble pressure and q = 1 the dew pressure.
    P = q * p_dew + (1.0 - q) * p_bubble;
    if (std::abs(p_dew - p_bubble) >= kSamePressure) {
      // The dew point serves as the previous iterate: at q = 1 the entropy residual is s - sv.
      double p_prev = p_dew, r_prev = s - sv;
      bool converged = false;
      for (int n = 0; n < kMaxPressurePasses && !converged; ++n) {
        int nc = 0;
        TPFLW(P, T, z, x, y, q, nc, vl, vv);
        sv = STVW(T, vv, y);
        sl = STVW(T, vl, x);
        const double r = s - q * sv - (1.0 - q) * sl;
        if (std::abs(r) < 1e-6) {
          converged = true;
          break;
        }
        // The last pressure change is scaled by the ratio of residuals. With P = 900, p_prev =
        // 800, r = 2 and r_prev = -10 the next pressure is 880. The clamp keeps it between the dew
        // and bubble pressures, where two phases exist, and needs p_dew as the lower bound.
        const double p_next = std::clamp(P - (p_prev - P) * r / r_prev, p_dew, p_bubble);
        p_prev = P;
        r_prev = r;
        P = p_next;
      }
      if (!converged) {
        platform::write_line(" ROUTINE STIN DID NOT CONVERGE;");
        platform::write_line(" S,T,X,DS2:");
      }
    }
  }
  const double hl = enthalpy_tv(T, vl, x);
  const double hv = enthalpy_tv(T, vv, y);
  h = hl + q * (hv - hl);
  v = q * vv + (1.0 - q) * vl;
}

}  // namespace

// Does not check that s lies between the saturation entropies; STIN2 sorts that out first.
void STIN(double s, double T, const CompVec& z, double& P, double& h, double& v, double& q, CompVec& x, CompVec& y,
          double& vl, double& vv, double& sl, double& sv) {
  double vl_b = 0.0, vv_b = 0.0;
  const double p_bubble = bubble_pressure(T, z, y, vl_b, vv_b);
  two_phase(s, T, z, p_bubble, vl_b, vv_b, P, h, v, q, x, y, vl, vv, sl, sv);
}

// Sorts s against the saturation entropies at T. With 100 at the bubble point and 180 at the dew
// point, 200 and 90 go to STINSP and 140 to STIN; a value equal to either limit also goes to STIN.
// The STINSP branches pass on only P, v and h, so q, the phase compositions and the phase values
// keep what the caller had in them.
void STIN2(double s, double T, const CompVec& z, double& P, double& h, double& v, double& q, CompVec& x, CompVec& y,
           double& vl, double& vv, double& sl, double& sv) {
  if (T >= HOSTCRIT.TCRIT - kCriticalMargin) {
    throw CaseFailure{{" Error in calling STIN2", platform::free_line("TCRIT, T=", HOSTCRIT.TCRIT, T)}};
  }
  CompVec incipient{};
  double vl_d = 0.0, vv_d = 0.0;
  const double p_dew = dew_pressure(T, z, incipient, vl_d, vv_d);
  // The vapour at the dew point has the overall composition, so z goes with vv_d; likewise z goes
  // with the liquid volume at the bubble point.
  const double s_dew = STVW(T, vv_d, z);
  if (s_dew < s) {
    STINSP(s, T, z, p_dew, vv_d, s_dew, P, v, h);
    return;
  }
  double vl_b = 0.0, vv_b = 0.0;
  const double p_bubble = bubble_pressure(T, z, incipient, vl_b, vv_b);
  const double s_bubble = STVW(T, vl_b, z);
  if (s < s_bubble) {
    STINSP(s, T, z, p_bubble, vl_b, s_bubble, P, v, h);
    return;
  }
  STIN(s, T, z, P, h, v, q, x, y, vl, vv, sl, sv);
}

}  // namespace condenser
