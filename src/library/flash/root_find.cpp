// Root finding on a property of the equation of state or on an ancillary
// equation: the temperature at fixed density (or the density at fixed
// temperature) at which the function, or its first or second derivative,
// reaches a target value.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "library/auxiliary/ancillary.h"
#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/eos/phihlm.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/setup/compositions.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxIterations = 50;
constexpr double kOffset = 1e-4;  // step of the numerical derivatives, K or mol/dm3

constexpr int kPropEnergy = 5, kPropEnthalpy = 8, kPropEntropy = 19, kPropPressure = 16;

// The function to solve, as the code or the property code selects it.
enum class Function {
  kSatLiquidCaloric, kCaloric, kPressure, kVapourPressure, kLiquidLinePressure, kMeltingPressure,
  kSublimationPressure, kSatLiquidDensity, kSatVapourDensity, kSlope, kCurvature, kHelmholtz, kMeltingLine,
  kUnknown
};

Function select(const std::string& code3, int iprop) {
  if (code3 == "HLA" || code3 == "ELA" || code3 == "SLA") return Function::kSatLiquidCaloric;
  if (iprop == kPropEnergy || iprop == kPropEnthalpy || iprop == kPropEntropy) return Function::kCaloric;
  if (iprop == kPropPressure) return Function::kPressure;
  if (code3 == "PVA") return Function::kVapourPressure;
  if (code3 == "PLA") return Function::kLiquidLinePressure;
  if (code3 == "PMA") return Function::kMeltingPressure;
  if (code3 == "PSA") return Function::kSublimationPressure;
  if (code3 == "DLA") return Function::kSatLiquidDensity;
  if (code3 == "DVA") return Function::kSatVapourDensity;
  if (code3 == "D1 ") return Function::kSlope;
  if (code3 == "D2 ") return Function::kCurvature;
  if (code3 == "A  ") return Function::kHelmholtz;
  if (code3 == "ML ") return Function::kMeltingLine;
  return Function::kUnknown;
}

int caloric_code(const std::string& code3) { return code3[0] == 'H' ? kPropEnthalpy : code3[0] == 'E' ? kPropEnergy : kPropEntropy; }

double pick(int iprop, double p, double e, double h, double s, double d) {
  switch (iprop) {
    case kPropPressure: return p;
    case kPropEnergy: return e;
    case kPropEnthalpy: return h;
    case kPropEntropy: return s;
    default: return d;
  }
}

// What one call knows beyond its arguments.
struct Problem {
  Function fn;
  std::string code3;
  int iprop, iprop2;
  double target;
  const CompVec& x;
  int nder, ivar, ivtr, iftr;
  int k = 0;        // pure component, 0 for a mixture
  int m = 0;        // melting-line kind: 1 water, 3 heavy water, 0 other
  double tc = 0, pc = 0, dc = 0, tmin = 0;
  double shift = 0;  // temperature shift of the melting-line mode
  double psp = 0;    // special pressure of the water melting line
};

thread_local IterState history;

double transform_variable(int ivtr, double v) {
  if (ivtr == 1) return v > 0.0 ? std::log(v) : v;
  if (ivtr == 2) return std::abs(v) <= 1e-20 ? 1e20 : 1000.0 / v;
  return v;
}

double untransform_variable(int ivtr, double v) {
  if (ivtr == 1) return EXP9(v);
  if (ivtr == 2) return std::abs(v) <= 1e-20 ? 1e20 : 1000.0 / v;
  return v;
}

double residual(const Problem& pb, double f) {
  if (pb.iftr != 1) return f - pb.target;
  const double target = std::max(pb.target, 1e-100);
  const double ratio = std::abs(target) <= 1e-20 ? 1e20 : std::max(f, 1e-100) / target;
  return ratio > 0.0 ? std::log(ratio) : ratio;
}

// Melting pressure of water or heavy water on the ice-Ih branch, pulling T' back below the triple point.
double water_melting_pressure(const Problem& pb, double& tp, double& T) {
  const double ttrp = FLDCONST.ttpn[static_cast<std::size_t>(pb.k)];
  if (tp > ttrp) {
    const double xn = history.xh[hist::kNewest];
    tp = 2.0 / 3.0 * ttrp + xn / 3.0;
    if (tp < pb.tmin) tp = 0.95 * ttrp + 0.05 * xn;
    T = tp;
  }
  double p = 0.0, p_ice1 = 0.0;
  if (pb.m == 1) MELTH2O(tp, p, p_ice1);
  else MELTD2O(tp, p, p_ice1);
  return p_ice1;
}

