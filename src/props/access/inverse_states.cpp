#include "props/access/inverse_states.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/fortran_format.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_lookup.h"
#include "sim_services/diagnostics.h"
#include "sim_services/iteration.h"

namespace condenser {

namespace {

// Single-precision thresholds.
constexpr double kBubbleQuality = 0.0010000000474974513;     // 0.001: below it the state is the bubble point
constexpr double kDewQuality = 0.9990000128746033;           // 0.999: above it the state is the dew point
constexpr double kTemperatureStep = 0.019999999552965164;    // 0.02: first quality step of the search on T
constexpr double kSameTemperature = 0.0010000000474974513;  // 0.001 K: bubble and dew points this close are one
constexpr int kMaxEnthalpyPasses = 20;
constexpr int kMaxQualitySteps = 15;
constexpr double kSubcooledMark = -1e-5;
constexpr double kSuperheatedMark = 1.00001;

// Pass limit of the entropy searches (half of it bounds the tie-line
// refinement); nothing in the simulation sets ITMAXH, so 0 takes this default.
constexpr int kDefaultSearchPasses = 50;
int search_passes() { return HOSTCRIT.ITMAXH > 0 ? HOSTCRIT.ITMAXH : kDefaultSearchPasses; }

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

// Lever-rule quality of z on the tie line (x, y), averaged over the
// components whose phases differ, and the line's length.
void tie_line(const CompVec& z, const CompVec& x, const CompVec& y, double& q, double& length) {
  const int nc = std::max(HOSTNC.NC, 1);
  double sum = 0.0, squares = 0.0;
  int counted = 0;
  for (int i = 1; i <= nc; ++i) {
    const double d = y[i] - x[i];
    squares += d * d;
    if (std::abs(d) > 1e-8) {
      sum += (z[i] - x[i]) / d;
      ++counted;
    }
  }
  q = counted > 0 ? sum / counted : 0.0;
  length = std::sqrt(squares);
}

// Distance of z from the line through x along (y - x), over the component pairs.
double distance_from_line(const CompVec& z, const CompVec& x, const CompVec& y, double length) {
  const int nc = std::max(HOSTNC.NC, 1);
  double r = 0.0;
  for (int i = 1; i <= nc; ++i) {
    for (int j = i + 1; j <= nc; ++j) {
      const double c = (y[j] - x[j]) * (z[i] - x[i]) - (z[j] - x[j]) * (y[i] - x[i]);
      r += c * c;
    }
  }
  return std::sqrt(r) / length;
}

// Refines two tie lines (A from the bubble point of z, B from its dew point)
// towards the one through z at T; the state is that of line A.
void refine_tie_lines(double T, double P, const CompVec& z, double t_bubble, double t_dew, const CompVec& x_dew,
                      const CompVec& y_bubble, double& q, CompVec& x, CompVec& y, double& vl, double& vv) {
  constexpr double kSameFraction = 9.999999747378752e-05;  // 1e-4 in single precision
  const int nc = std::max(HOSTNC.NC, 1);
  CompVec xa = z, ya = y_bubble, xb = x_dew, yb = z;
  double ta = t_bubble, tb = t_dew, qa = 0.0;
  const int passes = search_passes() / 2;
  bool refined = passes <= 0;
  for (int pass = 1; pass <= passes; ++pass) {
    double qb = 0.0, na = 0.0, nb = 0.0;
    tie_line(z, xa, ya, qa, na);
    tie_line(z, xb, yb, qb, nb);
    bool close = std::abs(tb - T) <= 0.001 && std::abs(ta - T) <= 0.001;
    for (int i = 1; i <= nc && close; ++i) close = std::abs(ya[i] - yb[i]) <= kSameFraction;
    if (close) {
      refined = true;
      break;
    }
    int significant = 0;
    for (int i = 1; i <= nc; ++i) significant += z[i] >= HOSTCRIT.W0 ? 1 : 0;
    double wa = 0.0, wb = 0.0;
    if (pass == 1 || significant < 3) {
      wa = (tb - T) / (tb - ta);
      wb = (T - ta) / (tb - ta);
    } else {
      const double da = distance_from_line(z, xa, ya, na), db = distance_from_line(z, xb, yb, nb);
      wa = db / (da + db);
      wb = da / (da + db);
    }
    const double ratio = na / nb;
    const double length = (ratio > 2.0 || ratio < 0.5) ? std::min(na, nb) : wa * na + wb * nb;
    for (int i = 1; i <= nc; ++i) {
      const double e = wa * (xa[i] - ya[i]) / na + wb * (xb[i] - yb[i]) / nb;
      xa[i] = z[i] + length * (wa * qa + wb * qb) * e;
      yb[i] = z[i] - length * ((1.0 - qa) * wa + (1.0 - qb) * wb) * e;
    }
    int ierr = 0;
    SATPW(P, xa, ya, ta, vl, vv, true, ierr);
    double vl_b = 0.0, vv_b = 0.0;
    SATPW(P, xb, yb, tb, vl_b, vv_b, false, ierr);
  }
  if (!refined) {
    platform::write_line(" ROUTINE TPIN DID NOT CONVERGE; T,P,X:");
    platform::FormatLine line;
    line.x(1).f(T, 8, 2).f(P, 8, 2);
    for (int i = 1; i <= 5; ++i) line.f(z[i], 8, 4);
    platform::write_line(line.str());
  }
  q = qa;
  copy_components(xa, x);
  copy_components(ya, y);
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
  refine_tie_lines(T, P, z, bp.T, d.T, liquid, vapour, q, x, y, vl, vv);
}

}  // namespace condenser

namespace condenser {

namespace {
// Used while HOSTCRIT leaves the entropy search settings at 0.
constexpr double kDefaultEntropyTolerance = 1e-6;  // J/(mol K)
constexpr double kLowestSearchPressure = 10.0;     // kPa
constexpr double kHighestSearchPressure = 70000.0;  // kPa
}  // namespace

void STINSP(double s, double T, const CompVec& z, double Psat, double vsat, double ssat, double& P, double& v,
            double& h) {
  const double tol = HOSTCRIT.TOLH > 0.0 ? HOSTCRIT.TOLH : kDefaultEntropyTolerance;
  const int passes = search_passes();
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
