// Conformal state of extended corresponding states: the temperature T0 and
// density D0 at which a reference fluid has the residual Helmholtz energy and
// compressibility factor of the fluid being mapped.
#include <cmath>

#include "library/eos/limits_check.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/transport/conductivity.h"
#include "library/transport/ecs_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"

namespace valmeko {
namespace {

constexpr int kMaxConformalPasses = 200;

struct ConformalMemory {
  double T0 = 0.0, D0 = 0.0;  // last successful conformal state
  CompVec z{};                 // working composition of ECSCNF
  platform::OneBased<double, kMaxComponents> fComp{}, hComp{};
};
thread_local ConformalMemory memory;

void not_converged(int slot, int& ierr, std::string& herr) {
  ERRSET(-558, slot, "CONFTD", "", 0.0, 0.0, 0.0, ierr, herr);
}

// Damped two-dimensional Newton iteration in tau and delta; false when it had to stop at a zero variable.
bool newton(int slot, double alphaR, double Z, double& tau, double& delta, int& ierr, std::string& herr) {
  const std::size_t s = slot_index(slot);
  const double dred = REDPARS.rhoz[s];
  for (int pass = 0; pass <= kMaxConformalPasses; ++pass) {
    const double a00 = PHIPURE(slot, 0, 0, tau, delta);
    const double a01 = PHIPURE(slot, 0, 1, tau, delta);
    const double a02 = PHIPURE(slot, 0, 2, tau, delta);
    if (1.0 + 2.0 * a01 + a02 < 0.0) {
      // Mechanically unstable point: step out of the spinodal region.
      if (dred * delta > FLDCONST.dcrit[s]) {
        delta *= 1.04;
      } else {
        tau *= 0.96;
      }
      continue;
    }
    const double r1 = alphaR - a00, r2 = Z - 1.0 - a01;
    if (std::abs(r1) + std::abs(r2) < 1e-7) return true;
    const double a10 = PHIPURE(slot, 1, 0, tau, delta);
    const double a11 = PHIPURE(slot, 1, 1, tau, delta);
    if (ISZERO(tau) || ISZERO(delta)) {
      not_converged(slot, ierr, herr);
      return false;
    }
    const double a = a10 / tau, b = a01 / delta, c = a11 / tau, d = (a01 + a02) / delta;
    const double det = a * d - b * c;
    double dtau = 0.05 * tau, ddelta = -0.05 * delta;
    if (std::abs(det) >= 1e-16) {
      dtau = (d * r1 - b * r2) / det;
      ddelta = (a * r2 - c * r1) / det;
    }
    tau += std::copysign(std::min(std::abs(dtau), 0.2 * tau), dtau);
    delta += std::copysign(std::min(std::abs(ddelta), 0.2 * delta), ddelta);
    if (std::abs(dtau) + std::abs(ddelta) < 1e-12) return true;
  }
  not_converged(slot, ierr, herr);
  return true;
}

// A state that behaves like a gas at the starting point on the searched fluid.
bool gas_like(std::size_t s, double Z, double T0, double D0) {
  return Z > 0.3 && 1.1 * FLDCONST.pcrit[s] > kTransportGasConstant * Z * T0 * D0 && D0 < FLDCONST.dcrit[s];
}

// Factors within 10 % of simple corresponding states (false for NaN and for a conformal temperature below 1 K).
bool near_guess(double f, double h, double fGuess, double hGuess, double T0) {
  if (std::abs(fGuess) < 1e-10 || std::abs(hGuess) < 1e-10) return false;
  return std::abs((f - fGuess) / fGuess) <= 0.1 && std::abs((h - hGuess) / hGuess) <= 0.1 && T0 >= 1.0;
}

// A converged gas-like mapping worth keeping: a conformal temperature inside
// the searched fluid's equation of state and factors within a factor of three
// of simple corresponding states. Shape factors of unlike fluids reach about
// 1.8 there; a mapping beyond that has run along the dilute-gas curve of
// near-solutions.
constexpr double kGasFactorRange = 3.0;
bool usable_gas_mapping(std::size_t s, double f, double h, double fGuess, double hGuess, double T0) {
  const double rf = f / fGuess, rh = h / hGuess;
  auto inside = [](double r) { return r >= 1.0 / kGasFactorRange && r <= kGasFactorRange; };
  return T0 >= FLDCONST.tmeos[s] && inside(rf) && inside(rh);
}

}  // namespace

void LastConformalState(double& T0, double& D0) {
  T0 = memory.T0;
  D0 = memory.D0;
}

void KeepConformalState(double T0, double D0) {
  memory.T0 = T0;
  memory.D0 = D0;
}

void CONFTD(int slot, int mode, double alphaR, double Z, double T, double D, double& T0, double& D0, double& f,
            double& h, double fMix, double hMix, double fGuess, double hGuess, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (T >= 1.0 && D >= 0.0 && IsSlot(slot)) {
    const std::size_t s = slot_index(slot);
    const double T0start = T0, D0start = D0;
    const bool gas = gas_like(s, Z, T0, D0);
    const double tred = REDPARS.tzred[s], dred = REDPARS.rhoz[s];
    double tau = tred / T0, delta = D0 / dred;
    const bool reached = newton(slot, alphaR, Z, tau, delta, ierr, herr);
    if (reached) {
      T0 = tred / tau;
      D0 = dred * delta;
      if (T0 > 2.0 * 1.1 * ECSTRN.trnTmax[s]) not_converged(slot, ierr, herr);
      if (mode == 0) {
        f = T / T0;
        h = D0 / D;
      } else {
        f = T0 * fMix / T;
        h = D * hMix / D0;
      }
    }
    // A gas-like state keeps a usable converged iteration and otherwise takes
    // the simple factors without a warning: a dilute gas fixes little more than
    // the second virial coefficient, so the iteration may end anywhere on a
    // curve of near-solutions. Any other state keeps a converged iteration, and
    // a non-converged one near the simple factors with -558; a non-converged
    // one far from them is replaced by the simple factors, with -558.
    const bool keep = gas ? reached && ierr == 0 && usable_gas_mapping(s, f, h, fGuess, hGuess, T0)
                          : ierr == 0 || (reached && near_guess(f, h, fGuess, hGuess, T0));
    if (!keep) {
      T0 = T0start;
      D0 = D0start;
      f = fGuess;
      h = hGuess;
      if (gas) {
        ierr = 0;
        herr.clear();
      } else {
        not_converged(slot, ierr, herr);
        return;  // not kept as the last conformal state
      }
    }
  }
  memory.T0 = T0;
  memory.D0 = D0;
}

void ECSCNF(int mode, int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr,
            std::string& herr, int refSlot, double& T0, double& D0, double& alphaR, double& Z, double& f, double& h) {
  ierr = 0;
  herr.clear();
  CompVec& z = memory.z;
  z = {};
  if (IsComponent(icomp)) z[slot_index(icomp)] = 1.0;
  if (mode == 1) z = x;
  double tcz = 0.0, pcz = 0.0, dcz = 0.0;
  int e = 0;
  std::string h_e;
  CRITLMIX(1, z, tcz, pcz, dcz, e, h_e);
  double tred = 0.0, dred = 0.0;
  REDTD(z, tred, dred);
  const double tau = tred / T, delta = D / dred;
  alphaR = PHIRX(0, 0, tau, delta, z);
  Z = 1.0 + PHIRX(0, 1, tau, delta, z);
  if (std::abs(alphaR) > 1e10 || std::abs(Z) > 1e10) {
    ierr = 555;
    return;
  }
  const std::size_t r = slot_index(refSlot);
  T0 = T * FLDCONST.tcrit[r] / tcz;
  D0 = D * FLDCONST.dcrit[r] / dcz;
  CONFTD(refSlot, 0, alphaR, Z, T, D, T0, D0, f, h, 0.0, 0.0, tcz / FLDCONST.tcrit[r], FLDCONST.dcrit[r] / dcz,
         ierr, herr);
  if (std::abs(f) > 1e20 || mode == 1 || !IsComponent(icomp)) return;

  const std::size_t i = slot_index(icomp);
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i];
  // The component's own factors, relative to the mapping just found.
  double Tc0 = T * tc / tcz, Dc0 = D * dc / dcz;
  int ierr2 = 0;
  std::string herr2;
  CONFTD(icomp, 1, alphaR, Z, T, D, Tc0, Dc0, memory.fComp[i], memory.hComp[i], f, h, f * tc / tcz, h * dcz / dc,
         ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  LIMCHKI("ETA", refSlot, 300.0, 0.0, 0.0, tmin, tmax, dmax, pmax, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  const double fComp = memory.fComp[i], hComp = memory.hComp[i];
  const double mr = FLDCONST.wmas[i] / ONEIFZ(FLDCONST.wmas[i + 20]);
  double Feta = 0.0, Ftcx = 0.0;
  if (NONZERO(hComp) && NONZERO(mr)) {
    Feta = SQRTP(fComp * mr) / std::pow(hComp, 2.0 / 3.0);
    Ftcx = SQRTP(fComp / mr) / std::pow(hComp, 2.0 / 3.0);
  }
  // A failed mapping leaves fComp at 0: the reduced temperature is then that of the state itself.
  const double x1 = std::abs(fComp) > 1e-10 ? T / fComp : T;
  const double x2 = std::abs(hComp) > 1e-10 ? D * h / (hComp * dc) : 0.0;
  double lambdaB = 0.0, etaE = 0.0;
  TCXKB(icomp + 20, x1, CHITCX(icomp, x1, x2) * D * h, lambdaB, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  ETAEXC(icomp + 20, std::max(tmin, x1), std::min(dmax, PSIETA(icomp, x1, x2) * D * h), etaE, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  eta = Feta * etaE;
  tcx = Ftcx * lambdaB;
}

}  // namespace valmeko
