#include "props/access/inverse_states.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "driver/diagnostics.h"
#include "driver/iteration.h"
#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"

namespace condenser {

namespace {

// Single-precision thresholds.
constexpr double kBubbleQuality = 0.0010000000474974513;
constexpr double kDewQuality = 0.9990000128746033;
constexpr double kTemperatureStep = 0.019999999552965164;
constexpr double kSameTemperature = 0.0010000000474974513;  // K
constexpr int kMaxEnthalpyPasses = 20;
constexpr int kMaxQualitySteps = 15;
constexpr double kSubcooledMark = -1e-5;
constexpr double kSuperheatedMark = 1.00001;

struct SaturationPoint {
  double T = 0.0, vl = 0.0, vv = 0.0;
};

// Bubble point of z at P; the incipient vapour goes to y.
SaturationPoint bubble_point(double P, const CompVec& z, CompVec& y) {
  SaturationPoint s;
  CompVec x = z;
  int ierr = 0;
  SATPW(P, x, y, s.T, s.vl, s.vv, true, ierr);
  return s;
}

// Dew point of z at P; the incipient liquid goes to x.
SaturationPoint dew_point(double P, const CompVec& z, CompVec& x) {
  SaturationPoint s;
  CompVec y = z;
  int ierr = 0;
  SATPW(P, x, y, s.T, s.vl, s.vv, false, ierr);
  return s;
}

void copy_components(const CompVec& from, CompVec& to) {
  for (int i = 1; i <= std::max(HOSTNC.NC, 1); ++i) to[i] = from[i];
}

double root_volume(double T, double P, const CompVec& z, double start, bool lliq) {
  double a = 0.0, b = 0.0, v = start;
  int ierr = 0;
  TRNSTB("", T, z, a, b);
  TPRHOW(T, P, a, b, v, lliq, ierr);
  return v;
}

// Secant search on the enthalpy from h1 for a zero of mismatch(h), at most 20
// passes. Returns the enthalpy of the last state evaluated; a search that does
// not reach 1e-4 writes a line naming `routine` to the diagnostic stream.
double search_enthalpy(double h1, const char* routine, const std::function<double(double)>& mismatch) {
  double h_k = h1, h_prev = h1, delta_prev = 0.0, delta = 0.0;
  for (int k = 1; k <= kMaxEnthalpyPasses; ++k) {
    delta = mismatch(h_k);
    if (std::abs(delta) < 1e-4) return h_k;
    if (k == kMaxEnthalpyPasses) break;
    const double h_next = k == 1 ? (1.0 - delta) * h_k : h_k - (h_k - h_prev) * delta / (delta - delta_prev);
    h_prev = h_k;
    delta_prev = delta;
    h_k = h_next;
  }
  diagnostic_line(platform::free_line(std::string(routine) + "; loop 100 did not converge, dxq1=", delta).substr(1));
  return h_k;
}

}  // namespace

void PXQIN(double P, double q, const CompVec& z, double& h, double& T, CompVec& x, CompVec& y, double& v, double& vl,
           double& vv, double& hl, double& hv) {
  const SaturationPoint b = bubble_point(P, z, y);
  hl = enthalpy_tv(b.T, b.vl, z);
  if (q < kBubbleQuality) {
    h = hl;
    T = b.T;
    v = vl = b.vl;
    vv = b.vv;
    copy_components(z, x);
    return;
  }
  const SaturationPoint d = dew_point(P, z, x);
  hv = enthalpy_tv(d.T, d.vv, z);
  if (q > kDewQuality) {
    h = hv;
    T = d.T;
    v = vv = d.vv;
    vl = d.vl;
    copy_components(z, y);
    return;
  }
  double q_flash = 0.0;
  h = search_enthalpy(hl + q * (hv - hl), "PXQIN", [&](double h_k) {
    double hl_flash = 0.0, hv_flash = 0.0;  // the saturation values of the bubble and dew points stand
    PHFLW(h_k, P, z, T, q_flash, x, y, vl, vv, hl_flash, hv_flash);
    return q_flash - q;
  });
  v = vl + q * (vv - vl);
}

void PXQWIN(double P, double w, const CompVec& z, double& h, double& T, CompVec& x, CompVec& y, double& v, double& vl,
            double& vv, double& hl, double& hv) {
  const SaturationPoint b = bubble_point(P, z, y);
  hl = enthalpy_tv(b.T, b.vl, z);
  const SaturationPoint d = dew_point(P, z, x);
  hv = enthalpy_tv(d.T, d.vv, z);
  double q_flash = 0.0;
  h = search_enthalpy(hl + w * (hv - hl), "PXQWIN", [&](double h_k) {
    double hl_flash = 0.0, hv_flash = 0.0, w_k = 0.0, vlm = 0.0, vvm = 0.0;
    PHFLW(h_k, P, z, T, q_flash, x, y, vl, vv, hl_flash, hv_flash);
    QMASSD(REFCOMP.WM, q_flash, z, x, y, vl, vv, w_k, vlm, vvm);
    return w_k - w;
  });
  v = vl + q_flash * (vv - vl);
}

void TPIN(double T, double P, const CompVec& z, double& q, CompVec& x, CompVec& y, double& v, double& vl, double& vv,
          double& h, double& hl, double& hv) {
  const SaturationPoint b = bubble_point(P, z, y);
  const SaturationPoint d = dew_point(P, z, x);
  if (T <= b.T) {
    q = kSubcooledMark;
    vl = root_volume(T, P, z, b.vl, true);
    hl = enthalpy_tv(T, vl, z);
    copy_components(z, x);
    return;
  }
  if (T >= d.T) {
    q = kSuperheatedMark;
    vv = root_volume(T, P, z, d.vv * T / d.T, false);
    hv = enthalpy_tv(T, vv, z);
    copy_components(z, y);
    return;
  }
  q = (T - b.T) / (d.T - b.T);
  for (int n = 1;; ++n) {
    double t_q = 0.0;
    PXQIN(P, q, z, h, t_q, x, y, v, vl, vv, hl, hv);
    if (std::abs(T - t_q) < 1e-4) return;
    double q_next = q;
    bool konv = true, pinched = false;
    ITER3A(n, kTemperatureStep, 0.0, 1.0, q, T - t_q, 1e-4, q_next, konv, pinched);
    q = q_next;
    if (!konv || pinched) {
      if (!konv) platform::write_line(" TPIN did not converge, KONV=.FALSE.");
      if (pinched) platform::write_line(" TPIN did not converge, LPINCH=.TRUE.");
      platform::write_line(" Leaving TPIN now");
      return;
    }
    if (n + 1 > kMaxQualitySteps) {
      platform::write_line(" ROUTINE TPIN DID NOT CONVERGE");
      return;
    }
  }
}

void TPPHASE(double T, double P, const CompVec& z, int& iphase, double& q, CompVec& x, CompVec& y, double& vl,
             double& vv) {
  double a = 0.0, b = 0.0, Tc = 0.0, Pc = 0.0, vc = 0.0;
  TRNSTB("", T, z, a, b);
  CRITW(z, Tc, Pc, vc);
  if (T >= Tc) {
    iphase = kSupercritical;
    q = 1.0;
    vl = vv = root_volume(T, P, z, vc, true);
    copy_components(z, x);
    copy_components(z, y);
    return;
  }
  CompVec liquid{}, vapour{};
  const SaturationPoint d = dew_point(P, z, liquid);
  vl = d.vl;
  vv = d.vv;
  if (T > d.T) {
    iphase = kSuperheated;
    q = 1.0;
    vv = root_volume(T, P, z, d.vv, false);
    copy_components(liquid, x);
    copy_components(z, y);
    return;
  }
  const SaturationPoint bp = bubble_point(P, z, vapour);
  vl = bp.vl;
  vv = bp.vv;
  if (T < bp.T) {
    iphase = kSubcooled;
    q = -1.0;
    vl = root_volume(T, P, z, bp.vl, true);
    copy_components(z, x);
    copy_components(vapour, y);
    return;
  }
  iphase = kTwoPhase;
  if (std::abs(d.T - bp.T) < kSameTemperature) {
    q = 0.5;
    copy_components(z, x);
    copy_components(z, y);
    return;
  }
  // Without tie-line refinement passes (the pass limit of HOSTCRIT is 0) the
  // estimate is the bubble point's tie line.
  q = 0.0;
  copy_components(z, x);
  copy_components(vapour, y);
}

}  // namespace condenser

