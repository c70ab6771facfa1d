// SATGV: saturation or two-phase state of a mixture at given vapour fraction
// and one given variable, by Newton steps in ln K, ln T and ln P with the
// analytic fugacity derivatives; KVALXY: phase compositions from K-values.
#include "library/saturation/kvalue_saturation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "library/eos/critical.h"
#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/properties/caloric.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr int kDim = 50;  // declared size of the Newton system
constexpr int kMaxPasses = 20;
// |ln(Dl/Dv)| above which two phases are told apart by their densities alone.
constexpr double kDistinctPhases = 1e-6;

using Vector = std::array<double, kDim>;
using Matrix = std::array<double, static_cast<std::size_t>(kDim) * kDim>;
using Weights = std::array<double, kMaxComponents + 1>;  // d x'_j/d ln K_j scale, one-based

std::size_t at(std::size_t i, std::size_t j) { return (i - 1) + kDim * (j - 1); }

// One phase at the current iterate: fugacities and their derivatives.
// Pressure variant: composition derivatives at constant T and P, and the T
// and P columns. Density variant: composition derivatives at constant T and
// phase density, D dlnf/dD, and the composition derivatives of the pressure.
struct Phase {
  CompVec lnf{}, tdphidt{}, pdphidp{};
  MixMatrix g{};        // n d ln phi_i/dn_j (pressure), n d ln f_i/dn_j - (d_ij/x_i - 1) (density)
  CompVec dlnf_dlnd{};  // D d ln f_i/dD at constant T and x
  CompVec dpdn{};       // n dP/dn_j at constant T and D [kPa]
  double p = 0.0, dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
};

void phase_state(int mode, int& root, double T, double& D, double P, const CompVec& comp, Phase& ph, int& ierr,
                 std::string& herr) {
  ph.p = P;
  LNPHITP(mode, root, T, D, ph.p, comp, ph.lnf, ph.dpdt, ph.dpdd, ph.dddt, ierr, herr);
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  const bool density_variant = mode == kLnFugacityAtD;
  for (std::size_t i = 1; i <= nc; ++i) {
    if (density_variant) {
      ph.tdphidt[i] = T * MIXDERIV.dlnfinidt[i];
      ph.dlnf_dlnd[i] = -MIXDERIV.dlnfinidv[i] / D;
      ph.dpdn[i] = -ph.dpdd * MIXDERIV.dddn[i];
      // n d(residual chemical potential)/dn_j at constant V less its part
      // from the density change that constant V implies.
      for (std::size_t j = 1; j <= nc; ++j) ph.g[i][j] = MIXDERIV.d2adnn[i][j] - (ph.dlnf_dlnd[i] - 1.0);
    } else {
      ph.tdphidt[i] = T * MIXDERIV.dphidt[i];
      ph.pdphidp[i] = P > 1e-8 ? P * MIXDERIV.dphidp[i] : 0.0;
      for (std::size_t j = 1; j <= nc; ++j) ph.g[i][j] = MIXDERIV.dphidnj[i][j];
    }
  }
}

void pure_fluid(double& T, double& P, const CompVec& z, double vf, double b, int ityp, double& Dl, double& Dv,
                CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  switch (ityp) {
    case kPressureGiven:
    case kTemperatureGiven: {
      const SatState held{T, P, Dl, Dv, x, y, ierr};
      const SatState sat =
          ityp == kPressureGiven
              ? SaturationAtP(P, z, SatKind::kBubblePoint, herr, MarkedSatStart(T, Dl, Dv, x, y), held)
              : SaturationAtT(T, z, SatKind::kBubblePoint, herr, held);
      T = sat.t, P = sat.p, Dl = sat.dl, Dv = sat.dv, x = sat.x, y = sat.y, ierr = sat.ierr;
      break;
    }
    case kEntropyGiven:
      ERRSET(kMethodNotImplemented, 0, "SATGV", "entropy", 0.0, 0.0, 0.0, ierr, herr);
      break;
    case kDensityGiven: {
      int root = 0;
      SATD(b, z, kPhaseNotGiven, root, T, P, Dl, Dv, x, y, ierr, herr);
      break;
    }
    default:
      break;
  }
  if (vf == 0.0) SWAPD(Dl, Dv);
}

