#include "library/properties/state_checks.h"

#include <array>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/eos/limits_check.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/flash/density_solver.h"
#include "library/saturation/equation_loop.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

struct DerivativeTest {
  int number;  // signed as reported
  const char* text;
};

constexpr std::array<DerivativeTest, 11> kDerivativeTests{{
    {kDeepInTwoPhase, "State is deep within 2-phase boundary."},
    {kNegativePressureSlope, "dP/dD is negative."},
    {kPositiveDensitySlope, "dD/dT is positive."},
    {kNegativeCrossDerivative, "d^2(P)/dTdD is negative."},
    {-kCvRisesWithTemperature, "d(Cv)/dT is positive."},
    {kNegativeCv, "Cv is negative."},
    {kPositiveTemperatureCrossDerivative, "d^2(T)/dPdD is positive."},
    {kPositiveResidualEnergy, "Residual energy is positive."},
    {kUnusedStateCheck, ""},
    {-kPositiveLogPressureSlope, "d(ln(P))/d(ln(D)) is positive."},
    {-kNegativePressureState, "Pressure is negative."},
}};

void report_state_warning(int number, const std::string& text, int& ierr, std::string& herr) {
  ERRSET(number, 0, text, " ", 0.0, 0.0, 0.0, ierr, herr);
}

// A composition position recorded by the mixture set-up, or 0 when it is not a valid component.
int position(std::int32_t k) { return k >= 1 && k <= FLDCONST.nc && k <= static_cast<std::int32_t>(kMaxComponents) ? k : 0; }

// Steps of the pure-fluid pre-checks; true when the state passes without the derivative tests.
bool pure_fluid_passes(int kph, int i, double T, double D, double& dtest, int& ierr, std::string& herr) {
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i];
  const double ttrp = FLDCONST.ttpn[i], dtl = FLDCONST.dtpn[i];
  const std::int32_t id = FLDCONST.ifluidid[i];
  if (!(D < dtl && T < tc)) return true;
  if (D >= dc && id != kFluidWater && id != kFluidHeavyWater && id != kFluidHelium) {
    const double theta = (T - ttrp) / (tc - ttrp);
    const double f = theta >= 0.63 ? 1.333 - 0.957 * theta : 1.03 - 0.476 * theta;
    dtest = dc + (dtl - dc) * f;
    if (D >= dtest) return true;
  }
  const bool peng_robinson = LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3;
  if (!peng_robinson && kph == kPhaseLiquid && tc - T > 0.5) {
    double dl = 0.0, dv = 0.0;
    int ierr_l = 0, ierr_v = 0;
    std::string scratch;
    DLSATK(i, T, dl, ierr_l, scratch);
    DVSATK(i, T, dv, ierr_v, scratch);
    if (ierr_l == 0 && D > 0.99 * dl) return true;
    if (ierr_v == 0) {
      if (D < 1.01 * dv) return true;
      if (ierr_l == 0) {
        report_state_warning(kBetweenAncillaryDensities, "Density is between ancillary values.", ierr, herr);
        return true;
      }
    }
  }
  return (id == kFluidWater && T < 315.0 && D > 55.0) || (id == kFluidHeavyWater && T < 330.0 && D > 54.5) ||
         (id == kFluidHelium && T < 3.15 && D > 34.0) ||
         (id == kFluidCarbonDioxide && T > 303.8 && T < 304.2 && D > 9.5 && D < 12.4);
}

// Whether the mixture rules exempt warning number n.
bool mixture_ignores(int n, double T, const CompVec& x) {
  const int iwater = position(LIBFLAGS.iwater);
  if (iwater > 0 && x[iwater] >= 0.5 && std::abs(n) >= kPositiveDensitySlope) return true;
  const int ico2 = position(LIBFLAGS.ico2);
  if (ico2 > 0 && x[ico2] > 0.25) {
    double ttrp_mix = 0.0;
    for (int j = 1; j <= FLDCONST.nc; ++j) ttrp_mix += x[j] * FLDCONST.ttpn[j];
    if (T < 0.85 * ttrp_mix) return true;
  }
  return false;
}

