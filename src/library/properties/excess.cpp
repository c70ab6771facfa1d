// Excess properties of a mixture at given temperature and pressure.
#include "library/properties/excess.h"

#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/tp_flash.h"
#include "library/interface/flags.h"
#include "library/properties/evaluation.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr double kLowestPressure = 1e-6;  // kPa
constexpr double kLowestDensity = 1e-40;  // mol/dm3

// Switches the common gas constant on for its lifetime and restores the
// previous state of the "R" keyword on every way out.
class CommonGasConstant {
 public:
  CommonGasConstant() {
    int ierr = 0;
    std::string herr;
    FLAGS("R", kFlagQuery, saved_, ierr, herr);
    int now = 0;
    FLAGS("R", 1, now, ierr, herr);
  }
  ~CommonGasConstant() {
    int ierr = 0, now = 0;
    std::string herr;
    FLAGS("R", saved_, now, ierr, herr);
  }
  CommonGasConstant(const CommonGasConstant&) = delete;
  CommonGasConstant& operator=(const CommonGasConstant&) = delete;

 private:
  int saved_ = 0;
};

// Helmholtz energy a = RT (alpha0 + alpha_r) and Gibbs energy g = a + RT (1 + A(0,1)) [J/mol].
void free_energies(double T, double D, const CompVec& x, double& a, double& g) {
  if (T <= 0.0 || D <= kLowestDensity) {
    a = g = kUndefinedAtZeroDensity;
    return;
  }
  const double alpha0 = PHI0MX(0, 0, T, D, x);
  const ReducedState state = ReduceState(T, D, x);
  const double alphar = state.A(0, 0);
  const double a01 = state.A(0, 1);
  const double RT = GasConstant() * T;
  a = RT * (alpha0 + alphar);
  g = a + RT * (1.0 + a01);
}

struct FlashResult {
  double D = 0.0, e = 0.0, h = 0.0, s = 0.0;
};

FlashResult flash(double T, double P, const CompVec& z, int& ierr, std::string& herr) {
  FlashResult r;
  double Dl = 0, Dv = 0, q = 0, cv = 0, cp = 0, w = 0;
  CompVec xl{}, xv{};
  TPFLSH(T, P, z, r.D, Dl, Dv, xl, xv, q, r.e, r.h, r.s, cv, cp, w, ierr, herr);
  return r;
}

// The mixture state in phase kph, by its density; the full flash when the density search fails twice.
FlashResult phase_state(double T, double P, const CompVec& z, int kph, double start, int& ierr, std::string& herr) {
  FlashResult r;
  r.D = start > 0.0 ? start : 0.0;
  const Root root = RootOfCode(kph);
  DensityInto(T, P, z, root, StartFromD(start > 0.0), r.D, ierr, herr);
  if (ierr != 0) {
    r.D *= 2.0;
    DensityInto(T, P, z, root, DensityStart::kFromD, r.D, ierr, herr);
  }
  if (ierr != 0) return flash(T, P, z, ierr, herr);
  double Pc = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  PROPSTD(T, r.D, z, Pc, r.e, r.h, r.s, cv, cp, w, hjt);
  return r;
}

}  // namespace

void RELPROP(double T, double P, const CompVec& z, int kph, double& D, double& VE, double& EE, double& HE,
             double& SE, double& AE, double& GE, int& ierr, std::string& herr) {
  const double start = D < 0.0 ? -D : 0.0;
  D = VE = EE = HE = SE = AE = GE = 0.0;
  if (!InputsUsable("RELPROP", {Temperature(T), Pressure(P)}, z, ierr, herr)) return;
  ierr = 0;
  herr.clear();
  int pure = 0;
  PURECMP(z, pure);
  if (pure != 0 || T <= 0.0 || P <= kLowestPressure) return;
  const CommonGasConstant common_r;

  const FlashResult mix =
      kph == kPhaseNotGiven ? flash(T, P, z, ierr, herr) : phase_state(T, P, z, kph, start, ierr, herr);
  D = mix.D;
  EE = mix.e;
  HE = mix.h;
  SE = mix.s;
  if (ierr != 0) return;
  free_energies(T, D, z, AE, GE);
  if (D > 0.0) VE = 1.0 / D;

  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    CompVec u{};
    u[k] = 1.0;
    int jerr = 0;
    std::string jherr;
    const FlashResult p = flash(T, P, u, jerr, jherr);
    const double xi = z[k];
    // A failed component flash stays reported: a later success must not hide
    // it, since its values enter the sums. A component not present adds nothing.
    if (xi > 0.0) ERRKEEP(ierr, jerr, herr, jherr);
    double a = 0.0, g = 0.0;
    free_energies(T, p.D, u, a, g);
    const double L = LOGP(xi);  // x ln x vanishes with x
    const double R = GasConstant();
    if (p.D > 0.0) VE -= xi / p.D;
    EE -= xi * p.e;
    HE -= xi * p.h;
    SE -= xi * (p.s - R * L);
    AE -= xi * (a + R * T * L);
    GE -= xi * (g + R * T * L);
  }
}

}  // namespace valmeko
