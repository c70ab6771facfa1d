// Extended corresponding states: the section reader, the shape factors and
// the residual Helmholtz derivatives against the reference fluid's own sum.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "feq_loader.h"
#include "library/eos/ecs.h"
#include "library/eos/phihlm.h"
#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/one_line_changed.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr int kComp = 1;
// The reference fluid of component i sits in slot i + 20, here slot 21, apart from the mixture
// components.
constexpr int kRef = kComp + 20;

// ierr starts as not set, so a fixture that cannot be opened comes back from read_ecs as a failure
// and not as a successful read.
struct Read {
  int ierr = kErrorNotSet;
  std::string herr, hfile, hcode;
};

Read read_ecs(const std::string& fixture) {
  platform::LineReader unit(feq_test::eos_fixture(fixture));
  Read r;
  if (!unit.is_open()) return r;
  RDECS(unit, kComp, r.hfile, r.hcode, r.ierr, r.herr);
  return r;
}

// RDECS only returns the name and model code of the reference fluid, so the fixture loads R134A
// into the reference slot itself. Model numbers 60 and 20 mark corresponding states for the
// component and the Helmholtz equation for the reference. The name CRAFTED is the one the
// file-error messages must show.
class Ecs : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDTEXT.hname[kComp] = "CRAFTED";
    int ierr = 0;
    std::string herr;
    feq_test::load_fluid("R134A.FLD", kRef, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    LIBFLAGS.imodel[kComp] = 60;
    LIBFLAGS.imodel[kRef] = 20;
  }
};

TEST_F(Ecs, TheSectionFillsTheComponentAndNamesItsReference) {
  const Read r = read_ecs("ecs_shaped.fld");
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(r.hfile, "R134A.FLD");
  EXPECT_EQ(r.hcode, "FEQ");
  EXPECT_EQ(MODELCODES.code[kComp][kModelCp0], "CPP");
  EXPECT_EQ(FLDCONST.txeos[kComp], 500.0);
  EXPECT_EQ(FLDCONST.dtpn[kComp], 15.0);
  EXPECT_EQ(FLDCONST.tcrit[kComp], 400.0);
  EXPECT_EQ(REDPARS.tzred[kComp], 400.0);
  EXPECT_EQ(REDPARS.rhoz[kComp], 4.0);
  // The reducing volume is the reciprocal of the reducing density: 1/4 = 0.25.
  EXPECT_EQ(REDPARS.vzred[kComp], 0.25);
  EXPECT_EQ(FLDCONST.reos[kComp], 8.3144598);
  EXPECT_EQ(ECSPARMS.w[kComp], 0.25);
  // Polynomial 4 holds the two density terms 0.03 Dr - 0.01 Dr^2 of the second shape factor, the
  // same ones the shape-factor test below writes out by hand.
  EXPECT_EQ(ECSPARMS.poly[kComp][4].n, 2);
  EXPECT_EQ(ECSPARMS.poly[kComp][4].c[2], -0.01);
  EXPECT_EQ(ECSPARMS.poly[kComp][3].e[3], 2.0);
}

// With both shape factors 1 the component is the reference fluid at the
// conformal state T Tc0/Tc, D Dc0/Dc: every derivative in the DERIVORD form
// is the reference fluid's at that state.
TEST_F(Ecs, UnitShapeFactorsGiveTheReferenceAtTheConformalState) {
  ASSERT_EQ(read_ecs("ecs_unit_shape.fld").ierr, 0);
  const double Tc = 400.0, Dc = 4.0;
  const double Tc0 = FLDCONST.tcrit[kRef], Dc0 = FLDCONST.dcrit[kRef];
  const double Tr0 = REDPARS.tzred[kRef], Dr0 = REDPARS.rhoz[kRef];
  const struct {
    double T, D;
  } states[] = {{250.0, 12.0}, {350.0, 0.5}, {400.0, 4.0}, {480.0, 8.0}};
  const int orders[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}};
  for (const auto& s : states) {
    // The conformal temperature is formed with the reference's critical temperature, then reduced
    // with its own reducing temperature, which is kept separately. For T = 250 it is 250 * 374.21
    // / 400 = 233.9 K, and D = 12 becomes 12 * 5.017053 / 4 = 15.05.
    const double tau0 = Tr0 / (s.T * Tc0 / Tc);
    const double delta0 = s.D * Dc0 / Dc / Dr0;
    for (const auto& o : orders) {
      const double expected = PHIHLM(kRef, o[0], o[1], tau0, delta0);
      // PHIECS takes tau and delta of the component, not of the reference. Its derivatives carry
      // the factor tau^i delta^j, so the constant ratios between the two sets of reduced variables
      // cancel and no chain-rule factor is needed in the comparison.
      const double actual = PHIECS(kComp, o[0], o[1], Tc / s.T, s.D / Dc);
      // The small absolute part keeps the check meaningful where the expected value is close to 0.
      EXPECT_NEAR(actual, expected, 1e-12 * std::abs(expected) + 1e-15)
          << "T " << s.T << " D " << s.D << " orders " << o[0] << o[1];
    }
  }
}

