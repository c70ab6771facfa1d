// Single-phase flash at given density: Newton steps on the temperature.
#include <array>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/pressure.h"
#include "library/flash/input_codes.h"
#include "library/flash/root_find.h"
#include "library/flash/single_phase_flash.h"
#include "library/properties/evaluation.h"
#include "library/properties/state_checks.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

constexpr int kMaxNewtonSteps = 30;

// Value of the property of letter at (T, D) and its temperature derivative at
// constant density, from the residual and ideal-gas derivatives the letter
// needs alone (the numbers PRESTD, PDERT and PROPSTD give). False for a letter
// that is not P, H, E or S.
bool value_and_slope(char letter, double T, double D, const CompVec& x, double& value, double& slope) {
  if (letter != 'P' && letter != 'H' && letter != 'E' && letter != 'S') return false;
  if (T <= 0.0 || D < 0.0) return true;
  if (letter == 'P') {
    const ReducedState state = ReduceState(T, D, x);
    std::array<double, 2> a{};
    state.A({{{0, 1}, {1, 1}}}, a);
    const auto [a01, a11] = a;
    const double R = GasConstant();
    value = R * T * D * (1.0 + a01);
    slope = R * D * (1.0 + a01 - a11);
    return true;
  }
  if (T > 1e15) return true;
  SETRGAS(x);
  const ReducedState state = ReduceState(T, D, x);
  const double a0 = letter == 'S' ? PHI0MX(0, 0, T, D < 1e-40 ? 1e-40 : D, x) : 0.0;
  const double a0t = PHI0MX(1, 0, T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  // (1, 0) and (2, 0) always; (0, 1) and (1, 1) for the enthalpy, (0, 0) for the entropy.
  std::array<double, 4> a{};
  if (letter == 'H') {
    state.A({{{0, 1}, {1, 0}, {1, 1}, {2, 0}}}, a);
  } else {
    std::array<double, 3> b{};
    state.A({{{0, 0}, {1, 0}, {2, 0}}}, b);
    a = {b[0], b[1], 0.0, b[2]};
  }
  const double a10 = a[1], a20 = a[3];
  const double R = GasConstant();
  const double cv = -R * (a0tt + a20);
  const double e = R * T * (a0t + a10);
  if (letter == 'H') {
    const double a01 = a[0], a11 = a[2];
    value = e + R * T * (1.0 + a01);
    slope = cv;
    if (D > 0.0) slope += R * D * (1.0 + a01 - a11) / D;
  } else if (letter == 'E') {
    value = e, slope = cv;
  } else {
    value = D < 1e-40 ? kUndefinedAtZeroDensity : R * (a0t + a10 - a0 - a[0]);
    slope = cv / T;
  }
  return true;
}

// A pressure is met to a fraction of itself, however small: at 1e-9 kPa an
// absolute tolerance (and a floor on dP/dT = R D of 1e-10) would stop the
// iteration tens of kelvin short. In a dense liquid P(T) at fixed D is
// resolved only to some 1e-7 kPa near the triple point, so there a Newton
// step below kLiquidStepResolution of T ends the iteration too.
constexpr double kLiquidStepResolution = 1e-11;

// Damped Newton iteration on T from 1.1 Tc. Returns 0, kSinglePhaseAtDNotConverged or kInvalidInput.
int newton_on_temperature(double D, double b, const CompVec& x, char letter, double& T) {
  int icomp = 0, ierr = 0;
  std::string herr;
  SETRGAS(x);
  PURECMP(x, icomp);
  double tc = 0.0, pc = 0.0, dc = 0.0;
  SATMAXTP(icomp, x, tc, pc, dc, ierr, herr);
  const bool pressure = letter == 'P' && b != 0.0 && std::abs(b) < 1.0;
  const double scale = pressure ? std::abs(b) : std::abs(b) >= 1.0 ? b : 1.0;
  const double min_slope = pressure ? 1e-10 * scale : 1e-10;
  double tol = 1e-10;
  T = 1.1 * tc;
  for (int i = 1;; ++i) {
    double value = 0.0, slope = 0.0;
    if (!value_and_slope(letter, T, D, x, value, slope)) return kInvalidInput;
    if (std::abs(slope) < min_slope) slope = min_slope;
    const double r = b - value;
    double dT = r / slope;
    if (T < 1.5 * tc && std::abs(dT / T) > 0.25) dT = std::copysign(0.25 * std::abs(T), dT);
    dT = std::min(dT, 500.0);
    const bool resolved = letter == 'P' && std::abs(dT) < kLiquidStepResolution * T;
    T = T + dT > 0.1 ? T + dT : 0.5 * tc;
    if (std::abs(r / scale) < tol || resolved) return 0;
    if (i + 1 > kMaxNewtonSteps) return kSinglePhaseAtDNotConverged;
    if (i + 1 == 10 || i + 1 == 20) tol *= 10.0;
  }
}

}  // namespace

