// Viscosity and thermal conductivity by extended corresponding states.
#include "library/transport/ecs_transport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "library/eos/ideal_gas.h"
#include "library/eos/limits_check.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/transport/conductivity.h"
#include "library/transport/ecs_store.h"
#include "library/transport/transport_common.h"
#include "library/transport/transport_entry.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

constexpr double kTranslational = 0.03117922425;  // 15/4 R / 1000: translational part of the dilute conductivity
constexpr double kFiveHalvesR = 20.7861495;       // 2.5 R, the translational ideal-gas heat capacity

thread_local EcsWork work;
thread_local int active_depth = 0;

// Marks TRNECS as running for its lifetime.
class ActiveGuard {
 public:
  ActiveGuard() { ++active_depth; }
  ~ActiveGuard() { --active_depth; }
  ActiveGuard(const ActiveGuard&) = delete;
  ActiveGuard& operator=(const ActiveGuard&) = delete;
};

// What ECSCNF (mode 0) answered for one component at (T, D), and the
// conformal state it left as the last one.
struct ComponentMapping {
  bool kept = false;
  double T = 0, D = 0;
  double eta = 0, tcx = 0;
  int ierr = 0;
  std::string herr;
  double lastT0 = 0, lastD0 = 0;
};

struct Call {
  Call(double t, double d, const CompVec& comp, int i, std::size_t ref, double& e, double& l, int& ie, std::string& he)
      : T(t), D(d), x(comp), icomp(i), r(ref), eta(e), tcx(l), ierr(ie), herr(he) {}
  double T, D;
  const CompVec& x;
  int icomp;
  std::size_t r;  // reference slot
  double& eta;
  double& tcx;
  int& ierr;
  std::string& herr;
  // Conformal mapping of the whole fluid.
  double T0 = 0, D0 = 0, alphaR = 0, Z = 0, f = 0, h = 0;
  int cC = 0;
  std::string hC;
  double eE = 0;  // excess viscosity of the reference fluid
  int cE = 0;
  std::string hE;
  // A conformal mapping that did not converge (CONFTD warning -558), reported
  // when nothing weightier is.
  bool conformal_fallback = false;
  // Each component's own mapping onto its reference fluid, made for the
  // viscosity and asked again, at the same state, for the conductivity.
  std::array<ComponentMapping, kMaxComponents + 1> mapping{};
  // The mixture's state for its critical enhancement, taken while the
  // equation's tables are still at (T, D) from the mapping's first step.
  std::optional<CrossoverState> crossover;
};

void note_conformal(Call& c, int code) {
  if (code == kConformalStateNotConverged) c.conformal_fallback = true;
}

bool present(const Call& c, int i) { return c.x[slot_index(i)] > 0.0; }

// Component i mapped onto its own reference fluid at (Tp, Dp): its excess
// viscosity and background conductivity, with the mapping's code in c.ierr.
// A second request at the same state within the call repeats the first answer
// (the mapping depends on nothing else).
void map_component(Call& c, int i, double Tp, double Dp, double& eta_i, double& tcx_i) {
  ComponentMapping& m = c.mapping[slot_index(i)];
  if (m.kept && m.T == Tp && m.D == Dp) {
    eta_i = m.eta, tcx_i = m.tcx;
    c.ierr = m.ierr, c.herr = m.herr;
    KeepConformalState(m.lastT0, m.lastD0);
  } else {
    double T0 = 0, D0 = 0, aR = 0, Z = 0, f = 0, h = 0;
    ECSCNF(0, i, Tp, Dp, c.x, eta_i, tcx_i, c.ierr, c.herr, i + 20, T0, D0, aR, Z, f, h);
    m.kept = true, m.T = Tp, m.D = Dp, m.eta = eta_i, m.tcx = tcx_i, m.ierr = c.ierr, m.herr = c.herr;
    LastConformalState(m.lastT0, m.lastD0);
  }
  note_conformal(c, c.ierr);
}

double cube_root_ratio(double a, double b) { return std::cbrt(a / b); }

void lennard_jones(const Call& c) {
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    if (!present(c, k) && k != c.icomp) continue;
    const std::size_t s = slot_index(k);
    switch (ECSTRN->ljMode[s]) {
      case 0:
        ECSTRN->ljEpsk[s] = ECSTRN->ljEpsk[c.r] * FLDCONST.tcrit[s] / FLDCONST.tcrit[c.r];
        ECSTRN->ljSigma[s] = ECSTRN->ljSigma[c.r] * cube_root_ratio(FLDCONST.dcrit[c.r], FLDCONST.dcrit[s]);
        break;
      case 2:
        ECSTRN->ljEpsk[s] = ECSTRN->ljEpsk[c.r] * work.fc[s];
        ECSTRN->ljSigma[s] = ECSTRN->ljSigma[c.r] * std::cbrt(work.hc[s]);
        break;
      default: break;
    }
  }
}

