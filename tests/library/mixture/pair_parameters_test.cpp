// Setting and querying pair parameters, the departure cache, and the
// Peng-Robinson pair estimate and densities.
#include "library/mixture/pair_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "library/eos/peng_robinson.h"
#include "library/mixture/hmx_model.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "mixture_fixture.h"

namespace valmeko {
namespace {

using PairParameters = mixture_test::MixtureSetup;

// The set-up order is the reverse of the file's, so (2, 1) is the fitted order here: SETKTV
// accepts a model change only as (2, 1), while GETKTV reports the same values for either order.
TEST_F(PairParameters, SetInFittedOrderAndRestoreFromTheFile) {
  std::string herr;
  ASSERT_EQ(setup({"R125.FLD", "R32.FLD"}, herr), 0) << herr;  // the file fits (R32, R125)
  std::string code, source, ref, desc;
  PairValues file{}, got{};
  ParameterNames names;
  // Taken before any change, as the reference for the values RST must bring back.
  GETKTV(2, 1, code, file, source, names, ref, desc);
  PairValues set{0.0, 0.98, 1.05, 1.01, 0.99, 0.5, 0.0};
  int ierr = 0;
  SETKTV(1, 2, "KWR", set, "", ierr, herr);
  EXPECT_EQ(ierr, kPairOrderReversed);
  SETKTV(2, 1, "KWR", set, "", ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // BetaT is stored twice over: pairbeta takes the 0.98 as given, while the pairpar entry of the
  // same index stays at 1.0.
  EXPECT_EQ(MIXPAIRS->pairbeta[1][2][1], 0.98);
  EXPECT_EQ(MIXPAIRS->pairpar[1][2][1], 1.0);
  GETKTV(1, 2, code, got, source, names, ref, desc);
  EXPECT_EQ(got, set);
  GETKTV(2, 1, code, got, source, names, ref, desc);
  EXPECT_EQ(got, set);
  EXPECT_NE(ref.find("have been modified"), std::string::npos);
  // RST goes through in the order refused above, and the values in set, still the modified ones,
  // do not override those of the file.
  SETKTV(1, 2, "RST", set, "", ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  GETKTV(2, 1, code, got, source, names, ref, desc);
  EXPECT_EQ(got, file);
  SETKTV(1, 1, "KWR", set, "", ierr, herr);
  EXPECT_EQ(ierr, kPairNotChangeable);
  GETFIJ("XR0", got, names, desc);
  EXPECT_EQ(got, (PairValues{0.0, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(names[1], "BetaT");
}

// The cache returns each order formed at a state again, scaled by the current
// composition, and is bypassed when caching is off.
TEST_F(PairParameters, DepartureCacheReusesFormedOrders) {
  std::string herr;
  ASSERT_EQ(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  CompVec x{};
  x[1] = 0.6, x[2] = 0.4;
  const double first = DEPHMX(1, 2, 1, 1, 1.1, 0.7, x);
  x[1] = 0.3, x[2] = 0.7;
  // The product of the fractions falls from 0.24 to 0.21, so the same cached term must come back
  // times 0.875.
  EXPECT_DOUBLE_EQ(DEPHMX(1, 2, 1, 1, 1.1, 0.7, x), first * (0.3 * 0.7) / (0.6 * 0.4));
  LIBFLAGS.lcache1 = false;
  // The shift of 1e-9 in tau makes this a state not evaluated above, and the flag must be on again
  // before the comparison so that the second value takes the caching path.
  const double uncached = DEPHMX(1, 2, 1, 1, 1.1 + 1e-9, 0.7, x);
  LIBFLAGS.lcache1 = true;
  EXPECT_NEAR(uncached, DEPHMX(1, 2, 1, 1, 1.1 + 1e-9, 0.7, x), 1e-15);
  // Vanishing density and zero tau must both give exactly 0, not a small or undefined number.
  EXPECT_EQ(DEPHMX(1, 2, 0, 0, 1.1, 1e-21, x), 0.0);
  EXPECT_EQ(DEPHMX(1, 2, 0, 0, 0.0, 0.7, x), 0.0);
}

// A pair given another departure model answers with its terms in every order,
// after states evaluated under the model before: tau d/dtau of the value and
// delta d/ddelta of that are the orders (1, 0) and (1, 1).
TEST_F(PairParameters, NewDepartureModelTakesEffectInEveryOrder) {
  std::string herr;
  ASSERT_EQ(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  std::string code, source, ref, desc;
  PairValues params{};
  ParameterNames names;
  GETKTV(1, 2, code, params, source, names, ref, desc);
  CompVec x{};
  x[1] = 0.6, x[2] = 0.4;
  constexpr double tau = 1.1, delta = 0.7, h = 1e-5;
  auto value = [&x](double t, double d) { return DEPHMX(1, 2, 0, 0, t, d, x); };
  // The central difference is multiplied by t because DEPHMX returns derivatives already scaled by
  // powers of tau and delta.
  auto tau_slope = [&value](double t, double d) { return t * (value(t + h, d) - value(t - h, d)) / (2.0 * h); };
  double previous = 0.0;
  // Only the model code changes between passes, as params keeps the pair's own values; the third
  // pass returns to KWR after KWS has been in use.
  for (const char* model : {"KWR", "KWS", "KWR"}) {
    int ierr = 0;
    SETKTV(1, 2, model, params, "", ierr, herr);
    ASSERT_EQ(ierr, 0) << model << ": " << herr;
    const double t10 = DEPHMX(1, 2, 1, 0, tau, delta, x);
    const double t11 = DEPHMX(1, 2, 1, 1, tau, delta, x);
    EXPECT_NEAR(t10, tau_slope(tau, delta), 1e-8 * std::abs(t10)) << model;
    // Differencing a difference divides rounding errors by h twice, about 1e-16 / 1e-10 = 1e-6,
    // hence the looser tolerance of 1e-5 against 1e-8 above.
    const double t11_expected = delta * (tau_slope(tau, delta + h) - tau_slope(tau, delta - h)) / (2.0 * h);
    EXPECT_NEAR(t11, t11_expected, 1e-5 * std::abs(t11)) << model;
    // With previous starting at 0, the first pass checks that the derivative is not zero, and the
    // later ones that it moved with the model.
    EXPECT_NE(t10, previous) << model;
    previous = t10;
  }
}

TEST_F(PairParameters, PengRobinsonKijFromFamilies) {
  std::string herr;
  ASSERT_EQ(setup({"PROPANE.FLD", "ISOBUTAN.FLD"}, herr), 0) << herr;
  double kij = -1.0;
  int ierr = 0;
  PRKIJ(1, 2, 0.0, kij, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // Families 1 and 1: set 1, single-precision constants.
  const double dw = std::fabs(PRCONST.acnpr[1] - PRCONST.acnpr[2]);
  // The ratio is folded to at most 1, for example 1.25 to 0.8, so kij does not depend on which
  // component comes first.
  double g = FLDCONST.dcrit[1] / FLDCONST.dcrit[2];
  if (g < 1.0) g = 1.0 / g;
  // These are the float values written out as doubles; 1.041 itself differs by about 9e-9, far
  // more than EXPECT_DOUBLE_EQ allows.
  const double c1 = 1.0410000085830688, c2 = 0.10999999940395355;
  const double c3 = -0.040300000458955765, c4 = 0.03669999912381172;
  EXPECT_DOUBLE_EQ(kij, 1.0 - (c1 + c2 * dw) - (c3 + c4 * dw) * g);
  EXPECT_EQ(PRKIJS->prkij2[1][2][1], kij);
  ASSERT_EQ(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  PRKIJ(1, 2, 0.0, kij, ierr, herr);
  EXPECT_EQ(ierr, -kMixingParametersMissing);
  // kij still held the propane and isobutane estimate, so the zero shows that PRKIJ overwrites it
  // when no estimate exists.
  EXPECT_EQ(kij, 0.0);
}

TEST_F(PairParameters, PengRobinsonDensitiesSolveTheCubic) {
  std::string herr;
  ASSERT_EQ(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  CompVec x{};
  // A pure composition removes the mixing rules, so a and b of the first component alone describe
  // the cubic below.
  x[1] = 1.0;
  // A deliberately wrong gas constant, to show that PRRHO puts its own in place and leaves it
  // there.
  GASCONST.rxgas = 8.0;
  double dl = 0.0, dv = 0.0;
  PRRHO(250.0, 300.0, x, dl, dv);
  EXPECT_EQ(GASCONST.rxgas, 8.3144598);
  ASSERT_GT(dv, 0.0);
  EXPECT_GT(dl, dv);
  // Both roots give the pressure back through the cubic equation (no translation).
  const double r = 8.3144598, t = 250.0, tc = PRCONST.tcpr[1], pc = PRCONST.pcpr[1], w = PRCONST.acnpr[1];
  const double b = 0.0778 * r * tc / pc;
  const double kappa = 0.37464 + 1.54226 * w - 0.26992 * w * w;
  const double a = 0.45724 * r * r * tc * tc / pc * std::pow(1.0 + kappa * (1.0 - std::sqrt(t / tc)), 2);
  const double c = PRCONST.prcoef[1][1];
  for (double d : {dl, dv}) {
    // The returned densities are shifted by prcoef; adding it to 1/d gives the volume in which the
    // cubic is written.
    const double v = 1.0 / d + c;
    const double p = r * t / (v - b) - a / (v * v + 2.0 * b * v - b * b);
    EXPECT_NEAR(p, 300.0, 1e-8 * 300.0) << d;
  }
  // Both densities are positive from the call before, so the zeros must come from the rejected
  // negative temperature.
  PRRHO(-1.0, 300.0, x, dl, dv);
  EXPECT_EQ(dl, 0.0);
  EXPECT_EQ(dv, 0.0);
}

}  // namespace
}  // namespace valmeko
