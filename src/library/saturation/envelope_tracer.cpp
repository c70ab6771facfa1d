// The envelope tracer SATENVL: a first dew point at low pressure, then a march
// over the density of the feed-composition phase, up through the critical
// region to the bubble side (rising pass) and back down filling wide gaps
// (descending pass), each point solved by SATGV at given density.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope.h"
#include "library/saturation/envelope_internal.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_internal.h"
#include "library/saturation/splines.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxRecoveries = 15;
constexpr int kLowDensityRows = 20;

enum class Outcome { kFound, kFailed, kEndPass, kFatal };

// Clears the water position of LIBFLAGS for its lifetime when asked to.
class WaterPositionOff {
 public:
  explicit WaterPositionOff(bool active) : saved_(LIBFLAGS.iwater) {
    if (active) LIBFLAGS.iwater = 0;
  }
  ~WaterPositionOff() { LIBFLAGS.iwater = saved_; }
  WaterPositionOff(const WaterPositionOff&) = delete;
  WaterPositionOff& operator=(const WaterPositionOff&) = delete;

 private:
  decltype(LibFlags::iwater) saved_;
};

// A solved state of SATTP as an envelope point: the feed phase is the one
// whose composition is z.
EnvPoint from_sattp(int iflash, double t, double p, double dl, double dv, const CompVec& x, const CompVec& y) {
  const bool dew = IsDewKind(iflash);
  return EnvPoint{t, dew ? dv : dl, p, dew ? dl : dv, dew ? x : y};
}

class Tracer {
 public:
  Tracer(const CompVec& z, double p0, double dd, double dlim, double plim)
      : z_(z), p0_(p0 > 0.0 ? p0 : 1e-4), dd_(dd > 0.0 ? dd : 0.1), dlim_(dlim), plim_(plim) {}

  int Run(std::string& herr);

 private:
  bool FirstPoint(EnvPoint& pt);
  bool DewAtPressure(double p, bool water_retry, EnvPoint& pt, int& e);
  int RisingPass();
  int DescendingPass();
  Outcome Solve(double d, bool rising, int fit_row, EnvPoint& pt, int& code);
  Outcome Recover(EnvPoint& pt);
  bool TemperatureSteps(double& d, EnvPoint& pt);
  // Stores pt in its place by density; rising true appends.
  void Store(const EnvPoint& pt);
  int Count() const { return SATSPLNCMN.node_count; }
  double LnD(int row) const { return SPLNODES->values[0][static_cast<std::size_t>(row)]; }
  double DensityAt(int row) const { return std::exp(LnD(row)); }

  const CompVec& z_;
  double p0_, dd_, dlim_, plim_;
  double tc_ = 0.0, pc_ = 0.0, dc_ = 0.0, tmin_ = 0.0, tmax_ = 0.0, dmax_ = 0.0, pmax_ = 0.0;
  double phigh_ = 0.0;  // highest pressure met
  double t_last_ = 0.0;  // temperature of the last stored point
  CompVec x_last_{};     // incipient composition of the last stored point
  int first_row_ = 0;    // row of the first traced point
  int failures_ = 0, fit_count_ = 0, gv_calls_ = 0, recoveries_ = 0;
};

bool Tracer::DewAtPressure(double p, bool water_retry, EnvPoint& pt, int& e) {
  double t = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  std::string h;
  {
    // The retry solves the dew point as if the mixture held no water.
    WaterPositionOff water_off(water_retry);
    SATTP(t, p, z_, kDewAtP, kSattpNoStart, d, dl, dv, x, y, q, e, h);
  }
  if (dv > dl) std::swap(dl, dv);
  const bool density_tests = !(dl > 1.5 * dc_ && dv > 1.5 * dc_) && !(dv > dc_ && p < pc_ / 5.0);
  if (!StopsTheCall(e) && (t < 0.95 * tmin_ || !density_tests)) e = kFailedWithoutMessage;
  pt = EnvPoint{t, dv, p, dl, x};
  return !StopsTheCall(e);
}

