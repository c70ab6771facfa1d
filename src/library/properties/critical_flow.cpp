// Critical flow factor along the isentrope and the throat mass flux of a nozzle.
#include "library/properties/critical_flow.h"

#include <cmath>

#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr int kMaxSteps = 20;
constexpr double kResidualTolerance = 1e-8;  // CSTAR energy balance, relative
constexpr double kSecantTolerance = 1e-10;   // MASSFLUX residuals
constexpr double kHighestTemperature = 1e10;
constexpr double kLowestTemperature = 0.01;
constexpr double kSecondDensity = 5.0;       // mol/dm3, upper density value handed to TSFL1
constexpr double kLiquidSide = 0.949999988079071;  // of Tc; single-precision value 0.95

bool outside_temperature_range(double T) { return T > kHighestTemperature || T < kLowestTemperature; }

// Critical temperature, pressure and density of z, with defaults where not positive.
void critical_point(const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  int pure = 0;
  PURECMP(z, pure);
  if (pure != 0) {
    const std::size_t k = slot_index(pure);
    tc = FLDCONST.tcrit[k];
    pc = FLDCONST.pcrit[k];
    dc = FLDCONST.dcrit[k];
  } else {
    CRTHMX(z, tc, pc, dc, ierr, herr);
    if (IsCriticalEstimate(ierr)) ierr = -ierr;  // an estimate is still usable
  }
  if (tc <= 0.0) tc = 100.0;
  if (pc <= 0.0) pc = 1.0;
  if (dc <= 0.0) dc = 1.0;
}

// State on the isentrope s at temperature T.
struct IsentropeState {
  double P = 0.0, D = 0.0, h = 0.0, w = 0.0, q = 0.0;
};

int isentrope_by_flash(double T, double s, const CompVec& z, int kr, IsentropeState& st, std::string& herr) {
  double Dl = 0, Dv = 0, e = 0, cv = 0, cp = 0;
  CompVec x{}, y{};
  int ierr = 0;
  TSFLSH(T, s, z, kr, st.P, st.D, Dl, Dv, x, y, st.q, e, st.h, cv, cp, st.w, ierr, herr);
  return ierr;
}

double speed_of_sound(double T, double D, const CompVec& z, double& P, double& h, double& s) {
  double e = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  PROPSTD(T, D, z, P, e, h, s, cv, cp, w, hjt);
  return w;
}

// One secant iteration as the nozzle solver takes it: first step +0.1 K, then
// secant steps (+0.1 K again where the residuals do not differ); at most 20
// evaluations, ended when |f| <= 1e-10 from the second on. residual(T, f)
// returns false on a failed evaluation; after_step(T) may adjust the new
// temperature. Returns false when the temperature leaves its range or an
// evaluation fails.
template <class Residual, class Adjust>
bool secant(double& T, double& f, Residual residual, Adjust adjust) {
  double Tprev = 0.0, fprev = 0.0;
  for (int k = 1; k <= kMaxSteps; ++k) {
    if (!residual(T, f)) return false;
    if (k >= 2 && std::abs(f) <= kSecantTolerance) return true;
    double Tnew = T + 0.1;
    if (k >= 2 && std::abs(fprev - f) > kSecantTolerance) Tnew = T - f * (Tprev - T) / (fprev - f);
    Tprev = T;
    fprev = f;
    T = adjust(Tnew);
    if (outside_temperature_range(T)) return false;
  }
  return true;
}

// Working state of the nozzle solution: the stagnation state (T0, P0), the
// static inlet state at the measured temperature Tm and the sonic throat, found by
// two secant searches per pass. The caller's P (as PROPSTD returns it at the
// static state), T0, P0, v, Tt and error pair are worked on in place.
struct NozzleSearch {
  NozzleSearch(double Tm_, double beta_, double r_, const CompVec& z_, double M_, double& P_, double& T0_,
               double& P0_, double& v_, double& Tt_, int& ierr_, std::string& herr_)
      : Tm(Tm_), beta(beta_), r(r_), z(z_), M(M_), P(P_), T0(T0_), P0(P0_), v(v_), Tt(Tt_), ierr(ierr_), herr(herr_) {}