namespace condenser {

namespace {
// Used while HOSTCRIT leaves the entropy search settings at 0.
constexpr double kDefaultEntropyTolerance = 1e-6;  // J/(mol K)
constexpr int kDefaultEntropyPasses = 50;
constexpr double kLowestSearchPressure = 10.0;     // kPa
constexpr double kHighestSearchPressure = 70000.0;  // kPa
}  // namespace

void STINSP(double s, double T, const CompVec& z, double Psat, double vsat, double ssat, double& P, double& v,
            double& h) {
  const double tol = HOSTCRIT.TOLH > 0.0 ? HOSTCRIT.TOLH : kDefaultEntropyTolerance;
  const int passes = HOSTCRIT.ITMAXH > 0 ? HOSTCRIT.ITMAXH : kDefaultEntropyPasses;
  const bool liquid = ssat > s;
  double p = liquid ? Psat + 10.0 : Psat - 10.0;
  double p_prev = Psat, delta_prev = s - ssat;
  double vol = vsat;
  double a = 0.0, b = 0.0;
  TRNSTB("", T, z, a, b);
  for (int n = 0; n < passes; ++n) {
    p = std::clamp(p, kLowestSearchPressure, kHighestSearchPressure);
    int ierr = 0;
    TPRHOW(T, p, a, b, vol, liquid, ierr);
    const double delta = s - STVW(T, vol, z);
    if (std::abs(delta) < tol || std::abs(delta - delta_prev) < 0.002 * tol) {
      v = vol;
      h = enthalpy_tv(T, vol, z);
      P = p;
      return;
    }
    const double p_next = p - (p - p_prev) * delta / (delta - delta_prev);
    p_prev = p;
    delta_prev = delta;
    p = p_next;
  }
  platform::write_line(" STIN did not converge, S,T =" + platform::format_1pe(s, 12, 4) + platform::format_1pe(T, 12, 4));
}

}  // namespace condenser