// Whether every component of the set-up is on Helmholtz terms under the
// Helmholtz mixture model: its sums are then formed order by order, each the
// same whatever other orders the call asks for.
bool mixture_sums_by_order() {
  if (LIBFLAGS.imixmodel != kModelHmx || LIBFLAGS.nomodel) return false;
  for (int k = 1; k <= FLDCONST.nc; ++k) {
    if (LIBFLAGS.imodel[static_cast<std::size_t>(k)] != kModelFe) return false;
  }
  return true;
}

struct StateDerivatives {
  double p01, p02, p11, p12, p20, p30, p21, p10;
};

// The derivatives the tests read, of one state in one pass; (0, 1) is asked
// again last, as the caches of models without a many-order sum have always
// seen it. (3, 0) serves only the pure-fluid Cv test: a blend on the mixture
// sums goes without it (p30 left 0).
StateDerivatives state_derivatives(bool pure, double tau, double delta, const CompVec& x) {
  if (pure || !mixture_sums_by_order()) {
    constexpr std::array<std::array<int, 2>, 9> kOrders{
        {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {3, 0}, {2, 1}, {1, 0}, {0, 1}}};
    std::array<double, kOrders.size()> phi{};
    ResidualDerivatives(kOrders, tau, delta, x, phi);
    return {phi[0], phi[1], phi[2], phi[3], phi[4], phi[5], phi[6], phi[7]};
  }
  constexpr std::array<std::array<int, 2>, 8> kBlendOrders{
      {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {1, 0}, {0, 1}}};
  std::array<double, kBlendOrders.size()> phi{};
  ResidualDerivatives(kBlendOrders, tau, delta, x, phi);
  return {phi[0], phi[1], phi[2], phi[3], phi[4], 0.0, phi[5], phi[6]};
}

// The pure fluid's state lies deep inside the two-phase region by its
// critical point (the linear pseudo-critical point of the composition).
bool deep_inside(double T, double D, const CompVec& x) {
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr_crit = 0;
  std::string scratch;
  CRITLMIX(kCriticalByMoles, x, tc, pc, dc, ierr_crit, scratch);
  return (D > 0.8 * dc && D < 1.3 * dc && T < 0.965 * tc) || (D > 0.5 * dc && D < 1.6 * dc && T < 0.85 * tc);
}

}  // namespace

void CHECKSTATE(int kph, int, double T, double D, const CompVec& x, double& dtest, int& ierr,
                std::string& herr) {
  dtest = 0.0;
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  int i = 0;
  PURECMP(x, i);
  if (D <= 0.0 || T <= 0.0 || (i == 0 && D > 50.0)) return;
  if (i > 0 && pure_fluid_passes(kph, i, T, D, dtest, ierr, herr)) return;

  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  const double R = GASCONST.rxgas;
  const auto [p01, p02, p11, p12, p20, p30, p21, p10] = state_derivatives(i > 0, tred / T, D / dred, x);
  const double c = 1.0 + 2.0 * p01 + p02;
  double b = 1.0 + p01 - p11;
  if (std::abs(b) <= 1e-10) b = 1.0;

  const bool deep = i > 0 && deep_inside(T, D, x);
  double v710 = 1000.0 * p02 + 3.0;
  if (i == 1 && FLDCONST.ifluidid[1] == kFluidWater && D < FLDCONST.dcrit[1]) v710 = 1000.0 * p02 + 10.0;
  if (position(LIBFLAGS.iwater) > 0 && position(LIBFLAGS.ialcohol) > 0 && D < 2.0) v710 = 1000.0 * p02 + 80.0;
  const double pressure = R * T * D * (1.0 + p01);
  const std::array<double, 11> value{
      deep ? -1.0 : 0.0,
      R * T * c,
      DIVZ(D * b, T * c),
      R * (c - 2.0 * p11 - p12) + 4.0,
      i > 0 ? 12.0 - 2.0 * p20 - p30 : 0.0,
      6.0 - p20,
      1.0 + 1000.0 * (p01 + p02 - p11 - p12 + b - c / b * p21) / (R * (b * D) * (b * D)),
      -p10,
      0.0,
      v710,
      pressure,
  };
  bool pressure_ignored = false;
  for (std::size_t k = 0; k < kDerivativeTests.size(); ++k) {
    const int n = kDerivativeTests[k].number;
    if (value[k] >= 0.0 || (kph >= kFirstStateCheck && kph != std::abs(n))) continue;
    const bool ignored = (i == 0 && mixture_ignores(n, T, x)) ||
                         (i > 0 && n == -kCvRisesWithTemperature && FLDCONST.ifluidid[i] == kFluidEthanol);
    if (ignored) {
      if (n == -kNegativePressureState) pressure_ignored = true;
      continue;
    }
    dtest = -value[k];
    report_state_warning(n, kDerivativeTests[k].text, ierr, herr);
    return;
  }
  dtest = pressure < 0.0 && pressure_ignored ? -pressure : pressure;
}

