// The root finder: the typed search and the documented interface over it.
#include "library/flash/root_find.h"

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
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxIterations = 50;
// The second difference divides by the square of this, 1e-8, so rounding noise in the function
// grows by 1e8 there; a smaller step makes that worse.
constexpr double kOffset = 1e-4;  // step of the numerical derivatives, K or mol/dm3

bool caloric_property(int code) { return code == kLetterEnergy || code == kLetterEnthalpy || code == kLetterEntropy; }

// The ancillary equations (the codes ending in 'A').
bool ancillary(RootFunction fn) {
  switch (fn) {
    case RootFunction::kSatLiquidEnergy:
    case RootFunction::kSatLiquidEnthalpy:
    case RootFunction::kSatLiquidEntropy:
    case RootFunction::kVapourPressure:
    case RootFunction::kLiquidLinePressure:
    case RootFunction::kMeltingPressure:
    case RootFunction::kSublimationPressure:
    case RootFunction::kSatLiquidDensity:
    case RootFunction::kSatVapourDensity: return true;
    default: return false;
  }
}

// Meant for the three saturated-liquid functions: whatever is neither enthalpy nor energy comes
// out as entropy.
int sat_liquid_property(RootFunction fn) {
  return fn == RootFunction::kSatLiquidEnthalpy ? kLetterEnthalpy
         : fn == RootFunction::kSatLiquidEnergy ? kLetterEnergy
                                                : kLetterEntropy;
}

double pick(int iprop, double p, double e, double h, double s, double d) {
  switch (iprop) {
    case kLetterPressure: return p;
    case kLetterEnergy: return e;
    case kLetterEnthalpy: return h;
    case kLetterEntropy: return s;
    default: return d;
  }
}

// What one search knows beyond its request.
struct Problem {
  // Both are held by reference, so the request and composition must outlive the search.
  const RootRequest& rq;
  const CompVec& x;
  bool halley = false;  // the pressure is the function: Halley steps along the isotherm
  int k = 0;        // pure component, 0 for a mixture
  int m = 0;        // melting-line kind: 1 water, 3 heavy water, 0 other
  // Filled by set_up before seed and evaluate read them: the critical point serves as seed and as
  // reducing point, tmin as the lower end of the melting line.
  double tc = 0, pc = 0, dc = 0, tmin = 0;
  double shift = 0;  // temperature shift of the melting-line start
  double psp = 0;    // special pressure of the water melting line
};

// One history per thread, shared by record_point, predicted_step and water_melting_pressure.
// set_up resets it, so a second search begun on the same thread before the first has ended would
// wipe the first one's points.
thread_local IterState history;

// The reciprocal is scaled by 1000, so 250 K becomes 4. Values that a transform cannot take are
// passed through (logarithm) or capped at 1e20 (reciprocal), which keeps the history finite.
double transform_variable(RootTransform tr, double v) {
  if (tr == RootTransform::kLogarithm) return v > 0.0 ? std::log(v) : v;
  if (tr == RootTransform::kReciprocal) return std::abs(v) <= 1e-20 ? 1e20 : 1000.0 / v;
  return v;
}

// The reciprocal is its own inverse: 4 gives 250 back.
double untransform_variable(RootTransform tr, double v) {
  if (tr == RootTransform::kLogarithm) return EXP9(v);
  if (tr == RootTransform::kReciprocal) return std::abs(v) <= 1e-20 ? 1e20 : 1000.0 / v;
  return v;
}

bool logarithmic_residual(const Problem& pb) { return pb.rq.residual_transform == RootTransform::kLogarithm; }

// With a logarithmic residual a function value of 110 against a target of 100 gives ln 1.1 =
// 0.0953. The floor of 1e-100 under the function value keeps the logarithm finite when a trial
// point returns zero or a negative value.
double residual(const Problem& pb, double f) {
  if (!logarithmic_residual(pb)) return f - pb.rq.target;
  const double target = std::max(pb.rq.target, 1e-100);
  const double ratio = std::abs(target) <= 1e-20 ? 1e20 : std::max(f, 1e-100) / target;
  return ratio > 0.0 ? std::log(ratio) : ratio;
}

