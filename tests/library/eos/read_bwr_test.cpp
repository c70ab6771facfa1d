/*
 * Loads modified BWR sections through RDBWR and checks the Helmholtz terms it leaves in the shared
 * library blocks. The reference is the BWR pressure formula evaluated directly from the fixture's
 * coefficients, so the stored terms are judged through PHIHLM by the pressure and energy they
 * give. One test skips the reader and calls BwrToHelmholtz with a single coefficient, where the
 * answer is known in closed form. The remaining tests feed damaged sections and bad slots and
 * expect a file error. Results live in global blocks, so the fixture resets the library before
 * each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/bwr_terms.h"
#include "library/eos/feq_terms.h"
#include "library/eos/phihlm.h"
#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/one_line_changed.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/files.h"

namespace valmeko {
namespace {

std::string fixture(const std::string& file) { return std::string(TEST_DATA_DIR) + "/eos/" + file; }

// Results come back through references because ASSERT_TRUE can only be used in a function
// returning void. A missing fixture ends only this helper and leaves ierr as the caller set it, so
// the caller's own check of ierr still has to follow.
void load(const std::string& file, int icomp, int& ierr, std::string& herr) {
  platform::LineReader unit(fixture(file));
  ASSERT_TRUE(unit.is_open()) << file;
  RDBWR(unit, icomp, ierr, herr);
}

// The coefficients of bwr_section.fld (pressure in bar).
constexpr double kB[33] = {0,        1.38e-3,  1.08e-1,  -4.52,    1.31e2,   -1.80e4,   -2.37e-5,  1.48e-2,  -4.34,
                           6.22e2,   -1.02e-6, -2.69e-4, 1.43e-1,  4.96e-6,  -6.63e-4,  4.47e-2,   5.79e-5,  -4.49e-7,
                           4.31e-5,  -1.44e-6, -3.58e2,  -2.19e4,  1.25e0,   4.73e5,    -1.63e-3,  6.35e-2,  -3.04e-6,
                           -4.45e-3, -1.14e-8, 8.05e-8,  1.69e-11, -1.32e-9, 3.44e-9};
constexpr double kTc = 126.2, kDc = 11.21, kRhoG = 13.36, kR = 8.3144598;

// The 32-term modified BWR pressure [kPa] in its published form:
// P = sum_{n=1..9} a_n rho^n + exp(-gamma rho^2) sum_{n=10..15} a_n rho^(2n-17), gamma = 1/rho_g^2.
double bwr_pressure(double T, double rho) {
  // The leading 0 in kB makes k the coefficient's published number: b(1) is 100 * 1.38e-3 = 0.138.
  auto b = [](int k) { return 100.0 * kB[k]; };  // bar to kPa
  // Element 0 is a placeholder so that a[n] matches a_n. The ideal-gas entry kR * T is not scaled
  // by 100, since J/(mol K) times mol/dm3 already gives kPa.
  const double a[16] = {0,
                        kR * T,
                        b(1) * T + b(2) * std::sqrt(T) + b(3) + b(4) / T + b(5) / (T * T),
                        b(6) * T + b(7) + b(8) / T + b(9) / (T * T),
                        b(10) * T + b(11) + b(12) / T,
                        b(13),
                        b(14) / T + b(15) / (T * T),
                        b(16) / T,
                        b(17) / T + b(18) / (T * T),
                        b(19) / (T * T),
                        b(20) / (T * T) + b(21) / (T * T * T),
                        b(22) / (T * T) + b(23) / std::pow(T, 4),
                        b(24) / (T * T) + b(25) / (T * T * T),
                        b(26) / (T * T) + b(27) / std::pow(T, 4),
                        b(28) / (T * T) + b(29) / (T * T * T),
                        b(30) / (T * T) + b(31) / (T * T * T) + b(32) / std::pow(T, 4)};
  double p = 0.0;
  for (int n = 1; n <= 9; ++n) p += a[n] * std::pow(rho, n);
  const double e = std::exp(-rho * rho / (kRhoG * kRhoG));
  // The density powers are odd and run from 3 at n = 10 to 13 at n = 15.
  for (int n = 10; n <= 15; ++n) p += e * a[n] * std::pow(rho, 2 * n - 17);
  return p;
}

class ReadBwrTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDTEXT.hname[1] = "BWRFLUID";
    // Deliberately different from kR, so the later check of rxgas passes only if RDBWR has set it.
    GASCONST.rxgas = 8.0;
  }
};

TEST_F(ReadBwrTest, StoresTheConstantsAndFortyFirstBlockTerms) {
  int ierr = kErrorNotSet;
  std::string herr;
  load("bwr_section.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDCONST.tmeos[1], 63.15);
  EXPECT_EQ(FLDCONST.deos[1], 30.96);
  EXPECT_EQ(MODELCODES.code[1][kModelCp0], "CPP");
  EXPECT_EQ(FLDCONST.accen[1], 0.0372);
  EXPECT_EQ(FLDCONST.dtpv[1], 0.0);
  EXPECT_EQ(REDPARS.tzred[1], kTc);
  EXPECT_EQ(REDPARS.rhoz[1], kDc);
  // The section's own constant is kept (in kPa units); the equation uses the standard one.
  EXPECT_NEAR(FLDCONST.rfldeos[1], 8.314472, 1e-13);
  EXPECT_EQ(FLDCONST.reos[1], kR);
  EXPECT_EQ(GASCONST.rxgas, kR);
  // Integrating the formula by hand gives the same count: 19 plain terms, three exponential chains
  // (tau^3, tau^4, tau^5) of six even powers delta^0 to delta^10, and one constant per chain, 19 +
  // 18 + 3 = 40.
  EXPECT_EQ(FEQTERMS->nfeqpoly[1], 40);
  EXPECT_EQ(FEQTERMS->nfeqterms[1], 40);
  EXPECT_EQ(FEQTERMS->nfeqcrt[1], 0);
  EXPECT_EQ(FEQTERMS->nfeqblk3[1], 0);
  EXPECT_EQ(FEQTERMS->maxlfeq[1], 2);
}

TEST_F(ReadBwrTest, ConvertedTermsGiveTheBwrPressure) {
  int ierr = kErrorNotSet;
  std::string herr;
  load("bwr_section.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const double states[][2] = {{80.0, 28.0}, {100.0, 0.5}, {126.2, 11.21}, {140.0, 8.0}, {300.0, 20.0}, {900.0, 1e-3}};
  for (const auto& state : states) {
    const double T = state[0], rho = state[1];
    // With derivative orders 0 and 1, PHIHLM gives delta times the delta derivative of alpha_r,
    // which is the compressibility factor minus 1.
    const double p_helmholtz = kR * T * rho * (1.0 + PHIHLM(1, 0, 1, kTc / T, rho / kDc));
    const double p_bwr = bwr_pressure(T, rho);
    // The ideal part is added to the tolerance because the pressure can be a small difference of
    // large terms; at 80 K and 28 mol/dm3 the ideal part alone is about 18600 kPa.
    EXPECT_NEAR(p_helmholtz, p_bwr, 1e-10 * (std::abs(p_bwr) + kR * T * rho)) << "T " << T << " rho " << rho;
  }
}

TEST_F(ReadBwrTest, ResidualEnergyVanishesAtZeroDensity) {
  int ierr = kErrorNotSet;
  std::string herr;
  load("bwr_section.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The constants of the exponential chains cancel their terms at delta = 0:
  // at low density alpha_r and delta alpha_r,delta both approach B rho.
  const double tau = kTc / 150.0;
  const double small = PHIHLM(1, 0, 0, tau, 1e-7);
  EXPECT_NEAR(small, PHIHLM(1, 0, 1, tau, 1e-7), 1e-6 * std::abs(small));
  const double dense = PHIHLM(1, 0, 0, tau, 1.0);
  // alpha_r is the integral of (delta alpha_r,delta) / delta: a Simpson sum over 0..1 agrees.
  const int steps = 2000;
  double integral = 0.0;
  for (int i = 0; i <= steps; ++i) {
    // The lower end is moved off zero because the integrand would be 0/0 there.
    const double d = std::max(1e-9, static_cast<double>(i) / steps);
    // Simpson's weights 1, 4, 2, ..., 4, 1 need an even number of steps; keep steps even when
    // changing it.
    const double weight = (i == 0 || i == steps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    integral += weight * PHIHLM(1, 0, 1, tau, d) / d;
  }
  integral /= 3.0 * steps;
  EXPECT_NEAR(integral, dense, 1e-9 * std::abs(dense));
}

TEST(BwrConversion, ExponentialDensityAtTheCriticalDensityGivesUnitFactor) {
  BwrCoefficients b{};
  b[20] = 1.0;
  // The squared ratio of the two densities is about 1 - 4e-11 here, yet the stored factor must be
  // exactly 1.0.
  BwrToHelmholtz(2, b, kDc * (1.0 + 2e-11), kTc, kDc, kR);
  bool found = false;
  for (int k = 1; k <= FEQTERMS->nfeqterms[2]; ++k) {
    if (FEQTERMS->ldlifeq[2][k] == 2) {
      EXPECT_EQ(FEQTERMS->gfeq[2][k], 1.0);
      found = true;
    }
  }
  // Without this the loop would pass silently if no exponential term had been stored.
  EXPECT_TRUE(found);
  // Row 20 alone: -c/(2A) tau^3 exp(-A delta^2) and its constant +c/(2A) tau^3.
  const double c = 1.0 * kDc * kDc / std::pow(kTc, 3) / kR;
  const double tau = 0.7, delta = 0.9;
  // Dividing b20 rho^3 / T^2 by R T rho gives c tau^3 delta^2, hence c = Dc^2 / (Tc^3 R). The
  // coefficient enters without the factor 100, so BwrToHelmholtz expects kPa units.
  EXPECT_NEAR(PHIHLM(2, 0, 0, tau, delta), c / 2.0 * std::pow(tau, 3) * (1.0 - std::exp(-delta * delta)), 1e-15);
}

TEST_F(ReadBwrTest, FaultySectionsGiveFileErrorsNamingTheComponent) {
  const char* files[] = {"bwr_early_end.fld", "bwr_bad_number.fld", "bwr_too_many_terms.fld", "bwr_zero_density.fld"};
  for (const char* file : files) {
    // Set again for each file as a marker: a 7 found afterwards shows that the count was not
    // overwritten.
    FEQTERMS->nfeqpoly[1] = 7;
    int ierr = 0;
    std::string herr;
    load(file, 1, ierr, herr);
    EXPECT_EQ(ierr, kFileError) << file;
    EXPECT_NE(herr.find("component 1: BWRFLUID"), std::string::npos) << file << ": " << herr;
    // Nothing is converted, and a term count over the store is never stored.
    if (std::string(file) != "bwr_early_end.fld") {
      EXPECT_EQ(FEQTERMS->nfeqpoly[1], 7) << file;
    }
  }
}

// Constants that cannot be right once loaded silently; each is refused where
// it is read, naming the file and the line. bwr_section.fld with one line changed:
TEST_F(ReadBwrTest, ImpossibleConstantsAreRefusedNamingTheLine) {
  const setup_test::LineFault cases[] = {
      {2, "1000.0 ", "50.0", "upper temperature limit 50.0 is not above the lower limit 63.15"},
      {6, "28.01348 ", "0.0", "molar mass 0.0"},
      {12, "126.2  3395.8  11.21", "126.2  0.0  11.21", "critical pressure 0.0"},
      {15, "0.08314472 ", "0.0", "gas constant 0.0"},
  };
  for (const setup_test::LineFault& c : cases) {
    SCOPED_TRACE(c.fault);
    // The changed text is read from memory under the fixture's name, which the error message is
    // then expected to quote.
    auto unit = platform::LineReader::from_text(
        "bwr_section.fld", setup_test::one_line_changed(fixture("bwr_section.fld"), c.line, c.old_start, c.replacement));
    int ierr = 0;
    std::string herr;
    RDBWR(unit, 1, ierr, herr);
    setup_test::expect_fault_named(ierr, "bwr_section.fld", c);
  }
}

TEST_F(ReadBwrTest, SlotOutsideTheStoreIsRefused) {
  for (int icomp : {0, 42}) {
    int ierr = 0;
    std::string herr;
    load("bwr_section.fld", icomp, ierr, herr);
    EXPECT_EQ(ierr, kFileError) << icomp;
  }
}

}  // namespace
}  // namespace valmeko