// Step 4: a dew point at rising pressure, else at rising temperature, else a
// bubble point.
bool Tracer::FirstPoint(EnvPoint& pt) {
  double te = 300.0, pe = 1.0;
  CompVec x{}, y{};
  int e = 0;
  std::string h;
  SATKEST(kDewAtP, te, pe, z_, x, y, e, h);
  double p = p0_;
  while (p < pmax_ && p < 1e6) {
    const double next = 10.0 * p;
    p = next >= 10.0 - 1e-6 ? next / 5.0 : next;
    if (DewAtPressure(p, false, pt, e)) return true;
    if (p > 1000.0 && LIBFLAGS.iwater > 0 && DewAtPressure(p, true, pt, e)) return true;
  }
  for (int j = 0; j <= 8; ++j) {
    double t = te + 20.0 * j, pp = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    SATTP(t, pp, z_, kDewAtT, kSattpNoStart, d, dl, dv, x, y, q, e, h);
    if (!StopsTheCall(e)) {
      pt = from_sattp(kDewAtT, t, pp, dl, dv, x, y);
      return true;
    }
  }
  for (int j = 0; j <= 8; ++j) {
    double t = te + 20.0 * j, pp = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    SATTP(t, pp, z_, kBubbleAtT, kSattpNoStart, d, dl, dv, x, y, q, e, h);
    if (!StopsTheCall(e)) {
      pt = from_sattp(kBubbleAtT, t, pp, dl, dv, x, y);
      return true;
    }
    t = 0.0, pp = p;
    SATTP(t, pp, z_, kBubbleAtP, kSattpNoStart, d, dl, dv, x, y, q, e, h);
    if (!StopsTheCall(e)) {
      pt = from_sattp(kBubbleAtP, t, pp, dl, dv, x, y);
      return true;
    }
  }
  return false;
}

void Tracer::Store(const EnvPoint& pt) {
  int row = Count() + 1;
  const double lnd = LOGP(pt.d);
  while (row > 1 && LnD(row - 1) > lnd) --row;
  for (int r = Count(); r >= row; --r) {
    for (auto& column : SPLNODES->values) column[static_cast<std::size_t>(r + 1)] = column[static_cast<std::size_t>(r)];
  }
  ++SATSPLNCMN.node_count;
  WriteEnvelopeRow(row, pt, z_);
  failures_ = 0;
  fit_count_ = std::min(fit_count_ + 1, 3);
  t_last_ = pt.t;
  x_last_ = pt.xinc;
}

// Steps f to i: the state at density d from start values fitted to the rows
// near fit_row.
Outcome Tracer::Solve(double d, bool rising, int fit_row, EnvPoint& pt, int& code) {
  pt = EnvPoint{};
  pt.d = d;
  pt.xinc = x_last_;
  SPLFIT(fit_row, rising ? 0 : -2, fit_count_, 0, d, pt.t, pt.p, pt.dinc, pt.xinc);
  if (pt.t == 0.0) return Outcome::kEndPass;
  if (d < 0.5 * dc_ && pt.p > 5.0 * pc_) pt.p = 0.5 * pc_;
  double dfeed = d;
  CompVec y = z_;
  std::string h;
  ++gv_calls_;
  SATGV(pt.t, pt.p, z_, 1.0, d, kIterateOnPressure, kDensityGiven, kNoSplineStart, pt.dinc, dfeed, pt.xinc, y, code, h);
  if (code == kCompositionSumNotOne) return Outcome::kFatal;
  if (code == kIterationNotConverged && d < dc_ / 10.0 && recoveries_ < kMaxRecoveries) {
    ++recoveries_;
    if (Recover(pt) == Outcome::kFound) {
      code = 0;
      return Outcome::kFound;
    }
  }
  return !StopsTheCall(code) ? Outcome::kFound : Outcome::kFailed;
}

// Step i: dew points above the highest pressure met.
Outcome Tracer::Recover(EnvPoint& pt) {
  // 1.10000002 is a single-precision 1.1.
  const double factors[] = {1.100000023841858, 10.0, 100.0};
  int e = 0;
  EnvPoint found{};
  for (std::size_t k = 0; k < 3; ++k) {
    const double tried = factors[k] * phigh_;
    double t = 0.0, p = tried, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    std::string h;
    SATTP(t, p, z_, kDewAtP, kSattpNoStart, d, dl, dv, x, y, q, e, h);
    if (k == 0 && !StopsTheCall(e) && dv > dl) e = kFailedWithoutMessage;
    found = from_sattp(kDewAtP, t, p, dl, dv, x, y);
    if (e == 0 || tried >= 1.0) break;
  }
  if (StopsTheCall(e)) return Outcome::kFailed;
  pt = found;
  return Outcome::kFound;
}