// Melting pressure of water or heavy water on the ice-Ih branch, pulling T' back below the triple point.
double water_melting_pressure(const Problem& pb, double& tp, double& T) {
  const double ttrp = FLDCONST.ttpn[static_cast<std::size_t>(pb.k)];
  if (tp > ttrp) {
    // The newest history entry is the last point recorded. Blending it with the triple point, one
    // part to two, keeps the trial near the branch; if that falls below tmin, the blend moves to
    // 0.95 of the triple point.
    const double xn = history.xh[hist::kNewest];
    tp = 2.0 / 3.0 * ttrp + xn / 3.0;
    if (tp < pb.tmin) tp = 0.95 * ttrp + 0.05 * xn;
    // T is the search's own temperature. Moving it along with tp makes root_find pair the returned
    // pressure with the temperature at which it was taken.
    T = tp;
  }
  double p = 0.0, p_ice1 = 0.0;
  if (pb.m == kFluidWater) MELTH2O(tp, p, p_ice1);
  else MELTD2O(tp, p, p_ice1);
  return p_ice1;
}

// The function at (tp, dp); some functions overwrite the search's D and T.
double evaluate(const Problem& pb, double tp, double dp, double& T, double& D, int& ierr, std::string& herr) {
  double p = 0, e = 0, h = 0, s = 0, g = 0, v = 0;
  switch (pb.rq.function) {
    case RootFunction::kSatLiquidEnergy:
    case RootFunction::kSatLiquidEnthalpy:
    case RootFunction::kSatLiquidEntropy:
      // D receives the saturated liquid density at tp, so a search in T ends with the density that
      // belongs to its last evaluation.
      DLSATMX(tp, pb.x, D, ierr, herr);
      PEHSG(tp, D, pb.x, p, e, h, s, g);
      return pick(sat_liquid_property(pb.rq.function), p, e, h, s, D);
    case RootFunction::kProperty:
      // Where only the pressure is wanted, PRESTD gives it without the caloric properties;
      // halley_step takes its derivatives separately.
      if (pb.halley) {
        PRESTD(tp, dp, pb.x, v);
        return v;
      }
      PEHSG(tp, dp, pb.x, p, e, h, s, g);
      return pick(pb.rq.property, p, e, h, s, dp);
    case RootFunction::kVapourPressure: PSATMX(tp, pb.x, v, ierr, herr); return v;
    case RootFunction::kLiquidLinePressure: PSATK(-std::max(pb.k, 1), tp, v, ierr, herr); return v;
    case RootFunction::kMeltingPressure:
      MELTT(tp, pb.x, v, ierr, herr);
      // Below the special pressure the value from MELTT is replaced by the ice-Ih branch, which
      // may also pull the search's T back.
      if (pb.m > 0 && pb.rq.target < pb.psp) v = water_melting_pressure(pb, tp, T);
      return v;
    case RootFunction::kSublimationPressure: SUBLMX(tp, pb.x, v, ierr, herr); return v;
    case RootFunction::kSatLiquidDensity: DLSATMX(tp, pb.x, v, ierr, herr); return v;
    case RootFunction::kSatVapourDensity: DVSATMX(tp, pb.x, v, ierr, herr); return v;
    case RootFunction::kPressureSlope: PDERD(tp, dp, pb.x, v); return v;
    case RootFunction::kPressureCurvature: PDERD2(tp, dp, pb.x, v); return v;
    // The arguments are the reduced variables tc/T and D/dc: at half the critical temperature the
    // first is 2.
    case RootFunction::kResidualHelmholtz: return PHIHLM(1, 0, 0, DIVZ(pb.tc, tp), DIVZ(dp, pb.dc));
    case RootFunction::kMeltingLine: {
      MELTT(tp, pb.x, p, ierr, herr);
      // The density is solved for the liquid at the melting pressure and left in D. The pressure
      // that PEHSG then returns goes into pp and is dropped, so a pressure asked for is the one of
      // the melting equation.
      DensityInto(tp, p, pb.x, Root::kLiquid, DensityStart::kNone, D, ierr, herr);
      double pp = 0;
      PEHSG(tp, D, pb.x, pp, e, h, s, g);
      return pick(pb.rq.line_property, p, e, h, s, D);
    }
  }
  return 0.0;
}