// Factors of each present component of a mixture on its own equation of state; false on a failed mapping.
bool component_factors(Call& c) {
  double tcm = 0, pcm = 0, dcm = 0;
  int e = 0;
  std::string h;
  CRITLMIX(kCriticalByMoles, c.x, tcm, pcm, dcm, e, h);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!present(c, i)) continue;
    const std::size_t s = slot_index(i);
    const double fG = c.f * FLDCONST.tcrit[s] / tcm, hG = c.h * dcm / FLDCONST.dcrit[s];
    double T0i = c.T * FLDCONST.tcrit[s] / tcm, D0i = c.D * FLDCONST.dcrit[s] / dcm;
    CONFTD(i, 1, c.alphaR, c.Z, c.T, c.D, T0i, D0i, work.fc[s], work.hc[s], c.f, c.h, fG, hG, e, h);
    note_conformal(c, e);
    if (T0i < 0.1) return false;
    if (c.Z > 0.3 && c.T > tcm) {
      // Gas-like states blend towards the simple factors, reached at 1000 K.
      if (c.T > 1000.0) {
        work.fc[s] = fG;
        work.hc[s] = hG;
      } else {
        work.fc[s] = fG + (fG - work.fc[s]) * (c.T - 1000.0) / (1000.0 - tcm);
        work.hc[s] = hG + (hG - work.hc[s]) * (c.T - 1000.0) / (1000.0 - tcm);
      }
      c.cC = 0;
      c.ierr = 0;
    }
  }
  return true;
}

void pure_fluid(Call& c, double x1, double x2) {
  const std::size_t s = slot_index(c.icomp);
  const double fc = work.fc[s], hc = work.hc[s];
  const double mr = FLDCONST.wmas[s] / FLDCONST.wmas[c.r];
  const double h23 = std::pow(hc, 2.0 / 3.0);
  const double Fv = std::sqrt(fc * mr) / h23, Fc = std::sqrt(fc / mr) / h23;
  const double eta0 = ETA0CI(c.icomp, 0, 0, c.T);
  c.eta = eta0 + Fv * c.eE;
  KeptMixtureViscosity() = c.eta;
  auto& parts = ETAPARTS.part[s];
  if (!TRNPURE.eta) parts[1] = eta0, parts[2] = 0.0, parts[3] = Fv * c.eE, parts[4] = 0.0;
  double lB = 0.0;
  int e = 0;
  std::string h;
  TCXKB(static_cast<int>(c.r), c.T0, CHITCX(c.icomp, x1, x2) * c.D * hc, lB, e, h);
  const double l0 = eta0 / FLDCONST.wmas[s] * (kTranslational + FINTPOL(c.icomp, c.T) * (CP0CMP(c.icomp, c.T) - kFiveHalvesR));
  c.tcx = l0 + Fc * lB;
  if (!TRNPURE.tcx) parts[5] = l0, parts[6] = Fc * lB;
}