// Each derivative is the difference quotient of the one below it.
TEST_F(Ecs, DerivativesAreThoseOfTheResidualEnergy) {
  ASSERT_EQ(read_ecs("ecs_shaped.fld").ierr, 0);
  const double tau = 400.0 / 330.0, delta = 1.7;
  // Plain derivative d^(i+j) alpha / dtau^i ddelta^j.
  auto plain = [](int i, int j, double t, double d) {
    // Dividing out tau^i delta^j is needed before differencing: the scaled form would add
    // product-rule terms to the quotient.
    return PHIECS(kComp, i, j, t, d) / (std::pow(t, i) * std::pow(d, j));
  };
  // A central difference has a truncation error of order h^2 = 1e-10 and a rounding error of about
  // 1e-16 / h = 1e-11, both well inside the 1e-7 allowed below.
  constexpr double h = 1e-5;
  const struct {
    int i, j;      // derivative checked
    int bi, bj;    // derivative differenced
    bool in_tau;   // differenced in tau (else in delta)
  } cases[] = {{1, 0, 0, 0, true}, {0, 1, 0, 0, false}, {2, 0, 1, 0, true},
               {1, 1, 1, 0, false}, {1, 1, 0, 1, true}, {0, 2, 0, 1, false}};
  // The mixed derivative is reached twice, from the tau derivative stepped in delta and from the
  // delta derivative stepped in tau, so the two first derivatives must agree with each other.
  for (const auto& c : cases) {
    const double quotient = c.in_tau
        ? (plain(c.bi, c.bj, tau + h, delta) - plain(c.bi, c.bj, tau - h, delta)) / (2 * h)
        : (plain(c.bi, c.bj, tau, delta + h) - plain(c.bi, c.bj, tau, delta - h)) / (2 * h);
    const double exact = plain(c.i, c.j, tau, delta);
    EXPECT_NEAR(exact, quotient, 1e-7 * std::max(1.0, std::abs(exact))) << c.i << c.j;
  }
}

TEST_F(Ecs, ShapeFactorsOfTheAcentricTermAndThePolynomials) {
  ASSERT_EQ(read_ecs("ecs_shaped.fld").ierr, 0);
  // Tr = 0.75, Dr = 1.5 and dw = -0.07684, the difference of the acentric factors of component and
  // reference. The theta below is then 1 - 0.0121 + 0.0325 + 0.03 = 1.0504.
  const double T = 300.0, D = 6.0, Tr = T / 400.0, Dr = D / 4.0, dw = 0.25 - 0.32684;
  const double Tc0 = FLDCONST.tcrit[kRef], Dc0 = FLDCONST.dcrit[kRef];
  double f, fT, fTT, fD, fDD, fTD;
  ECSSHP1(kComp, T, D, f, fT, fTT, fD, fDD, fTD);
  const double theta = 1.0 + dw * (0.1 - 0.2 * std::log(Tr)) + 0.05 * std::pow(Tr, 1.5) + 0.02 * Dr;
  EXPECT_NEAR(f, theta * 400.0 / Tc0, 1e-14);
  // Only the term 0.02 Dr depends on density, and Dr = D / 4 brings the last division. Temperature
  // and density terms are added, never multiplied, so the mixed derivative is exactly 0.
  EXPECT_NEAR(fD, 0.02 * (400.0 / Tc0) / 4.0, 1e-14);
  EXPECT_EQ(fTD, 0.0);
  double h, hT, hTT, hD, hDD, hTD;
  ECSSHP2(kComp, T, D, h, hT, hTT, hD, hDD, hTD);
  // The critical compressibility of the component is 3500 / 13303.1 = 0.2631; the second shape
  // factor is scaled by 0.26 over this, about 0.988.
  const double zc = 3500.0 / (8.3144598 * 400.0 * 4.0);
  const double phi = (0.26 / zc) * (1.0 + dw * (-0.1 + 0.3 * std::log(Tr))) + 0.04 * Tr * Tr + 0.03 * Dr - 0.01 * Dr * Dr;
  EXPECT_NEAR(h, phi * Dc0 / 4.0, 1e-14);
  // Twice differentiated, 0.3 ln(Tr) gives -0.3 / Tr^2 and 0.04 Tr^2 gives 0.08; the chain rule
  // from Tr to T adds 1 / 400^2.
  EXPECT_NEAR(hTT, (-(0.26 / zc) * dw * 0.3 / (Tr * Tr) + 0.08) * (Dc0 / 4.0) / (400.0 * 400.0), 1e-16);
  // At T = 0 the logarithm of Tr has no finite value, so the result must be 0 before it is taken;
  // the negative density below is handled the same way.
  ECSSHP1(kComp, 0.0, D, f, fT, fTT, fD, fDD, fTD);
  EXPECT_EQ(f, 0.0);
  ECSSHP2(kComp, T, -1.0, h, hT, hTT, hD, hDD, hTD);
  EXPECT_EQ(h, 0.0);
}