// Triple-point pressure of component k, computed once from the saturation routine.
double triple_point_pressure(const Problem& pb, double ts) {
  const auto k = static_cast<std::size_t>(pb.k);
  // A vapour density below 1e-15 marks a component whose triple point has not been computed yet.
  if (FLDCONST.dtpv[k] < 1e-15) {
    std::string herr;
    SatState sat = SaturationAtT(ts, pb.x, SatKind::kDewPoint, herr);
    if (sat.ierr > 0) {
      // Any value above the 1e-15 mark stops later searches from repeating the failed calculation;
      // the stored pressure stays as it was.
      FLDCONST.dtpv[k] = 1e-10;
    } else {
      FLDCONST.dtpv[k] = sat.dv;
      // For components with this flag the bubble point is solved as well, started from the dew
      // point. The liquid density and pressure kept are then those of the bubble point, the vapour
      // density that of the dew point.
      if (LIBFLAGS.ppfflag[k] != 0) sat = SaturationAtT(ts, pb.x, SatKind::kBubblePoint, herr, sat);
      FLDCONST.dtpn[k] = sat.dl;
      FLDCONST.ptpn[k] = sat.p;
    }
  }
  return FLDCONST.ptpn[k];
}

void record_point(double xt, double ft) {
  history.xh[hist::kNewest] = xt;
  history.fh[hist::kNewest] = ft;
  double unused = xt;
  ITERPRED(iterpred::kRecord, iterpred::kKeepPositive, iterpred::kStallLoose, history, unused);
}

// Seed of the start; false when the start needs none. May end the search (done).
bool seed(const Problem& pb, double& T, double& xs, double& fs, bool& done) {
  const double target = pb.rq.target;
  switch (pb.rq.start) {
    // The added 1e-8 keeps the seed's residual off zero when the target is exactly the critical
    // pressure.
    case RootStart::kCriticalPressure: xs = pb.tc, fs = pb.pc + 1e-8; return true;
    case RootStart::kCriticalDensity: xs = pb.tc, fs = pb.dc + 1e-8; return true;
    case RootStart::kCriticalProperty: xs = pb.tc; HSEPRP(pb.rq.property, pb.tc, pb.dc, pb.x, fs); return true;
    case RootStart::kMeltingLine: {
      // The target is the pressure at the lower end of the line, so tmin is the answer and no pass
      // is made.
      if (pb.m > 0 && std::abs(target - pb.psp) <= 1e-10) return T = pb.tmin, done = true, false;
      const auto k = static_cast<std::size_t>(pb.k);
      // The variable is T - tmin here, so xs = 0 below is the lower limit. With the point recorded
      // now it encloses the root: for water under the special pressure the other end is the triple
      // point, otherwise a far point with a huge positive residual.
      if (pb.m > 0 && target < pb.psp) record_point(FLDCONST.ttpn[k] - pb.tmin, FLDCONST.ptpn[k] - target);
      else record_point(100000.0, 1e15);
      xs = 0.0;
      // For other fluids the pressure at the lower limit is taken as 1e-8, or just under a smaller
      // positive target, so that the seed's residual stays negative against the far point.
      fs = pb.m > 0 ? pb.psp : (target < 1e-8 ? 0.9999999999 * target : 1e-8);
      return true;
    }
    case RootStart::kSublimationLine: {
      // This point is already in transformed coordinates, so the start belongs with a reciprocal
      // variable and a logarithmic residual.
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
      // Raising the pressure just above the target gives a residual of about +1e-10, opposite in
      // sign to the point recorded first, and so keeps the root enclosed.
      if (target > fs) fs = 1.0000000001 * target;
      return true;
    }
    case RootStart::kNone: break;
  }
  return false;
}