// Step k: saturation points at given temperature, stepping away from the
// last stored point; true when one lies beyond it.
bool Tracer::TemperatureSteps(double& d, EnvPoint& pt) {
  double t = t_last_;
  fit_count_ = 1;
  bool bubble = false;
  for (int call = 1; call <= 10; ++call) {
    if (d > dc_) bubble = true;
    t += bubble ? -30.0 : 30.0;
    const int iflash = bubble ? kBubbleAtT : kDewAtT;
    double tt = t, p = 0.0, dd = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int e = 0;
    std::string h;
    SATTP(tt, p, z_, iflash, kSattpNoStart, dd, dl, dv, x, y, q, e, h);
    const EnvPoint cand = from_sattp(iflash, tt, p, dl, dv, x, y);
    if (StopsTheCall(e) || cand.d <= d) {
      if (!bubble) t += 20.0;
      if (call == 3) bubble = true;
      continue;
    }
    d = cand.d;
    if (LOGP(d) > LnD(Count())) {
      pt = cand;
      return true;
    }
  }
  return false;
}

// Steps a to n on the rising pass. Returns 0 or the fatal error.
int Tracer::RisingPass() {
  double d = DensityAt(Count());
  for (;;) {
    if (t_last_ < 0.999 * tmin_ && d > 0.5 * dc_) return 0;
    // Step d: one step onward on a grid of one decimal; decades at low density.
    if (d < dd_ / 10.0) {
      d *= 10.0;
    } else {
      d = std::trunc((d + dd_) * 10.0 + 0.49) / 10.0;
    }
    if (std::abs(LOGP(d) - LnD(Count())) < 1e-8) continue;
    EnvPoint pt;
    int code = 0;
    Outcome o = Solve(d, true, Count() + 1, pt, code);
    while (o == Outcome::kFailed && (gv_calls_ == 2 || gv_calls_ == 3)) {
      d = gv_calls_ == 2 ? 0.11 : 0.13;
      o = Solve(d, true, Count() + 1, pt, code);
    }
    if (o == Outcome::kFatal) return kCompositionSumNotOne;
    if (o == Outcome::kEndPass) return 0;
    if (o == Outcome::kFailed) {
      if (failures_ > 30 || (failures_ > 3 && pt.p > 5e5)) return 0;
      ++failures_;
      bool stepped = false;
      if (failures_ >= 5) {
        stepped = TemperatureSteps(d, pt);
        if (!stepped && d > 2.5 * dc_) return 0;
      }
      if (!stepped) {
        if ((d < 4.0 * dc_ && pt.t > 0.999 * tmin_) || d < 0.3 * dc_) continue;
        return 0;
      }
    } else {
      // Step m: a point found by SATGV or a recovery.
      phigh_ = std::max(phigh_, pt.p);
      if (pt.p > 1e7 || (dlim_ > 0.0 && d > dlim_) || (plim_ > 0.0 && pt.p > plim_)) return 0;
    }
    // Step a: a state that may lie inside the two-phase region is skipped.
    double dtest = 0.0;
    int check = 0;
    std::string h;
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, pt.t, pt.d, z_, dtest, check, h);
    if (StopsTheCall(check)) continue;
    if (Count() >= kEnvelopeMaxRows) return 0;
    Store(pt);
    d = pt.d;
  }
}