void DBFL1(double D, double b, const CompVec& x, const std::string& code, double& T, double& P, int& ierr,
           std::string& herr) {
  std::string ncode;
  {
    NestingGuard nested;
    char c1 = ' ', c2 = ' ';
    int k1 = 0, k2 = 0;
    double a2 = 0.0, b2 = 0.0, dscratch = 0.0;
    GETINPUTS(code, ncode, c1, c2, k1, k2, 0.0, b, a2, b2, T, dscratch, P, ierr, herr);
    const std::string tag = ncode + "FL1";
    int failure = 0;
    if (ierr > 0) {
      failure = ierr;
    } else if (D < 0.0 || (D == 0.0 && (c2 == 'P' || c2 == 'S')) ||
               (D > 0.0 && c2 == 'P' && b >= 0.0 && b < 1e-14)) {
      failure = kNonPositiveDensityOrPressure;
      ERRSET(kNonPositiveDensityOrPressure, 0, tag, " ", 0.0, 0.0, 0.0, ierr, herr);
    } else if (D == 0.0) {
      const RootResult r = root_find({.property = k2, .target = b}, x, 300.0, 0.0, herr);
      T = r.T, ierr = r.ierr;
    } else {
      ierr = 0;
      herr.assign(kMessageLength, ' ');
      const int result = newton_on_temperature(D, b, x, c2, T);
      if (result == kSinglePhaseAtDNotConverged)
        ERRSET(kSinglePhaseAtDNotConverged, 0, tag, " ", D, 0.0, 0.0, ierr, herr);
      if (result == kInvalidInput) ERRSET(kInvalidInput, 0, "DBFL1", std::string(1, c2), 0.0, 0.0, 0.0, ierr, herr);
      failure = result;
    }
    if (failure != 0) {
      T = 300.0;
      P = 0.0;
    }
    if (D >= 0.0) PRESTD(T, D, x, P);
  }
  if (AtOuterLevel()) FLSHCHK(ncode, T, D, P, x, ierr, herr);
}

void DPFL1(double P, double D, const CompVec& x, double& T, int& ierr, std::string& herr) {
  double p_out = 0.0;
  DBFL1(D, P, x, "DP", T, p_out, ierr, herr);
}

void DHFL1(double D, double h, const CompVec& x, double& T, int& ierr, std::string& herr) {
  double p = 0.0;
  DBFL1(D, h, x, "DH", T, p, ierr, herr);
}

void DSFL1(double D, double s, const CompVec& x, double& T, int& ierr, std::string& herr) {
  double p = 0.0;
  DBFL1(D, s, x, "DS", T, p, ierr, herr);
}

void DEFL1(double D, double e, const CompVec& x, double& T, int& ierr, std::string& herr) {
  double p = 0.0;
  DBFL1(D, e, x, "DE", T, p, ierr, herr);
}

}  // namespace valmeko