// Reference point, lower temperature limit and melting-line kind of the search; resets the history.
void set_up(Problem& pb, double T, int& ierr, std::string& herr) {
  PURECMP(pb.x, pb.k);
  SATMAXTP(pb.k, pb.x, pb.tc, pb.pc, pb.dc, ierr, herr);
  // An ancillary search without a property code overwrites the reference point from SATMAXTP with
  // the critical point of the composition.
  if (pb.rq.property == 0 && ancillary(pb.rq.function))
    CRITLMIX(kCriticalByMoles, pb.x, pb.tc, pb.pc, pb.dc, ierr, herr);
  double tmax = 0, dmax = 0, pmax = 0;
  MODLIMIT("EOS", pb.x, pb.tmin, tmax, dmax, pmax);
  // The reset must come before seed, whose recorded points would otherwise be lost.
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, history, T);
  const int fluid_id = pb.k > 0 ? FLDCONST.ifluidid[static_cast<std::size_t>(pb.k)] : kNoFluidCode;
  pb.m = is_water_code(fluid_id) ? fluid_id : kNoFluidCode;
  if (pb.rq.start == RootStart::kMeltingLine) {
    // The search then runs in T - tmin: with tmin 250 K, a trial at 260 K is the point 10.
    pb.shift = pb.tmin;
    if (pb.m > 0) {
      double tsp = -999.0, p_ice1 = 0.0;
      if (pb.m == kFluidWater) MELTH2O(tsp, pb.psp, p_ice1);
      else MELTD2O(tsp, pb.psp, p_ice1);
    }
  }
}

// The function at the current point (kept in r.value), or its numerical derivative.
double working_value(const Problem& pb, RootResult& r, std::string& herr) {
  const bool temperature = pb.rq.varied == RootVariable::kTemperature;
  std::array<double, 3> g{};  // at the variable, plus and minus the offset
  const auto at = [&](double off) {
    const double tp = temperature ? r.T + off : r.T;
    const double dp = temperature ? r.D : r.D + off;
    return evaluate(pb, tp, dp, r.T, r.D, r.ierr, herr);
  };
  // With f(+) = 5.0003 and f(-) = 4.9999 the first derivative is 0.0004/0.0002 = 2.
  if (pb.rq.derivative != RootDerivative::kValue) {
    g[2] = at(-kOffset);
    g[1] = at(kOffset);
  }
  // The unshifted point comes last because evaluate may overwrite D and T: what stays in r then
  // belongs to the point itself and not to an offset one. r.value keeps the function even when the
  // search is on its derivative.
  g[0] = at(0.0);
  r.value = g[0];
  if (pb.rq.derivative == RootDerivative::kFirst) return (g[1] - g[2]) / (2.0 * kOffset);
  if (pb.rq.derivative == RootDerivative::kSecond) return (g[1] + g[2] - 2.0 * g[0]) / (kOffset * kOffset);
  return g[0];
}

// Halley step on the pressure along the isotherm; q the step.
double halley_step(const Problem& pb, const RootResult& r, double f, double v, double& q) {
  double p1 = 0.0, p2 = 0.0;
  PDERD(r.T, r.D, pb.x, p1);
  PDERD2(r.T, r.D, pb.x, p2);
  const double res = f - pb.rq.target;
  // With slope 1000, curvature 200 and residual 50 the step is 1/(0.1 - 20) = -0.05025, against
  // -0.05 by Newton. A residual of exactly zero is caught first, since it would be a divisor.
  double dv = res == 0.0 ? 0.0 : 1.0 / (0.5 * DIVZ(p2, p1) - DIVZ(p1, res));
  // A step over 1 mol/dm3 or one that is not finite gives way to the plain Newton step.
  if (std::abs(dv) > 1.0 || !std::isfinite(dv)) dv = -DIVZ(res, p1);
  q = dv;
  return v + dv;
}

// Predicted step in the transformed coordinates; q the transformed residual of the point.
double predicted_step(const Problem& pb, int i, double f, double v, int& request, double& q) {
  if (v <= 0.0) v = 300.0;
  const RootTransform tr = pb.rq.variable_transform;
  history.xh[hist::kNewest] = transform_variable(tr, v);
  history.fh[hist::kNewest] = residual(pb, f);
  double xt = history.xh[hist::kNewest];
  history.iter = i;
  ITERPRED(request, iterpred::kKeepPositive, iterpred::kStallHundredth, history, xt);
  double vn = untransform_variable(tr, xt);
  // An unseeded search has only one point on its first pass and no slope to use. Going 1 % further
  // on, 300 to 303 for instance, supplies the second point; later passes predict.
  if (request == iterpred::kRecord) vn *= 1.01;
  request = iterpred::kPredict;
  q = history.fh[hist::kNewest];
  return vn;
}

