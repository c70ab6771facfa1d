// Ancillary vapour pressure and saturated densities: against independent
// saturation values, against the published formulas evaluated by hand, their
// temperature derivatives, their checks and their mixture forms.
#include "library/auxiliary/ancillary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "auxiliary_fluids.h"
#include "library/auxiliary/auxiliary_store.h"
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"

namespace valmeko::auxiliary_test {
namespace {

// Independent saturation states (T, p, rhoL, rhoV) of three project fluids.
struct SaturationCase {
  // T in K, p in kPa, densities in mol/dm3.
  const char* file;
  double t, p, dl, dv;
};
const SaturationCase kSaturation[] = {
    {"R32.FLD", 210.753000269, 56.7432016127, 23.8767922176, 0.0333491390829},
    {"R32.FLD", 281.004000359, 1038.0024294, 19.7503884802, 0.543942617129},
    {"R32.FLD", 333.692250427, 3980.26471147, 14.7854884141, 2.64687072135},
    {"R134A.FLD", 224.527179951, 31.8936217627, 14.1367992186, 0.0174200319728},
    {"R134A.FLD", 299.369573268, 689.888414262, 11.7813737115, 0.328868887775},
    {"R134A.FLD", 355.501368256, 2767.76602274, 8.91594350547, 1.63568406753},
    {"PROPANE.FLD", 221.934005371, 66.5674227711, 13.4088191538, 0.0371006355313},
    {"PROPANE.FLD", 295.912007161, 898.966871138, 11.2446344915, 0.441045945098},
    {"PROPANE.FLD", 351.395508503, 3030.3538313, 8.60072329128, 1.81804114222},
};

// The ancillaries are fits to each fluid's equation of state, published with
// their largest relative deviation from it over the whole saturation line
// (pressure, liquid density, vapour density). The tolerance is that deviation
// with a margin of a half, as the check values come from the full equation.
struct FitAccuracy {
  const char* file;
  double p, dl, dv;
};
constexpr FitAccuracy kFitAccuracy[] = {
    {"R32.FLD", 1.115e-4, 2.650e-3, 8.888e-3},
    {"R134A.FLD", 9.205e-5, 4.695e-2, 2.544e-2},
    {"PROPANE.FLD", 1.622e-4, 4.219e-3, 1.172e-2},
};
constexpr double kMargin = 1.5;

// An unlisted file falls back to the R32 row. A fluid added to kSaturation therefore needs its own
// row in kFitAccuracy, or it is judged by the R32 tolerances.
const FitAccuracy& accuracy_of(const std::string& file) {
  for (const FitAccuracy& a : kFitAccuracy) {
    if (file == a.file) return a;
  }
  return kFitAccuracy[0];
}

using Ancillary = AuxiliaryFluid;

TEST_F(Ancillary, AgreeWithSaturationStatesWithinTheirFitAccuracy) {
  for (const SaturationCase& c : kSaturation) {
    // Each case loads its fluid into slot 1 again, so the library is reset first and nothing of
    // the previous fluid remains.
    setup_test::fresh_library();
    ASSERT_EQ(load_fluid(c.file), 0);
    double p = 0.0, dl = 0.0, dv = 0.0;
    // Starts at the sentinel, so the first check also shows that PSATK sets the code itself on
    // success.
    int ierr = kErrorNotSet;
    std::string herr;
    PSATK(1, c.t, p, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    DLSATK(1, c.t, dl, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    DVSATK(1, c.t, dv, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    const FitAccuracy& fit = accuracy_of(c.file);
    // The ratio turns the tolerance into a relative one. For the R32 pressure it is 1.5 x
    // 1.115e-4, about 1.7e-4.
    EXPECT_NEAR(p / c.p, 1.0, kMargin * fit.p) << c.file << " " << c.t;
    EXPECT_NEAR(dl / c.dl, 1.0, kMargin * fit.dl) << c.file << " " << c.t;
    EXPECT_NEAR(dv / c.dv, 1.0, kMargin * fit.dv) << c.file << " " << c.t;
  }
}

// The published R32 ancillaries with theta = 1 - T/Tc:
//   p = pc exp(Tc/T sum n theta^t), rhoL = rhoc (1 + sum n theta^t), rhoV = rhoc exp(Tc/T sum n theta^t).
double published_sum(const std::vector<double>& n, const std::vector<double>& t, double theta) {
  // Pairs n[k] with t[k], so t must be at least as long as n. The exponents are not whole numbers,
  // so theta must not be negative or the power is not a number.
  double s = 0.0;
  for (std::size_t k = 0; k < n.size(); ++k) s += n[k] * std::pow(theta, t[k]);
  return s;
}

TEST_F(Ancillary, EvaluateThePublishedR32FormulasExactly) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // In the units of the library, K, kPa and mol/dm3, so the results compare without conversion.
  const double tc = 351.255, pc = 5782.0, dc = 8.1500846;
  const std::vector<double> np = {0.019194334673139708, -6.794802163795212, 9.276391392786632,
                                  -12.327153852761946, 28.46579606476374, -28.570870718190093};
  const std::vector<double> tp = {0.531, 0.979, 2.203, 2.382, 3.421, 3.558};
  const std::vector<double> nl = {3.0283368557227064, -13.30754793568124, 53.97035773548243,
                                  -41.10515088784585, 0.6410010855629815, -18.757652443918627};
  const std::vector<double> tl = {0.358, 0.676, 0.831, 0.88, 2.592, 16.556};
  const std::vector<double> nv = {-0.06522522852577171, -3.3577643698607456, -2.746299718061842,
                                  -64.77289013657663, 511.3349286855849, -1525.315265366156};
  const std::vector<double> tv = {0.069, 0.425, 1.18, 8.115, 12.06, 16.085};
  // All below tc, which keeps theta positive. The last one lies close to the critical point, with
  // theta = 1 - 350 / 351.255 = 0.0036, where the terms with small exponents dominate.
  for (double t : {140.0, 250.0, 320.0, 350.0}) {
    const double theta = 1.0 - t / tc;
    double p = 0.0, dl = 0.0, dv = 0.0;
    int ierr = 0;
    std::string herr;
    PSATK(1, t, p, ierr, herr);
    DLSATK(1, t, dl, ierr, herr);
    DVSATK(1, t, dv, ierr, herr);
    // The tolerance is relative and near rounding level, so a coefficient wrong in a late digit is
    // noticed, unlike in the comparison with saturation states.
    EXPECT_NEAR(p, pc * std::exp(tc / t * published_sum(np, tp, theta)), 1e-13 * p) << t;
    EXPECT_NEAR(dl, dc * (1.0 + published_sum(nl, tl, theta)), 1e-13 * dl) << t;
    EXPECT_NEAR(dv, dc * std::exp(tc / t * published_sum(nv, tv, theta)), 1e-13 * dv) << t;
  }
}

TEST_F(Ancillary, TemperatureDerivativesMatchDifferencesOfThePressure) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // Step in K of the central differences. The second difference is divided by h squared, 1e-6,
  // which magnifies the rounding of the pressures. That is why its tolerance is 1e-4 and that of
  // the first derivative 1e-7.
  const double h = 1e-3;
  for (double t : {200.0, 280.0, 340.0}) {
    double pm = 0.0, p0 = 0.0, pp = 0.0, d1 = 0.0, d2 = 0.0;
    int ierr = 0;
    std::string herr;
    PSATK(1, t - h, pm, ierr, herr);
    PSATK(1, t, p0, ierr, herr);
    PSATK(1, t + h, pp, ierr, herr);
    // The sign of the first argument selects the order: 1 gives the first derivative of component
    // 1, -1 the second.
    DPxSATK(1, t, d1, ierr, herr);
    EXPECT_EQ(ierr, 0);
    DPxSATK(-1, t, d2, ierr, herr);
    EXPECT_NEAR(d1, (pp - pm) / (2.0 * h), 1e-7 * std::abs(d1)) << t;
    EXPECT_NEAR(d2, (pp - 2.0 * p0 + pm) / (h * h), 1e-4 * std::abs(d2)) << t;
  }
}

TEST_F(Ancillary, CriticalTemperatureAndItsAllowance) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  const double tc = FLDCONST.tcrit[1];
  double p = 0.0;
  int ierr = kErrorNotSet;
  std::string herr;
  PSATK(1, ANCCOEF->ps.tred[1], p, ierr, herr);  // the reducing temperature: the critical pressure
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p, FLDCONST.pcrit[1]);
  // The allowance above the critical temperature lies between these two inputs: 0.5e-8 K over is
  // accepted, 2e-8 K over is an error.
  PSATK(1, tc + 0.5e-8, p, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  PSATK(1, tc + 2e-8, p, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  // With the error the output is still set, to the critical value, so a caller that goes on has a
  // finite number. The density call below does the same with dcrit.
  EXPECT_EQ(p, FLDCONST.pcrit[1]);
  EXPECT_EQ(trimmed(herr).substr(0, 96),
            "[PSATK error 121] Temperature input is greater than the critical or maxcondentherm temperature: ");
  double d = 0.0;
  DLSATK(1, -5.0, d, ierr, herr);
  EXPECT_EQ(ierr, kInputNotPositive);
  EXPECT_EQ(d, FLDCONST.dcrit[1]);
  EXPECT_EQ(trimmed(herr), "[DLSATK error 143] Input value equal to or less than zero.");
}

TEST_F(Ancillary, MissingEquationAndTheLaterCheckWins) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // Marks the vapour density equation of component 1 as absent, although its coefficients have
  // been loaded.
  MODELCODES.code[1][kModelDv] = kStandardModel;
  double d = 0.0;
  int ierr = 0;
  std::string herr;
  DVSATK(1, 300.0, d, ierr, herr);
  EXPECT_EQ(ierr, kEquationNotAvailable);
  EXPECT_EQ(trimmed(herr), "[DVSATK error 501] Equation not available.");
  EXPECT_EQ(d, FLDCONST.dcrit[1]);
  // Both faults hold now, the missing equation and the temperature below zero. The code of the
  // temperature check is the one that remains.
  DVSATK(1, -1.0, d, ierr, herr);
  EXPECT_EQ(ierr, kInputNotPositive);
  EXPECT_EQ(d, FLDCONST.dcrit[1]);
  // Starts at 1 so that the 0 expected below must have been written. The derivative falls back to
  // 0, not to a critical value as the pressure and densities do.
  double dp = 1.0;
  MODELCODES.code[1][kModelPs] = kStandardModel;
  DPxSATK(1, 300.0, dp, ierr, herr);
  EXPECT_EQ(ierr, kEquationNotAvailable);
  EXPECT_EQ(dp, 0.0);
}

// A one-term pressure equation written straight into the store.
void one_term_pressure(int form, double a, double t) {
  // Code and form number are set together so that the entry describes one and the same equation.
  MODELCODES.code[1][kModelPs] = "PS" + std::to_string(form);
  MODELCODES.form[1][kModelPs] = form;
  ANCCOEF->ps.tred[1] = 100.0;
  ANCCOEF->ps.vred[1] = 1000.0;
  // One term in the first group. Groups and terms count from 1, so element 0 is a filler.
  ANCCOEF->ps.nterms[1] = {0, 1, 0, 0};
  ANCCOEF->ps.coef[1][1] = a;
  ANCCOEF->ps.expo[1][1] = t;
}

TEST_F(Ancillary, FormsAndTheirCaps) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // Raised above the reducing temperature of 100 K, so that the call at 150 K further down passes
  // the critical temperature check and reaches the formula.
  FLDCONST.tcrit[1] = 200.0;
  int ierr = 0;
  std::string herr;
  double p = 0.0;
  // Form 5 at T = 50 K, Tr = 100 K: x = 0.5, (Tr/T) S = 2 a 0.5 = 12 is capped at 10.
  one_term_pressure(5, 12.0, 1.0);
  PSATK(1, 50.0, p, ierr, herr);
  EXPECT_EQ(p, 1000.0 * std::exp(10.0));
  // Form 2: the square root of x; never capped.
  one_term_pressure(2, 30.0, 2.0);
  PSATK(1, 50.0, p, ierr, herr);
  // The exponent 2 acts on the square root of x, which gives x = 0.5 again and p = 1000 x 16 =
  // 16000.
  EXPECT_NEAR(p, 1000.0 * (1.0 + 30.0 * 0.5), 1e-9);
  // Form 3 caps S at 10; form 4 takes the square root.
  one_term_pressure(3, 40.0, 1.0);
  PSATK(1, 50.0, p, ierr, herr);
  EXPECT_EQ(p, 1000.0 * std::exp(10.0));
  // S = -2 x 0.5 = -1 and the pressure is 1000 exp(-1). The factor Tr/T = 2 of form 5 does not
  // enter, or the exponent would be -2.
  one_term_pressure(4, -2.0, 2.0);
  PSATK(1, 50.0, p, ierr, herr);
  EXPECT_NEAR(p, 1000.0 * std::exp(-1.0), 1e-9);
  // Above Tr (x = |1 - T/Tr|) and an undefined form giving Rv S.
  one_term_pressure(7, 2.0, 1.0);
  // x = |1 - 1.5| = 0.5. Without the absolute value the result would be -1000 instead of 1000.
  PSATK(1, 150.0, p, ierr, herr);
  EXPECT_NEAR(p, 1000.0 * 2.0 * 0.5, 1e-9);
}

TEST_F(Ancillary, NegativeIndexTakesTheLiquidLineOnlyForAPseudoPureFluid) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  MODELCODES.code[1][kModelPl] = "PL5";
  MODELCODES.form[1][kModelPl] = 5;
  // The liquid line is made a copy of the vapour line with twice the reducing pressure, so the
  // result tells which of the two was evaluated.
  ANCCOEF->pl = ANCCOEF->ps;
  ANCCOEF->pl.vred[1] = 2.0 * ANCCOEF->ps.vred[1];
  double p_pos = 0.0, p_neg = 0.0;
  int ierr = 0;
  std::string herr;
  PSATK(1, 300.0, p_pos, ierr, herr);
  PSATK(-1, 300.0, p_neg, ierr, herr);
  EXPECT_EQ(p_neg, p_pos);
  // Only with this flag does index -1 reach the liquid line. Just above, the same call gave the
  // ordinary pressure.
  LIBFLAGS.ppfflag[1] = 1;
  PSATK(-1, 300.0, p_neg, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(p_neg, 2.0 * p_pos, 1e-9 * p_pos);
}

TEST_F(Ancillary, MixtureFormOfAPureCompositionIsTheComponentEquation) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  double p = 0.0, pk = 0.0, d = 0.0;
  int ierr = 0;
  std::string herr;
  // Compared for exact equality, so the mixture form may add no rounding of its own for a pure
  // composition.
  PSATMX(290.0, pure(), p, ierr, herr);
  PSATK(1, 290.0, pk, ierr, herr);
  EXPECT_EQ(p, pk);
  // On failure the mixture form returns 0, whereas DLSATK alone returns the critical density.
  DLSATMX(400.0, pure(), d, ierr, herr);  // above Tc: the component's error and 0
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  EXPECT_EQ(d, 0.0);
}

TEST_F(Ancillary, MixtureFormStopsAtTheFirstComponentThatFails) {
  ASSERT_EQ(load_fluid("R32.FLD"), 0);
  // The second component is made up in the store without loading a file. Its critical temperature
  // of 300 K lets 200 K pass, so the missing equation is its only fault.
  FLDCONST.nc = 2;
  FLDCONST.tcrit[2] = 300.0;
  MODELCODES.code[2][kModelPs] = kStandardModel;
  CompVec x{};
  x[1] = 0.5, x[2] = 0.5;
  double p = 1.0;
  int ierr = 0;
  std::string herr;
  PSATMX(200.0, x, p, ierr, herr);
  EXPECT_EQ(ierr, kEquationNotAvailable);
  EXPECT_EQ(trimmed(herr), "[PSATK error 501] Equation not available.");
  // Not the half contributed by component 1: a failed sum is dropped as a whole.
  EXPECT_EQ(p, 0.0);
}

}  // namespace
}  // namespace valmeko::auxiliary_test