// Start values from the envelope splines (bubble or dew point only).
void spline_start(double& T, double& P, const CompVec& z, double vf, double b, int ityp, double& Dl, double& Dv,
                  CompVec& x, CompVec& y) {
  const int kind = ityp == kPressureGiven ? kGuessGivenP : (ityp == kDensityGiven ? kGuessGivenD : ityp);
  x = z;
  y = z;
  Dl = Dv = b;
  double h = 0.0, s = 0.0;
  int e = 0;
  std::string herr;
  if (vf == 0.0) SATGUESS(kPhaseLiquid, kind, kGuessUsual, 0, x, T, P, Dl, h, s, Dv, y, e, herr);
  if (vf == 1.0) SATGUESS(kPhaseVapour, kind, kGuessUsual, 0, y, T, P, Dv, h, s, Dl, x, e, herr);
}

int input_check(const CompVec& z, double vf, double Dl, double Dv, int& ierr, std::string& herr) {
  if (vf > 1.0 || vf < 0.0) {
    ERRSET(kVapourFractionOutOfRange, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
    return ierr;
  }
  double sum = 0.0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) sum += z[i];
  if (std::abs(sum - 1.0) >= 1e-4) {
    ERRSET(sum < 1e-10 ? kZeroComposition : kCompositionSumNotOne, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
    return ierr;
  }
  if (Dl <= 0.0 || Dv <= 0.0) ERRSET(kDensityOutOfRange, 1, "SATGV", "", Dl <= 0.0 ? Dl : Dv, 0.0, 0.0, ierr, herr);
  return ierr;
}

// The Newton iteration in ln K, ln T and ln P (kIterateOnPressure) or ln K,
// ln T, ln Dl and ln Dv (kIterateOnDensities, with a damped step); false on
// failure (ierr may carry a specific error, else the caller records
// kIterationNotConverged).
class KValueIteration {
 public:
  // distinct_phases: a converged state stands when its phases differ in
  // density, whatever the curvature test called them.
  KValueIteration(const CompVec& z, double vf, double b, int ipv, int ityp, double tc, bool distinct_phases = false)
      : z_(z), vf_(vf), b_(b), ityp_(ityp), tc_(tc), density_(ipv == kIterateOnDensities),
        distinct_phases_(distinct_phases), nc_(static_cast<std::size_t>(FLDCONST.nc)), m_(nc_ + (density_ ? 3 : 2)) {}

  bool run(double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
    for (std::size_t i = 1; i <= nc_; ++i) xv_[i - 1] = LOGP(DIVZ(y[i], x[i]));
    xv_[nc_] = LOGP(T);
    if (P <= 1e-10) return false;
    xv_[nc_ + 1] = LOGP(density_ ? Dl : P);
    if (density_) xv_[nc_ + 2] = LOGP(Dv);
    target_ = target_value(P);
    if (target_ == 0.0) target_ = 1e-10;
    if (std::abs(xv_[nc_]) > 1e15) return false;
    Matrix jac;  // only its leading m_ by m_ block is set and read
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
      if (!unpack(T, P, Dl, Dv)) return false;
      CompVec lnk{}, k{};
      for (std::size_t i = 1; i <= nc_; ++i) lnk[i] = xv_[i - 1];
      KVALXY(z_, vf_, lnk, k, x, y);
      const int mode = density_ ? kLnFugacityAtD : kLnFugacityAtP;
      Phase px, py;
      phase_state(mode, FLASHFLAGS.rootx, T, Dl, P, x, px, ierr, herr);
      if (ierr != 0) return false;
      // The incipient phase's fugacities enter every residual: without them
      // the step has no meaning.
      phase_state(mode, FLASHFLAGS.rooty, T, Dv, P, y, py, ierr, herr);
      if (ierr != 0) return false;
      Vector f{}, s{};
      clear_block(jac);
      if (!build_system(T, P, Dl, Dv, x, y, k, px, py, f, jac)) return false;
      bool trivial = true;
      for (std::size_t i = 1; i <= nc_; ++i) trivial = trivial && std::abs(xv_[i - 1]) <= 1e-6;
      if (trivial) {
        ERRSET(kNoSolution, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
        return false;
      }
      std::array<double, kDim + 1> rhs{};  // one-based, as LUDCMP takes it
      for (std::size_t i = 0; i < m_; ++i) rhs[i + 1] = -f[i];
      LUDCMP(static_cast<int>(m_), kDim, jac, rhs, ierr, herr);
      if (ierr != 0) return false;
      for (std::size_t i = 0; i < m_; ++i) s[i] = rhs[i + 1];
      if (density_ && !damp_step(T, (1.0 - vf_) * py.p + vf_ * px.p, s)) return false;
      double square = 0.0;
      for (std::size_t i = 0; i < m_; ++i) {
        xv_[i] += s[i];
        square += s[i] * s[i];
      }
      if (square <= 1e-12 && pass != 1) return finish(T, P, Dl, Dv, x, y, s, ierr, herr);
    }
    return false;
  }

 private:
  // Zeros in the leading m_ by m_ block of the Newton matrix, the part the
  // system fills and the solver reads (the whole declared matrix is 50 by 50).
  void clear_block(Matrix& jac) const {
    for (std::size_t j = 1; j <= m_; ++j) std::fill_n(jac.begin() + static_cast<std::ptrdiff_t>(at(1, j)), m_, 0.0);
  }

  double target_value(double P) const {
    switch (ityp_) {
      case kPressureGiven: return density_ ? P : xv_[nc_ + 1];
      case kTemperatureGiven: return xv_[nc_];
      case kEntropyGiven: return b_;
      case kDensityGiven: return LOGP(b_);
      default: return 0.0;
    }
  }

  // T and P (or the phase densities) of the current iterate; false outside
  // the range of the iteration.
  bool unpack(double& T, double& P, double& Dl, double& Dv) const {
    T = EXP9(xv_[nc_]);
    if (T <= 0.01) T = 0.8 * tc_;
    if (density_) {
      Dl = EXP12(xv_[nc_ + 1]);
      Dv = EXP12(xv_[nc_ + 2]);
    } else {
      P = EXP100(xv_[nc_ + 1]);
      if (P < 1e-100) return false;
    }
    for (std::size_t i = 1; i <= nc_; ++i) {
      if (xv_[i - 1] > 100.0) return false;
      if (xv_[i - 1] < -200.0) break;
    }
    if (T > 2000.0 || T < 2.0) return false;
    return density_ ? Dl <= 100.0 && Dv <= 100.0 : P <= 500000.0;
  }

  // Halves the density-variant step (up to nine times) until the mixed
  // pressure stays within a factor 100 of its value at the iterate and the
  // temperature within 10 %.
  bool damp_step(double T, double mixed, Vector& s) const {
    constexpr double kLowRatio = 0.009999999776482582;   // 0.01 in single precision
    constexpr double kLowT = 0.8999999761581421;         // 0.9 in single precision
    constexpr double kHighT = 1.100000023841858;         // 1.1 in single precision
    for (int halving = 0; halving < 9; ++halving) {
      const double lnt = xv_[nc_] + s[nc_], lndl = xv_[nc_ + 1] + s[nc_ + 1], lndv = xv_[nc_ + 2] + s[nc_ + 2];
      if (lnt > 100.0 || lndl > 100.0 || lndv > 100.0) return false;
      double tt = std::exp(lnt);
      if (tt <= 0.01) tt = 0.7 * tc_;
      CompVec lnk{}, k{}, xt{}, yt{};
      for (std::size_t i = 1; i <= nc_; ++i) lnk[i] = xv_[i - 1] + s[i - 1];
      KVALXY(z_, vf_, lnk, k, xt, yt);
      double px = 0.0, py = 0.0;
      PRESTD(tt, EXP6(lndl), xt, px);
      PRESTD(tt, EXP6(lndv), yt, py);
      const double ratio = ((1.0 - vf_) * py + vf_ * px) / mixed;
      if (ratio >= kLowRatio && ratio <= 1.0 / kLowRatio && tt / T >= kLowT && tt / T <= kHighT) return true;
      for (std::size_t i = 0; i < m_; ++i) s[i] *= 0.5;
    }
    return true;
  }

  bool build_system(double T, double P, double Dl, double Dv, const CompVec& x, const CompVec& y, const CompVec& k,
                    const Phase& px, const Phase& py, Vector& f, Matrix& jac) const {
    const std::size_t nt = nc_ + 1, np = nc_ + 2;
    double balance = 0.0;
    Weights w{};
    for (std::size_t j = 1; j <= nc_; ++j) {
      const double d = vf_ * k[j] + 1.0 - vf_;
      balance += z_[j] * (k[j] - 1.0) / d;
      w[j] = k[j] * z_[j] / (d * d);
      if (w[j] > 1e20) return false;
    }
    for (std::size_t i = 1; i <= nc_; ++i) {
      f[i - 1] = py.lnf[i] - px.lnf[i] + xv_[i - 1];
      for (std::size_t j = 1; j <= nc_; ++j) {
        jac[at(i, j)] = (i == j ? 1.0 : 0.0) + w[j] * ((1.0 - vf_) * py.g[i][j] + vf_ * px.g[i][j]);
      }
      jac[at(i, nt)] = py.tdphidt[i] - px.tdphidt[i];
      if (density_) {
        jac[at(i, np)] = -px.dlnf_dlnd[i];
        jac[at(i, np + 1)] = py.dlnf_dlnd[i];
      } else {
        jac[at(i, np)] = py.pdphidp[i] - px.pdphidp[i];
      }
      jac[at(nt, i)] = w[i];
    }
    f[nc_] = balance;
    if (density_) pressure_rows(T, Dl, Dv, px, py, w, f, jac);
    const std::size_t last = m_;
    switch (ityp_) {
      case kPressureGiven:
        if (density_) break;  // in pressure_rows
        f[last - 1] = xv_[nc_ + 1] / target_ - 1.0;
        jac[at(last, last)] = 1.0 / target_;
        break;
      case kTemperatureGiven:
        f[last - 1] = xv_[nc_] / target_ - 1.0;
        jac[at(last, nt)] = 1.0 / target_;
        break;
      case kDensityGiven: {
        const double dmix = (1.0 - vf_) * Dl + vf_ * Dv;
        f[last - 1] = LOGP(dmix) / target_ - 1.0;
        if (density_) {
          jac[at(last, np)] = (1.0 - vf_) * Dl / (dmix * target_);
          jac[at(last, np + 1)] = vf_ * Dv / (dmix * target_);
        } else {
          jac[at(last, nt)] = T * ((1.0 - vf_) * px.dddt / Dl + vf_ * py.dddt / Dv) / target_;
          jac[at(last, np)] = P * ((1.0 - vf_) / (px.dpdd * Dl) + vf_ / (py.dpdd * Dv)) / target_;
        }
        break;
      }
      case kEntropyGiven:
        entropy_row(T, P, Dl, Dv, x, y, px, py, w, f, jac);
        break;
      default:
        break;
    }
    return true;
  }

  // Density variant: equal phase pressures (kPa/1000) and, for a given
  // pressure, the mixed pressure against it. The composition columns follow
  // x'_j = z_j/d_j and y'_j = K_j x'_j: dx'_j/dlnK_j = -vf w_j, dy'_j/dlnK_j = (1 - vf) w_j.
  void pressure_rows(double T, double Dl, double Dv, const Phase& px, const Phase& py, const Weights& w, Vector& f,
                     Matrix& jac) const {
    const std::size_t nt = nc_ + 1, row = nc_ + 2, cl = nc_ + 2, cv = nc_ + 3;
    f[row - 1] = (px.p - py.p) / 1000.0;
    for (std::size_t j = 1; j <= nc_; ++j) {
      jac[at(row, j)] = (-vf_ * w[j] * px.dpdn[j] - (1.0 - vf_) * w[j] * py.dpdn[j]) / 1000.0;
    }
    jac[at(row, nt)] = T * (px.dpdt - py.dpdt) / 1000.0;
    jac[at(row, cl)] = Dl * px.dpdd / 1000.0;
    jac[at(row, cv)] = -Dv * py.dpdd / 1000.0;
    if (ityp_ != kPressureGiven) return;
    const std::size_t last = m_;
    f[last - 1] = target_ - vf_ * py.p - (1.0 - vf_) * px.p;
    for (std::size_t j = 1; j <= nc_; ++j) {
      jac[at(last, j)] = vf_ * (1.0 - vf_) * w[j] * (px.dpdn[j] - py.dpdn[j]);
    }
    jac[at(last, nt)] = -T * (vf_ * py.dpdt + (1.0 - vf_) * px.dpdt);
    jac[at(last, cl)] = -(1.0 - vf_) * Dl * px.dpdd;
    jac[at(last, cv)] = -vf_ * Dv * py.dpdd;
  }

  void entropy_row(double T, double P, double Dl, double Dv, const CompVec& x, const CompVec& y, const Phase& px,
                   const Phase& py, const Weights& w, Vector& f, Matrix& jac) const {
    double sx = 0.0, sy = 0.0;
    SOFTD(T, Dl, x, sx);
    SOFTD(T, Dv, y, sy);
    const std::size_t last = m_;
    f[last - 1] = ((1.0 - vf_) * sx + vf_ * sy) / target_ - 1.0;
    double p = 0.0, e = 0.0, h = 0.0, s = 0.0, cvx = 0.0, cvy = 0.0, cpx = 0.0, cpy = 0.0, ws = 0.0, hjt = 0.0;
    PROPSTD(T, Dl, x, p, e, h, s, cvx, cpx, ws, hjt);
    PROPSTD(T, Dv, y, p, e, h, s, cvy, cpy, ws, hjt);
    if (density_) {
      // ds = cv dlnT - (dP/dT)_D / D dlnD at constant composition.
      jac[at(last, nc_ + 1)] = ((1.0 - vf_) * cvx + vf_ * cvy) / target_;
      jac[at(last, nc_ + 2)] = -(1.0 - vf_) * px.dpdt / Dl / target_;
      jac[at(last, nc_ + 3)] = -vf_ * py.dpdt / Dv / target_;
    } else {
      jac[at(last, nc_ + 1)] = ((1.0 - vf_) * cpx + vf_ * cpy) / target_;
      jac[at(last, nc_ + 2)] = ((1.0 - vf_) * px.dddt / (Dl * Dl) + vf_ * py.dddt / (Dv * Dv)) * P / target_;
    }
    if (vf_ <= 0.0 || vf_ >= 1.0) return;
    const double R = GASCONST.rxgas;
    for (std::size_t j = 1; j <= nc_; ++j) {
      jac[at(last, j)] = w[j] * (1.0 - vf_) * vf_ * R *
                         (LOGP(x[j]) + px.lnf[j] + px.tdphidt[j] - LOGP(y[j]) - py.lnf[j] - py.tdphidt[j]) /
                         target_;
    }
  }

  bool finish(double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, const Vector& s, int& ierr,
              std::string& herr) const {
    if (ityp_ != kTemperatureGiven) T = EXP9(xv_[nc_]);
    CompVec lnk{}, k{};
    for (std::size_t i = 1; i <= nc_; ++i) lnk[i] = xv_[i - 1];
    if (density_) {
      Dl = EXP12(xv_[nc_ + 1]);
      Dv = EXP12(xv_[nc_ + 2]);
      KVALXY(z_, vf_, lnk, k, x, y);
      double px = 0.0, py = 0.0;
      PRESTD(T, Dl, x, px);
      PRESTD(T, Dv, y, py);
      P = std::abs(0.5 * (px + py));
      if (P <= 1e-10) return false;
    } else {
      if (ityp_ != kPressureGiven) P = EXP12(xv_[nc_ + 1]);
      if (P <= 1e-10) return false;
      KVALXY(z_, vf_, lnk, k, x, y);
      solve_density(T, P, x, FLASHFLAGS.rootx, Dl, ierr, herr);
      int ey = 0;
      std::string hy;
      solve_density(T, P, y, FLASHFLAGS.rooty, Dv, ey, hy);
      if (ierr == 0 && ey != 0) {
        ierr = ey;
        herr = hy;
      }
    }
    for (std::size_t i = 0; i <= nc_; ++i) {
      if (std::abs(s[i]) > 1e-5) return false;
    }
    // With the densities as variables the root words only label the phases
    // (next to the critical point the curvature test calls both vapour-like,
    // which refused converged points short of where the phases meet): the
    // state stands when its densities differ.
    if (distinct_phases_ || density_) return std::abs(LOGP(DIVZ(Dl, Dv))) > kDistinctPhases;
    return !(FLASHFLAGS.rootx == kPhaseVapour && FLASHFLAGS.rooty == kPhaseVapour);
  }

  static void solve_density(double T, double P, const CompVec& comp, int root_code, double& D, int& ierr,
                            std::string& herr) {
    const Root root = RootOfCode(root_code);
    DensityInto(T, P, comp, root, DensityStart::kFromD, D, ierr, herr);
    if (ierr != 0) DensityInto(T, P, comp, OtherRoot(root), DensityStart::kNone, D, ierr, herr);
  }

  const CompVec& z_;
  double vf_, b_;
  int ityp_;
  double tc_;
  bool density_;
  bool distinct_phases_;
  std::size_t nc_, m_;
  Vector xv_{};
  double target_ = 0.0;
};

}  // namespace