  const double Tm, beta, r;
  const CompVec& z;
  const double M;
  double& P;
  double& T0;
  double& P0;
  double& v;
  double& Tt;
  int& ierr;
  std::string& herr;
  IsentropeState throat;
  double Et = 1.0, E0 = 1.0, w_static = 0.0;
  double D0 = 0.0, h0 = 0.0, s0 = 0.0;                   // stagnation state
  double D_static = 0.0, h_static = 0.0, s_static = 0.0;  // static inlet state

  // Start values from the ideal-gas nozzle relations with the real isentropic exponent.
  void start_values(double Ma) {
    double D = 0.0;
    DensityInto(Tm, P, z, Root::kVapour, DensityStart::kNone, D, ierr, herr);
    PropertySet props{};
    PRPSET(Tm, D, z, props);
    const double w = props[7];
    double k = 0.0;
    if (Tm > 0.0 && D >= 0.0) k = P > 1e-40 ? M * D * w * w / (1000.0 * P) : M * w * w / (1000.0 * GASCONST.rxgas * Tm);
    const double m = (k - 1.0) * Ma * Ma / 2.0;
    P0 = P * std::pow(1.0 + m, k / (k - 1.0));
    T0 = (1.0 + m) * Tm / (1.0 + r * m);
    Tt = 2.0 * T0 / (k + 1.0);
  }

  // Throat: sonic where the enthalpy drop equals the kinetic energy.
  bool throat_residual(double T, double& E) {
    if (isentrope_by_flash(T, s0, z, kHigherRoot, throat, herr) > 0) return false;
    E = (throat.h - h0) / M + throat.w * throat.w / 2000.0;
    return true;
  }

  // Static inlet state, at the temperature that Tm = r T0 + (1 - r) T_static leaves.
  void static_state() {
    const double T_static = (Tm - r * T0) / (1.0 - r);
    DensityInto(T_static, P, z, Root::kVapour, DensityStart::kNone, D_static, ierr, herr);
    w_static = speed_of_sound(T_static, D_static, z, P, h_static, s_static);
  }

  // The stagnation temperature that makes the static and stagnation states consistent.
  bool stagnation_residual(double T, double& E) {
    T0 = T;
    static_state();
    IsentropeState stag;
    if (isentrope_by_flash(T0, s_static, z, kHigherRoot, stag, herr) > 0) return false;
    P0 = stag.P;
    D0 = stag.D;
    h0 = stag.h;
    v = D_static > 0.0 ? throat.D * throat.w * beta * beta / D_static : 0.0;
    const double kinetic = v * v / 2000.0;
    E = (kinetic + (h_static - h0) / M) / (kinetic + h_static / M);
    return true;
  }

  // One pass: the throat at the stagnation state, then the stagnation state;
  // false when the search ends (a search failed or the throat converged).
  bool next_pass(int pass) {
    D0 = h0 = s0 = 0.0;
    DensityInto(T0, P0, z, Root::kVapour, DensityStart::kNone, D0, ierr, herr);
    double p_unused = 0.0;
    speed_of_sound(T0, D0, z, p_unused, h0, s0);
    const auto throat_at = [this](double T, double& E) { return throat_residual(T, E); };
    if (!secant(Tt, Et, throat_at, [](double T) { return T; })) return false;

    D_static = h_static = s_static = 0.0;
    static_state();
    const auto stagnation_at = [this](double T, double& E) { return stagnation_residual(T, E); };
    const auto keep_in_range = [](double T) { return T < 2.0 || T > 10000.0 ? 500.0 : T; };
    if (!secant(T0, E0, stagnation_at, keep_in_range)) return false;
    static_state();

    if (!throat_residual(Tt, Et)) return false;
    return !(std::abs(Et) <= kSecantTolerance && pass > 1);
  }
};

}  // namespace