// Whether the prediction vn from the point v, whose residual met the
// tolerance, moved farther than the step that led to v: the steps shrink as
// the search converges, but a residual that stops changing at its rounding
// (a numerical derivative at an extremum, some 1e-7 of h per mol/dm3) gives
// the prediction no slope, and it falls back on subdividing the bracket,
// far from the root. The point v is then the root.
bool prediction_stalled(double v_prev, double v, double vn) { return std::abs(vn - v) > std::abs(v - v_prev); }

}  // namespace

// Runs set_up, then seed, then passes of working_value followed by a Halley or predicted step. T
// and D are the start for the varied quantity and the fixed value of the other, though some
// functions overwrite D. On a rejected property code the result has zero iterations and an error
// number; after the last pass without convergence it has an error number too.
RootResult root_find(const RootRequest& request, const CompVec& x, double T, double D, std::string& herr) {
  RootResult r;
  r.T = T, r.D = D;
  Problem pb{request, x};
  if (request.function == RootFunction::kProperty && !caloric_property(request.property) &&
      request.property != kLetterPressure) {
    herr.assign(kMessageLength, ' ');  // as ROOTFIND leaves it when no text is formed
    ERRSET(kInvalidInput, 0, "ROOTFIND", " ", 0.0, 0.0, 0.0, r.ierr, herr);
    return r;
  }
  pb.halley = request.function == RootFunction::kProperty && request.property == kLetterPressure;
  const bool temperature = request.varied == RootVariable::kTemperature;
  double tol = 1e-10;
  int predict = iterpred::kRecord;
  const double t0 = T;
  set_up(pb, r.T, r.ierr, herr);

  double xs = 0.0, fs = 0.0;
  bool done = false;
  if (seed(pb, r.T, xs, fs, done)) {
    // A transformed variable needs a positive seed, and the melting line's seed is zero; the next
    // line does the same for a logarithmic residual.
    if (request.variable_transform != RootTransform::kNone && xs <= 1e-100) xs = 1e-100;
    if (logarithmic_residual(pb) && fs <= 1e-100) fs = 1e-100;
    record_point(transform_variable(request.variable_transform, xs), residual(pb, fs));
    predict = iterpred::kPredict;
    // A start given at the critical temperature would fall on the seed itself; 1 % below it the
    // first evaluation is a distinct second point.
    r.T *= 0.99;
  }
  if (done) return r;

  double v_prev = 0.0;
  for (int i = 1; i <= kMaxIterations; ++i) {
    r.iterations = i;
    const double f = working_value(pb, r, herr);
    // Read after the evaluation, not before, since evaluate may have moved T.
    const double v = temperature ? r.T - pb.shift : r.D;
    double q = 0.0;
    const double vn = pb.halley ? halley_step(pb, r, f, v, q) : predicted_step(pb, i, f, v, predict, q);
    if (!temperature) {
      r.D = vn;
      // A density over 100 mol/dm3 is not accepted as converged: the large q makes the test below
      // fail.
      if (vn > 100.0) q = 1e6;
    } else {
      r.T = vn + pb.shift;
      // Below 0.1 K the search restarts around the caller's temperature, on alternating sides and
      // ever farther out: t0 - 15 on pass 3, t0 + 20 on pass 4.
      if (vn + pb.shift < 0.1) r.T = (i % 2 == 0 ? 5.0 : -5.0) * i + t0;
    }
    TOLX10(tol, i, 12, 18, 24, 30, 35);
    // For Halley q is the density step, otherwise the transformed residual; at 300 K and a
    // tolerance of 1e-10 it must be under 3e-8. The variable returned is normally the new
    // prediction, while r.value was taken at the point before it.
    if (vn > 0.0 && std::abs(q) < tol * std::abs(vn + pb.shift)) {
      // On the first pass there is no earlier step to compare with, v_prev being still zero.
      if (i > 1 && prediction_stalled(v_prev, v, vn)) {
        if (temperature) r.T = v + pb.shift;
        else r.D = v;
      }
      return r;
    }
    v_prev = v;
  }
  ERRSET(kIterationNotConverged, 0, "ROOTFIND", " ", 0.0, 0.0, 0.0, r.ierr, herr);
  // A failed temperature search returns 300 K and not its last trial, so callers must check ierr
  // before using T.
  if (temperature) r.T = 300.0;
  return r;
}