bool mixture_viscosity(Call& c) {
  const int r = static_cast<int>(c.r);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!present(c, i)) continue;
    const std::size_t s = slot_index(i);
    const double fc = work.fc[s], hc = work.hc[s];
    int ci = 0;
    std::string hi;
    double eta_i = 0.0;
    if (begins(MODELCODES.code[slot_index(i)][kModelEta], "EC")) {
      const double x1 = DIVZ(c.T * fc, c.f * FLDCONST.tcrit[s]), x2 = DIVZ(c.h * c.D, hc * FLDCONST.dcrit[s]);
      const double psi = PSIETA(i, x1, x2);
      c.T0 = std::max({ECSTRN->trnTmin[c.r], ECSTRN->trnTmin[s], c.T0});
      ExcessViscosityCode(r, c.T0, std::min({ECSTRN->trnDmax[c.r], ECSTRN->trnDmax[s], c.h * c.D * psi}), ci, hi);
      if (c.f <= 0.0 || hc <= 0.0) return false;
      double tcx_i = 0;
      map_component(c, i, c.T * fc / c.f, c.h * c.D / hc, eta_i, tcx_i);
    } else {
      if (c.f <= 0.0 || hc <= 0.0) return false;
      const double Tp = c.T * fc / c.f, Dp = c.h * c.D / hc;
      // The viscosity model's limits only (the range check's code is not wanted here).
      double tmin = 0, tmax = 0, dmax = 0, pmax = 0;
      MODLIMIT("ETA", UnitComposition(i), tmin, tmax, dmax, pmax);
      ETAEXC(i, std::max(tmin, Tp), std::min(dmax, Dp), eta_i, ci, hi);
    }
    if (ci > 0 || c.cE == 0) c.cE = ci, c.hE = hi;
    if (std::abs(c.eE) < 1e-20 && c.D > 1e-4) return false;
    c.eE = std::max(1e-6, c.eE);
    eta_i = std::max(1e-12, eta_i);
    const double ratio = (eta_i / c.eE) * std::pow(hc, 2.0 / 3.0) / std::sqrt(fc);
    double S = 0, Sint = 0;
    ECSMIXR(3, r, i, c.h * c.D / hc, c.x, work, ratio, S, Sint);
  }
  double S = 0, Sint = 0;
  ECSMIXR(1, r, 0, 0.0, c.x, work, 0.0, S, Sint);
  const double Fv = S / (c.h * c.h * std::sqrt(FLDCONST.wmas[c.r]));
  const double e0 = ETA0MX(c.T, c.x);
  if (std::abs(e0) < 1e-20) return false;
  c.eta = e0 + Fv * c.eE;
  KeptMixtureViscosity() = c.eta;
  return true;
}

bool mixture_conductivity(Call& c) {
  const int r = static_cast<int>(c.r);
  double lB = 0.0;
  TCXKB(r, c.T / c.f, c.h * c.D, lB, c.ierr, c.herr);
  lB = std::max(1e-16, lB);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!present(c, i)) continue;
    const std::size_t s = slot_index(i);
    const double fc = work.fc[s], hc = work.hc[s];
    if (c.f <= 0.0 || hc <= 0.0) return false;
    const double Tp = c.T * fc / c.f, Dp = c.h * c.D / hc;
    const double M = FLDCONST.wmas[s];
    work.eta0[s] = ETA0CI(i, 0, 0, c.T);
    work.b[s] = (CP0CMP(i, c.T) - kFiveHalvesR) * FINTPOL(i, c.T) * work.eta0[s] / M;
    double lBi = 0.0;
    if (begins(MODELCODES.code[slot_index(i)][kModelTcx], "EC")) {
      work.a[s] = 0.124716897 * work.eta0[s] / (4.0 * M);
      double eta_i = 0;
      map_component(c, i, Tp, Dp, eta_i, lBi);
    } else {
      double l0 = 0.0;
      TCXK0(i, c.T, l0, c.ierr, c.herr);
      work.a[s] = l0 - work.b[s];
      TCXKB(i, Tp, Dp, lBi, c.ierr, c.herr);
    }
    lBi = std::max(1e-16, lBi);
    const double ratio = (lB / lBi) * std::sqrt(fc) / std::pow(hc, 2.0 / 3.0);
    double S = 0, Sint = 0;
    ECSMIXR(3, r, i, Dp, c.x, work, ratio, S, Sint);
  }
  double S = 0, Sint = 0;
  ECSMIXR(2, r, 0, 0.0, c.x, work, 0.0, S, Sint);
  c.tcx = Sint + std::sqrt(FLDCONST.wmas[c.r]) * lB * S / (c.h * c.h);
  return true;
}

// Critical enhancement: the mixture form, and for a mixture the own forms of
// components that have one, blended in only near the pure component.
void critical_enhancement(Call& c) {
  double lc = c.crossover ? TCXM1C(c.T, c.D, c.x, *c.crossover, c.ierr, c.herr) : TCXM1C(c.T, c.D, c.x, c.ierr, c.herr);
  if (c.icomp == 0) {
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      const double xi = c.x[slot_index(i)];
      const std::string& code = TRNCODES.htk[slot_index(i)];
      const bool own_form = !(same_code(code, "NUL") || same_code(code, "TK3") || same_code(code, "TK6") ||
                              same_code(code, "TK7"));
      if (xi <= 0.0 || !own_form) continue;
      // The weights 100 (x - 0.99) and 100 (1 - x) are both in [0, 1] only for x in [0.99, 1].
      if (xi < 0.99) continue;
      double lci = 0.0;
      int e = 0;
      std::string h;
      TCXKC(i, c.T, c.D, lci, e, h);
      if (e == 0) lc = 100.0 * ((xi - 0.99) * lci + (1.0 - xi) * lc);
    }
  }
  const double m = std::min(c.tcx, lc);
  if (c.icomp > 0 && !TRNPURE.tcx) ETAPARTS.part[slot_index(c.icomp)][7] = m;
  c.tcx = c.ierr == kConductivityAtCriticalPoint ? kUnsetValue : c.tcx + m;
}