void CSTAR(double T, double P, double v, const CompVec& z, double& Cs, double& Ts, double& Ds, double& Ps,
           double& ws, int& ierr, std::string& herr) {
  Cs = Ts = Ds = Ps = ws = 0.0;
  if (P <= 0.0) return;
  const double M = WMOLMX(z);
  ierr = 0;
  herr.clear();
  double tc = 0, pc = 0, dc = 0;
  critical_point(z, tc, pc, dc, ierr, herr);

  double Dl = 0, Dv = 0, q = 0, e = 0, h0 = 0, s0 = 0, cv = 0, cp = 0;
  CompVec x{}, y{};
  TPFLSH(T, P, z, Ds, Dl, Dv, x, y, q, e, h0, s0, cv, cp, ws, ierr, herr);

  Ts = T;
  double dT = -1.0, f = 0.0;
  for (int step = 1; step <= kMaxSteps; ++step) {
    const double fprev = f, Tprev = Ts;
    Ts += dT;
    if (outside_temperature_range(Ts)) break;
    double Dstart = 0.0;
    if (Ts < tc && Ds > dc) Dstart = Ts < kLiquidSide * tc ? 2.0 * dc : dc;
    IsentropeState st;
    int jerr = 0;
    TSFL1(Ts, s0, z, Dstart, kSecondDensity, st.D, jerr, herr);
    if (!IsError(jerr)) {
      double s = 0;
      st.w = speed_of_sound(Ts, st.D, z, st.P, st.h, s);
    } else {
      jerr = isentrope_by_flash(Ts, s0, z, kLowerRoot, st, herr);
      if (jerr > 0) {
        ierr = jerr;
        return;
      }
    }
    Ds = st.D;
    Ps = st.P;
    ws = st.w;
    if ((st.q > 0.0 && st.q < 1.0) || ws <= 0.0 || Ps <= 0.0) break;
    // Energy balance between the stagnation state and the throat at sonic speed.
    f = ((ws * ws - v * v) * M / 2000.0 + st.h) / h0 - 1.0;
    if (std::abs(f - fprev) < 1e-20) break;
    if (step >= 2) dT = -DIVZ(f, (f - fprev) / (Ts - Tprev));
    if (std::abs(f) < kResidualTolerance) {
      Cs = Ds * ws * std::sqrt(GASCONST.rxgas * T * M / 1000.0) / P;
      return;
    }
  }
  ERRSET(kIterationNotConverged, 0, "CSTAR", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void MASSFLUX(double Tm, double& P, const CompVec& z, double beta, double r, double& G, double& Cs, double& T0,
              double& P0, double& Ma, double& v, double& Tt, double& Pt, int& ierr, std::string& herr) {
  const auto fail = [&]() {
    G = Cs = Ma = v = 0.0;
    ERRSET(kIterationNotConverged, 0, "MASSFLUX", " ", 0.0, 0.0, 0.0, ierr, herr);
  };
  if (std::abs(r - 1.0) < 1e-10) {
    fail();
    return;
  }
  const double M = WMOLMX(z);
  ierr = 0;
  herr.clear();

  Ma = 0.05;
  NozzleSearch nozzle(Tm, beta, r, z, M, P, T0, P0, v, Tt, ierr, herr);
  nozzle.start_values(Ma);
  for (int pass = 1; pass <= kMaxSteps; ++pass) {
    if (!nozzle.next_pass(pass)) break;
  }
  if (std::abs(nozzle.Et) + std::abs(nozzle.E0) >= 1e-5) {
    fail();
    return;
  }
  ierr = 0;
  herr.clear();
  const IsentropeState& throat = nozzle.throat;
  Pt = throat.P;
  const double R = GASCONST.rxgas;
  Cs = throat.D * throat.w * std::sqrt(M * R * T0 / 1000.0) / P0;
  G = Cs * P0 * std::sqrt(1000.0 * M) / std::sqrt(R * T0);
  Ma = v / (nozzle.w_static <= 0.0 ? 1e10 : nozzle.w_static);
}

}  // namespace valmeko