namespace {

// Codes are compared as exactly three characters: "D1" becomes "D1 " and longer codes are cut.
std::string padded_code(const std::string& code) {
  std::string c = code.substr(0, 3);
  c.resize(3, ' ');
  return c;
}

// The function of a code and property code, tested in the documented order; false for none.
bool function_of(const std::string& code3, int iprop, RootFunction& fn) {
  struct Named {
    const char* code;
    RootFunction fn;
  };
  static constexpr std::array<Named, 3> kSatLiquid{{{"ELA", RootFunction::kSatLiquidEnergy},
                                                    {"HLA", RootFunction::kSatLiquidEnthalpy},
                                                    {"SLA", RootFunction::kSatLiquidEntropy}}};
  static constexpr std::array<Named, 10> kOthers{{{"PVA", RootFunction::kVapourPressure},
                                                  {"PLA", RootFunction::kLiquidLinePressure},
                                                  {"PMA", RootFunction::kMeltingPressure},
                                                  {"PSA", RootFunction::kSublimationPressure},
                                                  {"DLA", RootFunction::kSatLiquidDensity},
                                                  {"DVA", RootFunction::kSatVapourDensity},
                                                  {"D1 ", RootFunction::kPressureSlope},
                                                  {"D2 ", RootFunction::kPressureCurvature},
                                                  {"A  ", RootFunction::kResidualHelmholtz},
                                                  {"ML ", RootFunction::kMeltingLine}}};
  const auto find = [&](const auto& table) {
    for (const Named& n : table)
      if (code3 == n.code) return fn = n.fn, true;
    return false;
  };
  if (find(kSatLiquid)) return true;
  // From here a caloric or pressure property code wins over the remaining names: "PVA" with the
  // enthalpy code searches the enthalpy, not the vapour pressure.
  if (caloric_property(iprop) || iprop == kLetterPressure) return fn = RootFunction::kProperty, true;
  return find(kOthers);
}

// Codes not listed, 0 among them, give an unseeded search from the caller's own T and D.
RootStart start_of(int istart) {
  switch (istart) {
    case 1: return RootStart::kCriticalPressure;
    case 3: return RootStart::kMeltingLine;
    case 4: return RootStart::kSublimationLine;
    case 11:
    case 12: return RootStart::kCriticalDensity;
    case 21: return RootStart::kCriticalProperty;
    default: return RootStart::kNone;
  }
}

RootTransform transform_of(int code) {
  return code == 1 ? RootTransform::kLogarithm : code == 2 ? RootTransform::kReciprocal : RootTransform::kNone;
}

RootDerivative derivative_of(int nder) {
  return nder == 1 ? RootDerivative::kFirst : nder == 2 ? RootDerivative::kSecond : RootDerivative::kValue;
}

}  // namespace

void ROOTFIND(const std::string& code, int iprop, int iprop2, double target, const CompVec& x, int /*spare*/,
              int nder, int ivar, int istart, int ivtr, int iftr, double& t, double& d, double& value, int& ierr,
              std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  RootRequest rq;
  if (!function_of(padded_code(code), iprop, rq.function))
    return ERRSET(kInvalidInput, 0, "ROOTFIND", code, 0.0, 0.0, 0.0, ierr, herr);
  rq.property = iprop;
  rq.line_property = iprop2;
  rq.target = target;
  rq.derivative = derivative_of(nder);
  // Any value other than 1 varies the density at fixed temperature.
  rq.varied = ivar == 1 ? RootVariable::kTemperature : RootVariable::kDensity;
  rq.start = start_of(istart);
  rq.variable_transform = transform_of(ivtr);
  rq.residual_transform = iftr == 1 ? RootTransform::kLogarithm : RootTransform::kNone;
  const RootResult r = root_find(rq, x, t, d, herr);
  t = r.T, d = r.D, ierr = r.ierr;
  // Without a single pass no function value exists, as when the melting start is itself the
  // answer, and the caller's value is left alone.
  if (r.iterations > 0) value = r.value;
}

}  // namespace valmeko