TEST_F(Ecs, OutOfRangeStatesAndReferencesGiveZero) {
  ASSERT_EQ(read_ecs("ecs_unit_shape.fld").ierr, 0);
  // Orders that sum to more than 2, or a negative order, give 0 instead of an error.
  for (const auto& o : {std::pair{0, 3}, {1, 2}, {2, 1}, {2, 2}, {-1, 0}}) {
    EXPECT_EQ(PHIECS(kComp, o.first, o.second, 1.2, 1.5), 0.0);
  }
  // The low-density cut-off works on the reduced density: 1e-10 is cut to 0, while 2e-10 still
  // gives a derivative.
  EXPECT_EQ(PHIECS(kComp, 0, 0, 1.2, 1e-10), 0.0);
  EXPECT_NE(PHIECS(kComp, 0, 1, 1.2, 2e-10), 0.0);
  EXPECT_EQ(PHIECS(kComp, 0, 1, 1000.0 + 1e-9, 1.5), 0.0);
  EXPECT_EQ(PHIECS(0, 0, 1, 1.2, 1.5), 0.0);
  // Slot 21 does hold a loaded fluid, but as a reference, so it is not accepted as a component.
  EXPECT_EQ(PHIECS(21, 0, 1, 1.2, 1.5), 0.0);
  LIBFLAGS.imodel[kRef] = 60;  // a reference fluid that is itself on corresponding states
  EXPECT_EQ(PHIECS(kComp, 0, 1, 1.2, 1.5), 0.0);
}


// A critical density of 0 once loaded with a reducing volume of 0; limits and
// critical values are now refused where they are read. ecs_shaped.fld with one line changed:
TEST_F(Ecs, ImpossibleConstantsAreRefusedNamingTheLine) {
  const setup_test::LineFault cases[] = {
      {1, "200.0 ", "-1.0", "lower temperature limit -1.0 is not above 0"},
      {4, "15.0 ", "0.0", "upper density limit 0.0"},
      {11, "400.0 ", "0.0", "critical temperature 0.0"},
      {13, "4.0 ", "0.0", "critical density 0.0"},
  };
  for (const setup_test::LineFault& c : cases) {
    SCOPED_TRACE(c.fault);
    // The altered text is read from memory under the fixture's file name, which the expected
    // message has to mention.
    auto unit = platform::LineReader::from_text(
        "ecs_shaped.fld",
        setup_test::one_line_changed(feq_test::eos_fixture("ecs_shaped.fld"), c.line, c.old_start, c.replacement));
    Read r;
    RDECS(unit, kComp, r.hfile, r.hcode, r.ierr, r.herr);
    setup_test::expect_fault_named(r.ierr, "ecs_shaped.fld", c);
  }
}

TEST_F(Ecs, FaultsInTheSectionAreFileErrorsForTheComponent) {
  for (const char* fixture : {"ecs_too_many_terms.fld", "ecs_bad_number.fld", "ecs_early_end.fld"}) {
    ECSPARMS.poly[kComp][1].n = 2;
    const Read r = read_ecs(fixture);
    EXPECT_EQ(r.ierr, kFileError) << fixture;
    // Only the start of the message is compared, since the text after the bracket differs with the
    // fault.
    EXPECT_TRUE(platform::trim_right(r.herr).starts_with(
        "[SETUP error 102] Error in file or premature end of file for component 1: CRAFTED ("))
        << fixture << ": " << r.herr;
  }
  // A count over the room for it is refused before it is stored.
  ECSPARMS.poly[kComp][1].n = 2;
  read_ecs("ecs_too_many_terms.fld");
  EXPECT_EQ(ECSPARMS.poly[kComp][1].n, 2);
  // A slot without room for shape factors.
  platform::LineReader unit(feq_test::eos_fixture("ecs_shaped.fld"));
  Read r;
  RDECS(unit, 22, r.hfile, r.hcode, r.ierr, r.herr);
  EXPECT_EQ(r.ierr, kFileError);
}

}  // namespace
}  // namespace valmeko