void StateCheckAsWarning(int& ierr, std::string& herr) {
  if (ierr == kBetweenAncillaryDensities) {
    report_state_warning(-ierr, "Density is between ancillary values.", ierr, herr);
    return;
  }
  for (const DerivativeTest& test : kDerivativeTests) {
    if (test.number == ierr && ierr > 0 && *test.text != '\0') {
      report_state_warning(-ierr, test.text, ierr, herr);
      return;
    }
  }
}

namespace {

// The routine a flash or saturation code names in messages.
std::string routine_name(const std::string& code) {
  static const std::array<std::pair<const char*, const char*>, 6> kSaturationNames{
      {{"S1", "SATT"}, {"S2", "SATP"}, {"S3", "SATD"}, {"S4", "SATH"}, {"S5", "SATS"}, {"S6", "SATTP"}}};
  const std::string code2 = platform::fixed(code, 2);
  // The name field is cut at its first two consecutive blanks.
  const std::string field = platform::fixed(code2 + "FLSH", 8);
  std::string name = field.substr(0, field.find("  "));
  for (const auto& [saturation_code, routine] : kSaturationNames) {
    if (code2 == saturation_code) name = routine;
  }
  return name;
}

}  // namespace

void FLSHCHK(const std::string& code, double T, double D, double P, const CompVec& x, int& ierr,
             std::string& herr) {
  if (!AtOuterLevel()) return;
  if (StopsTheCall(ierr)) {
    GETERRMSG(ierr, herr);
    return;
  }
  // Above a pure fluid's critical temperature its equation may still hold a
  // loop: a single phase between the loop's coexisting densities is not a
  // stable state, and no two-phase state is given there.
  if (InsideLoopAboveLineEnd(T, D, x)) {
    ERRSET(kInsideEquationLoop, 0, routine_name(code), " ", T, D, 0.0, ierr, herr);
    return;
  }
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  int limit = 0;
  std::string hlimit;
  LIMCHK("EOS", T, D, P, x, tmin, tmax, dmax, pmax, limit, hlimit);
  if (ierr == 0 && limit == 0) {
    // The model gave the ideal-gas state without saying so.
    if (PrAttractionBeyondCutoff(T, x)) {
      ERRSET(kPengRobinsonCutoff, 0, routine_name(code), " ", T, 0.0, 0.0, ierr, herr);
    }
    return;
  }
  const std::string name = routine_name(code);
  if ((ierr == 0 && limit != 0) || (ierr < 0 && limit > 0)) {
    ERRSET(limit, limit < 0 ? kGenericWarningSubcode : kGenericErrorSubcode, name, hlimit, 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  GETERRMSG(ierr, herr);
  if (platform::trim_right(herr).empty() && limit != 0) herr = hlimit;
}

}  // namespace valmeko