// The function at (tp, dp); D and T are the caller's arguments (some codes overwrite them).
double evaluate(const Problem& pb, double tp, double dp, double& T, double& D, int& ierr, std::string& herr) {
  double p = 0, e = 0, h = 0, s = 0, g = 0, v = 0;
  switch (pb.fn) {
    case Function::kSatLiquidCaloric:
      DLSATMX(tp, pb.x, D, ierr, herr);
      PEHSG(tp, D, pb.x, p, e, h, s, g);
      return pick(caloric_code(pb.code3), p, e, h, s, D);
    case Function::kCaloric:
      PEHSG(tp, dp, pb.x, p, e, h, s, g);
      return pick(pb.iprop, p, e, h, s, dp);
    case Function::kPressure: PRESTD(tp, dp, pb.x, v); return v;
    case Function::kVapourPressure: PSATMX(tp, pb.x, v, ierr, herr); return v;
    case Function::kLiquidLinePressure: PSATK(-std::max(pb.k, 1), tp, v, ierr, herr); return v;
    case Function::kMeltingPressure:
      MELTT(tp, pb.x, v, ierr, herr);
      if (pb.m > 0 && pb.target < pb.psp) v = water_melting_pressure(pb, tp, T);
      return v;
    case Function::kSublimationPressure: SUBLMX(tp, pb.x, v, ierr, herr); return v;
    case Function::kSatLiquidDensity: DLSATMX(tp, pb.x, v, ierr, herr); return v;
    case Function::kSatVapourDensity: DVSATMX(tp, pb.x, v, ierr, herr); return v;
    case Function::kSlope: PDERD(tp, dp, pb.x, v); return v;
    case Function::kCurvature: PDERD2(tp, dp, pb.x, v); return v;
    case Function::kHelmholtz: return PHIHLM(1, 0, 0, DIVZ(pb.tc, tp), DIVZ(dp, pb.dc));
    case Function::kMeltingLine: {
      MELTT(tp, pb.x, p, ierr, herr);
      Unpack(DensityAtTP(tp, p, pb.x, Root::kLiquid, std::nullopt, herr), D, ierr);
      double pp = 0;
      PEHSG(tp, D, pb.x, pp, e, h, s, g);
      return pick(pb.iprop2, p, e, h, s, D);
    }
    case Function::kUnknown: break;
  }
  return 0.0;
}

// Triple-point pressure of component k, computed once from the saturation routine.
double triple_point_pressure(const Problem& pb, double ts) {
  const auto k = static_cast<std::size_t>(pb.k);
  if (FLDCONST.dtpv[k] < 1e-15) {
    double p = 0, dl = 0, dv = 0;
    CompVec xl{}, yv{};
    int ierr = 0;
    std::string herr;
    SATT(ts, pb.x, 2, p, dl, dv, xl, yv, ierr, herr);
    if (ierr > 0) {
      FLDCONST.dtpv[k] = 1e-10;
    } else {
      FLDCONST.dtpv[k] = dv;
      if (LIBFLAGS.ppfflag[k] != 0) SATT(ts, pb.x, 1, p, dl, dv, xl, yv, ierr, herr);
      FLDCONST.dtpn[k] = dl;
      FLDCONST.ptpn[k] = p;
    }
  }
  return FLDCONST.ptpn[k];
}

void record_point(double xt, double ft) {
  history.xh[hist::kNewest] = xt;
  history.fh[hist::kNewest] = ft;
  double unused = xt;
  ITERPRED(iterpred::kRecord, 0, 0, history, unused);
}

// Seed of the start mode; false when the mode needs none. May end the call (done).
bool seed(const Problem& pb, int istart, double& T, double& xs, double& fs, bool& done) {
  switch (istart) {
    case 1: xs = pb.tc, fs = pb.pc + 1e-8; return true;
    case 11:
    case 12: xs = pb.tc, fs = pb.dc + 1e-8; return true;
    case 21: xs = pb.tc; HSEPRP(pb.iprop, pb.tc, pb.dc, pb.x, fs); return true;
    case 3: {
      if (pb.m > 0 && std::abs(pb.target - pb.psp) <= 1e-10) return T = pb.tmin, done = true, false;
      const auto k = static_cast<std::size_t>(pb.k);
      if (pb.m > 0 && pb.target < pb.psp) record_point(FLDCONST.ttpn[k] - pb.tmin, FLDCONST.ptpn[k] - pb.target);
      else record_point(100000.0, 1e15);
      xs = 0.0;
      fs = pb.m > 0 ? pb.psp : (pb.target < 1e-8 ? 0.9999999999 * pb.target : 1e-8);
      return true;
    }
    case 4: {
      record_point(1000.0, -57.564627324851145);  // 1000/T at 1 K and ln(1e-25)
      const double ts = pb.k > 0 ? FLDCONST.tmeos[static_cast<std::size_t>(pb.k)] : pb.tmin;
      xs = ts;
      if (pb.k > 0) {
        fs = triple_point_pressure(pb, ts);
      } else {
        int ierr = 0;
        std::string herr;
        SUBLMX(ts, pb.x, fs, ierr, herr);
      }
      if (pb.target > fs) fs = 1.0000000001 * pb.target;
      return true;
    }
    default: return false;
  }
}