void KVALXY(const CompVec& z, double vf, const CompVec& lnk, CompVec& k, CompVec& x, CompVec& y) {
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  x = z;
  y = z;
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 1; i <= nc; ++i) {
    k[i] = EXP12(lnk[i]);
    const double d = 1.0 - vf + vf * k[i];
    if (std::abs(d) > 1e-10 && d < 1e20) {
      x[i] = z[i] / d;
      y[i] = k[i] * x[i];
    }
    sx += x[i];
    sy += y[i];
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    if (sx != 0.0) x[i] /= sx;
    if (sy != 0.0) y[i] /= sy;
  }
}

void SATGV(double& T, double& P, const CompVec& z, double vf, double b, int ipv, int ityp, int isp, double& Dl,
           double& Dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0) {
    pure_fluid(T, P, z, vf, b, ityp, Dl, Dv, x, y, ierr, herr);
    return;
  }
  const CompVec x_in = x, y_in = y;
  {
    NestingGuard nested;
    if (EnvelopeSplinesAvailable() && isp != kNoSplineStart) spline_start(T, P, z, vf, b, ityp, Dl, Dv, x, y);
    bool ok = input_check(z, vf, Dl, Dv, ierr, herr) == 0;
    if (ok && ipv == kIterateOnDensities && (LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3)) {
      ERRSET(kDerivativeNotAvailable, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
      ok = false;
    }
    if (ok) {
      double tc = 0.0, pc = 0.0, dc = 0.0;
      int e = 0;
      std::string h;
      CRITMX(vf == 0.0 ? x : y, tc, pc, dc, e, h);
      if (Dl > 2.0 * dc || Dv < 0.1) FLASHFLAGS.rootx = 1;
      if (Dv > 2.0 * dc || Dl < 0.1) FLASHFLAGS.rooty = 1;
      if (Dl < dc / 5.0) FLASHFLAGS.rootx = 2;
      if (Dv < dc / 5.0) FLASHFLAGS.rooty = 2;
      KValueIteration iteration(z, vf, b, ipv, ityp, tc);
      if (!iteration.run(T, P, Dl, Dv, x, y, ierr, herr)) {
        if (ierr == 0) ERRSET(kIterationNotConverged, 0, "SATGV", "", 0.0, 0.0, 0.0, ierr, herr);
        ok = false;
      }
    }
    if (!ok) {
      x = x_in;
      y = y_in;
    }
  }
  GETERRMSG(ierr, herr);
}

bool FeedDensitySaturation(double d, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& y) {
  NestingGuard nested;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  CRITMX(z, tc, pc, dc, ierr, herr);
  constexpr double kFeedFraction = 0.0;  // the feed is the phase of composition x
  KValueIteration iteration(z, kFeedFraction, d, kIterateOnPressure, kDensityGiven, tc, true);
  double t = T, p = P, dl = Dl, dv = Dv;
  CompVec x = z, yi = y;
  ierr = 0;
  if (!iteration.run(t, p, dl, dv, x, yi, ierr, herr) || ierr != 0) return false;
  T = t, P = p, Dl = dl, Dv = dv, y = yi;
  return true;
}

}  // namespace valmeko