// Step e: back down through the rows, filling intervals wider than the step.
int Tracer::DescendingPass() {
  const double widen = 1e-6;
  double d = DensityAt(Count() - 1);
  int hint = Count() - 1;
  for (;;) {
    const double lnd = LOGP(d);
    int k = std::min(hint, Count());
    while (k >= 2 && !(lnd >= LnD(k - 1) - widen && lnd <= LnD(k) + widen)) --k;
    if (k < 3 || DensityAt(k) < dd_) return 0;
    const double dk = DensityAt(k), dk1 = DensityAt(k - 1);
    if (dk - dk1 <= dd_ + widen) {
      d = dk1;
      hint = k - 1;
      continue;
    }
    double dn = std::trunc(dk * 10.0 + 0.002) / 10.0;
    if (dk - dn < 0.02) dn -= dd_;
    if (dn <= dk1) {
      d = dk1;
      hint = k - 1;
      continue;
    }
    EnvPoint pt;
    int code = 0;
    Outcome o = Solve(dn, false, k, pt, code);
    while (o == Outcome::kFailed) {
      // Steps j and l: one grid step lower, while the density allows.
      if (failures_ > 30 || (failures_ > 3 && pt.p > 5e5)) return 0;
      ++failures_;
      if (dn <= 2.0 * dd_ + widen) return 0;
      if (!((dn < 4.0 * dc_ && pt.t > 0.999 * tmin_) || dn < 0.3 * dc_)) return 0;
      dn = std::trunc((dn - dd_) * 10.0 + 0.49) / 10.0;
      if (dn <= dk1) break;
      o = Solve(dn, false, k, pt, code);
    }
    if (o == Outcome::kFatal) return kCompositionSumNotOne;
    if (o == Outcome::kEndPass) return 0;
    if (o == Outcome::kFound) {
      phigh_ = std::max(phigh_, pt.p);
      if (pt.d <= dd_ - widen || pt.p > 1e7 || (dlim_ > 0.0 && pt.d > dlim_) || (plim_ > 0.0 && pt.p > plim_)) {
        return 0;
      }
      if (Count() >= kEnvelopeMaxRows) return 0;
      Store(pt);
      d = pt.d;
      hint = k;
    } else {
      // The whole interval failed: go on below it.
      d = dk1;
      hint = k - 1;
    }
  }
}

int Tracer::Run(std::string& herr) {
  int ierr = 0;
  CRITMX(z_, tc_, pc_, dc_, ierr, herr);
  MODLIMIT("EOS", z_, tmin_, tmax_, dmax_, pmax_);
  double tred = 0.0, dred = 0.0;
  ierr = 0;
  RDXHMX(kReducingValues, 0, 0, z_, tred, dred, ierr, herr);
  if (ierr > 0 && LIBFLAGS.imixmodel != kModelPr && LIBFLAGS.imixmodel != kModelPr3) return ierr;
  ierr = 0;
  herr.clear();

  EnvPoint first;
  if (!FirstPoint(first)) return kSplineFailed;
  // Step 5: decade rows below the first point, filled at the end.
  double d0 = 1e-12;
  SPLNODES->values[0][1] = std::log(d0);
  int row = 1;
  while (d0 * 10.0 <= first.d && row < kLowDensityRows) {
    d0 *= 10.0;
    SPLNODES->values[0][static_cast<std::size_t>(++row)] = std::log(d0);
  }
  SATSPLNCMN.node_count = row;
  first_row_ = row + 1;

  SwitchGuard trace(FLASHFLAGS.envtrace, 1);
  tmin_ = std::min(tmin_, first.t);
  phigh_ = first.p;
  Store(first);
  if (const int e = RisingPass(); e != 0) return e;
  if (Count() <= 10) return kSplineFailed;
  if (const int e = DescendingPass(); e != 0) return e;
  if (Count() < 20) {
    SATSPLNCMN.node_count = 0;
    return kSplineFailed;
  }
  FinishEnvelope(first_row_, z_, dc_);
  return 0;
}

}  // namespace

void SATENVL(int, double p0, double dd, double dlim, double plim, const CompVec& z, int& ierr, std::string& herr) {
  if (Aga8InForce()) return;
  ierr = 0;
  herr.clear();
  SATSPLNCMN.node_count = 0;
  SATSPLNCMN.available = 0;
  SATEXTCMN.mixtyp = 0;
  *SPLNODES = SplNodes{};
  SATSPLNCMN.composition.fill(0.0);
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0) return;
  {
    NestingGuard nesting;
    Tracer tracer(z, p0, dd, dlim, plim);
    ierr = tracer.Run(herr);
    FLASHFLAGS.satfallback = 0;
    if (ierr == kSplineFailed) ERRSET(kSplineFailed, 0, "SATSPLN", "", 0.0, 0.0, 0.0, ierr, herr);
    if (ierr != 0) {
      SATSPLNCMN.available = 0;
      SATSPLNCMN.composition.fill(0.0);
    }
  }
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