void range_test(const Call& c) {
  if (c.icomp <= 0) return;
  const std::size_t s = slot_index(c.icomp);
  if (c.T < ECSTRN->trnTmin[s] || c.T > 1.5 * ECSTRN->trnTmax[s] || c.D > ECSTRN->trnDmax[s]) {
    ERRSET(kEcsInputsOutOfBounds, 0, "", "", 0.0, 0.0, 0.0, c.ierr, c.herr);
  }
}

void conformal_failure(Call& c) {
  ERRSET(kConformalStateNotConverged, 0, "TRNECS", "", 0.0, 0.0, 0.0, c.ierr, c.herr);
}

// Steps of the calculation; returns false when it ends at a failed mapping.
bool calculate(Call& c) {
  double unused_eta = 0, unused_tcx = 0;
  ECSCNF(1, c.icomp, c.T, c.D, c.x, unused_eta, unused_tcx, c.cC, c.hC, static_cast<int>(c.r), c.T0, c.D0, c.alphaR,
         c.Z, c.f, c.h);
  note_conformal(c, c.cC);
  if (std::abs(c.T0) <= 1e6) c.cC = 0;
  if (std::abs(c.T0) < 0.01 || std::abs(c.T0) > 1e50 || std::abs(c.f) > 1e50) return false;
  if (c.icomp == 0) c.crossover = CrossoverStateAt(c.T, c.D, c.x);
  double x1 = 0, x2 = 0;
  if (c.icomp > 0) {
    const std::size_t s = slot_index(c.icomp);
    work.fc[s] = c.f;
    work.hc[s] = c.h;
    x1 = c.T / FLDCONST.tcrit[s];
    x2 = c.D / FLDCONST.dcrit[s];
    c.D0 *= PSIETA(c.icomp, x1, x2);
  } else if (!component_factors(c)) {
    return false;
  }
  lennard_jones(c);
  ETAEXC(static_cast<int>(c.r), c.T0, c.D0, c.eE, c.cE, c.hE);
  if (c.eE <= -1000.0) {
    if (c.cE == 0) ERRSET(kReferenceViscosityRegion, 0, "", "", 0.0, 0.0, 0.0, c.cE, c.hE);
    c.eE = 0.0;
  }
  if (c.icomp > 0) {
    pure_fluid(c, x1, x2);
  } else if (!mixture_viscosity(c) || !mixture_conductivity(c)) {
    return false;
  }
  critical_enhancement(c);
  if (c.cE != 0) c.ierr = c.cE, c.herr = c.hE, c.eta = kUnsetValue;
  if (c.cC != 0) c.ierr = c.cC, c.herr = c.hC, c.eta = c.tcx = kUnsetValue;
  if (c.ierr == 0 && c.conformal_fallback) {
    ERRSET(kConformalStateNotConverged, 0, "CONFTD", "", 0.0, 0.0, 0.0, c.ierr, c.herr);
  }
  return true;
}

}  // namespace

bool TrnecsActive() { return active_depth > 0; }

void TRNECS(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr) {
  int icomp = 0;
  PURECMP(x, icomp);
  {
    NestingGuard nested;  // messages are formed once, at the end
    ActiveGuard active;
    ierr = 0;
    herr.clear();
    eta = tcx = kUnsetValue;
    Call c(T, D, x, icomp, kMixtureReferenceSlot, eta, tcx, ierr, herr);
    if (T >= 0.0 && D >= 0.0) {
      for (std::size_t i = 1; i <= kMaxComponents; ++i) work.fc[i] = work.hc[i] = work.Meff[i] = 0.0;
      if (icomp > 0 && FLDCONST.nc > 1) c.r = slot_index(icomp + 20);
      if (FLDCONST.wmas[c.r] == 0.0) {
        ERRSET(kReferenceCorrelationMissing, 0, "TRNECS", "", 0.0, 0.0, 0.0, ierr, herr);
      } else {
        for (int i = 1; i <= FLDCONST.nc; ++i) {
          auto& parts = ETAPARTS.part[slot_index(i)];
          if (!TRNPURE.eta) std::fill(parts.begin() + 1, parts.begin() + 5, 0.0);
          if (!TRNPURE.tcx) std::fill(parts.begin() + 5, parts.begin() + 8, 0.0);
        }
        if (!calculate(c)) conformal_failure(c);
        range_test(c);
      }
    } else {
      range_test(c);
    }
  }
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