std::string padded_code(const std::string& code) {
  std::string c = code.substr(0, 3);
  c.resize(3, ' ');
  return c;
}

}  // namespace

void ROOTFIND(const std::string& code, int iprop, int iprop2, double target, const CompVec& x, int /*spare*/,
              int nder, int ivar, int istart, int ivtr, int iftr, double& t, double& d, double& value, int& ierr,
              std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  Problem pb{select(padded_code(code), iprop), padded_code(code), iprop, iprop2, target, x, nder, ivar, ivtr, iftr};
  if (pb.fn == Function::kUnknown) return ERRSET(kInvalidInput, 0, "ROOTFIND", code, 0.0, 0.0, 0.0, ierr, herr);
  double tol = 1e-10;
  int request = iterpred::kRecord;
  const double t0 = t;
  PURECMP(x, pb.k);
  SATMAXTP(pb.k, x, pb.tc, pb.pc, pb.dc, ierr, herr);
  if (iprop == 0 && pb.code3[2] == 'A') CRITLMIX(1, x, pb.tc, pb.pc, pb.dc, ierr, herr);
  double tmax = 0, dmax = 0, pmax = 0;
  MODLIMIT("EOS", x, pb.tmin, tmax, dmax, pmax);
  ITERPRED(iterpred::kReset, 0, 0, history, t);
  const int fluid_id = pb.k > 0 ? FLDCONST.ifluidid[static_cast<std::size_t>(pb.k)] : 0;
  pb.m = fluid_id == 1 || fluid_id == 3 ? fluid_id : 0;
  if (istart == 3) {
    pb.shift = pb.tmin;
    if (pb.m > 0) {
      double tsp = -999.0, p_ice1 = 0.0;
      if (pb.m == 1) MELTH2O(tsp, pb.psp, p_ice1);
      else MELTD2O(tsp, pb.psp, p_ice1);
    }
  }

  double xs = 0.0, fs = 0.0;
  bool done = false;
  if (seed(pb, istart, t, xs, fs, done)) {
    if (ivtr > 0 && xs <= 1e-100) xs = 1e-100;
    if (iftr == 1 && fs <= 1e-100) fs = 1e-100;
    record_point(transform_variable(ivtr, xs), residual(pb, fs));
    request = iterpred::kPredict;
    t *= 0.99;
  }
  if (done) return;

  for (int i = 1; i <= kMaxIterations; ++i) {
    std::array<double, 3> g{};  // at the variable, plus and minus the offset
    const auto at = [&](double off) {
      const double tp = ivar == 1 ? t + off : t;
      const double dp = ivar == 1 ? d : d + off;
      return evaluate(pb, tp, dp, t, d, ierr, herr);
    };
    if (nder > 0) {
      g[2] = at(-kOffset);
      g[1] = at(kOffset);
    }
    g[0] = at(0.0);
    value = g[0];
    double f = g[0];
    if (nder == 1) f = (g[1] - g[2]) / (2.0 * kOffset);
    if (nder == 2) f = (g[1] + g[2] - 2.0 * g[0]) / (kOffset * kOffset);
    double v = ivar == 1 ? t - pb.shift : d;
    double vn = 0.0, q = 0.0;
    if (pb.fn == Function::kPressure) {
      // Halley step on the pressure along the isotherm.
      double p1 = 0.0, p2 = 0.0;
      PDERD(t, d, x, p1);
      PDERD2(t, d, x, p2);
      const double r = f - target;
      double dv = r == 0.0 ? 0.0 : 1.0 / (0.5 * DIVZ(p2, p1) - DIVZ(p1, r));
      if (std::abs(dv) > 1.0 || !std::isfinite(dv)) dv = -DIVZ(r, p1);
      vn = v + dv;
      q = dv;
    } else {
      if (v <= 0.0) v = 300.0;
      history.xh[hist::kNewest] = transform_variable(ivtr, v);
      history.fh[hist::kNewest] = residual(pb, f);
      double xt = history.xh[hist::kNewest];
      history.iter = i;
      ITERPRED(request, 0, 22, history, xt);
      vn = untransform_variable(ivtr, xt);
      if (request == iterpred::kRecord) vn *= 1.01;
      request = iterpred::kPredict;
      q = history.fh[hist::kNewest];
    }
    if (ivar == 0) {
      d = vn;
      if (vn > 100.0) q = 1e6;
    } else {
      t = vn + pb.shift;
      if (vn + pb.shift < 0.1) t = (i % 2 == 0 ? 5.0 : -5.0) * i + t0;
    }
    TOLX10(tol, i, 12, 18, 24, 30, 35);
    if (vn > 0.0 && std::abs(q) < tol * std::abs(vn + pb.shift)) return;
  }
  ERRSET(kIterationNotConverged, 0, "ROOTFIND", " ", 0.0, 0.0, 0.0, ierr, herr);
  if (ivar == 1) t = 300.0;
}

}  // namespace valmeko
