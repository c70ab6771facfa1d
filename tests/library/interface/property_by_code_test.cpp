/*
 * Evaluates property code words at one liquid state of R134a through PROPBYCODE. Values are
 * compared with published check values, with each other through thermodynamic identities, and with
 * a marker that shows which slots were left unwritten. The remaining tests fix which error is kept
 * when several codes of one call fail, and what is refused for mixtures.
 */
#include "library/interface/property_by_code.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "interface_fixture.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using interface_test::LiquidR134a;
using setup_test::trimmed;

class PropertyByCode : public interface_test::R134aLoaded {
 protected:
  // Evaluates the code words at (T, D); unevaluated slots keep -1.
  ListValues eval(std::initializer_list<int> words, double T = LiquidR134a::T, double D = LiquidR134a::D) {
    // Codes and values count from 1, so the result of the first word is in values[1] and element 0
    // stays unused.
    ListInts codes{};
    ListValues values{};
    values.fill(-1.0);
    int n = 0;
    for (int w : words) codes[static_cast<std::size_t>(++n)] = w;
    herr.clear();
    PROPBYCODE(n, codes, 0, T, D, z, values, ierr, herr);
    return values;
  }
  int ierr = 0;
  std::string herr;
};

TEST_F(PropertyByCode, StateAndStandardSetMatchCheckValues) {
  using L = LiquidR134a;
  // The two gas constants differ by about 1.3e-6 relative, far more than the 1e-8 allowed below,
  // so the check values must be scaled. The ratio cp/cv needs no scaling.
  const double r = L::r();
  const ListValues v = eval({1, 2, 3, 4, 11, 12, 13, 14, 18, 19, 21});
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v[1], L::T);
  EXPECT_NEAR(v[2], L::P * r, 1e-8 * L::P);
  EXPECT_EQ(v[3], L::D);
  EXPECT_DOUBLE_EQ(v[4], 1.0 / L::D);
  EXPECT_NEAR(v[5], L::cv * r, 1e-8 * L::cv);
  EXPECT_NEAR(v[6], L::cp * r, 1e-8 * L::cp);
  EXPECT_NEAR(v[7], L::cp / L::cv, 1e-8);
  EXPECT_NEAR(v[8], L::w * std::sqrt(r), 1e-8 * L::w);
  EXPECT_EQ(v[9], 8.3144598);
  EXPECT_NEAR(v[10], L::M, 1e-3);
  EXPECT_EQ(v[11], 1.0);
}

TEST_F(PropertyByCode, IdentitiesAmongCodes) {
  // Z, G - A = P/D, P - P0 = residual pressure, repulsive pressure = P + internal
  // pressure, tau = Tred/T and delta = D/Dred.
  const ListValues v = eval({2, 15, 16, 17, 172, 181, 384, 385, 386, 253, 254, 255, 256, 62, 321, 11});
  const double T = LiquidR134a::T, D = LiquidR134a::D;
  EXPECT_NEAR(v[2], v[1] / (D * 8.3144598 * T), 1e-14);
  EXPECT_NEAR(v[4] - v[3], v[1] / D, 1e-9 * v[1] / D);
  EXPECT_NEAR(v[5], v[6], 1e-9 * std::abs(v[6]));
  EXPECT_NEAR(v[8], v[1] + v[7], 1e-9 * std::abs(v[8]));
  EXPECT_EQ(v[9], -v[7]);
  // Slots 10 to 13 hold Tred, Dred, tau and delta, in the order of the code words.
  EXPECT_NEAR(v[12], v[10] / T, 1e-15);
  EXPECT_NEAR(v[13], D / v[11], 1e-15);
  EXPECT_NEAR(v[15], v[14] / (D * v[16]), 1e-12);  // Grueneisen parameter
}

TEST_F(PropertyByCode, DerivativeCodesObeyThermodynamicIdentities) {
  // Maxwell relation (ds/dD)_T = -(dP/dT)_D / D^2, (dh/dT)_P = cp, (ds/dT)_P = cp/T,
  // (dD/dP)_T (dP/dD)_T = 1 and the inverse slopes of the P-D-T surface.
  const double T = LiquidR134a::T, D = LiquidR134a::D;
  // Results are used by position: slot 2 is (dP/dT)_D, slot 4 is cp, and slots 6 to 10 are paired
  // as reciprocal slopes.
  const ListValues v = eval({103, 62, 92, 12, 102, 63, 61, 65, 66, 64});
  EXPECT_NEAR(v[1], -v[2] / (D * D), 1e-9 * std::abs(v[1]));
  EXPECT_NEAR(v[3], v[4], 1e-9 * v[4]);
  EXPECT_NEAR(v[5], v[4] / T, 1e-9 * v[5]);
  EXPECT_NEAR(v[6] * v[7], 1.0, 1e-12);
  EXPECT_NEAR(v[8] * v[2], 1.0, 1e-12);
  EXPECT_NEAR(v[9] * v[10], 1.0, 1e-12);
}

TEST_F(PropertyByCode, TransportMatchesCheckValues) {
  using L = LiquidR134a;
  const ListValues v = eval({281, 282, 283, 285, 12});
  EXPECT_NEAR(v[1] / L::eta - 1.0, 0.0, 2e-5);
  EXPECT_NEAR(v[2] / L::tcx - 1.0, 0.0, 2e-5);
  // With viscosity in uPa s, cp per mole and M in g/mol, the unit factors leave 1000 in the
  // denominator: 309.18 * 133.857 / (0.097145 * 1000 * 102.032) is about 4.18.
  EXPECT_NEAR(v[3], v[1] * v[5] / (v[2] * 1000.0 * L::M), 1e-6 * v[3]);  // Prandtl number
  // Viscosity over mass density in cm2/s: 309.18 / (100 * 13.0505 * 102.032) is about 0.00232.
  EXPECT_NEAR(v[4], v[1] / (100.0 * L::D * L::M), 1e-6 * v[4]);
}

TEST_F(PropertyByCode, ComponentWordsAndZeroDensity) {
  // A component's word is the code offset by 10000 times its number: 20421 = 2 * 10000 + 421 asks
  // for the critical temperature of component 2, and 19579 is 20000 - 421.
  const ListValues v = eval({421, 20421, 19579, 0, 475});
  EXPECT_NEAR(v[1], 374.21, 0.01);
  EXPECT_EQ(v[2], -1.0);  // component 2 is not loaded: nothing written, no error
  EXPECT_EQ(v[3], -1.0);
  EXPECT_EQ(v[4], -1.0);
  EXPECT_EQ(v[5], -1.0);  // text items are the list's business
  EXPECT_EQ(ierr, 0);
  // The volume 1/D at zero density comes back as the finite 1e12 instead of an infinity.
  EXPECT_EQ(eval({4}, 300.0, 0.0)[1], 1e12);
}

TEST_F(PropertyByCode, KeepsTheMostImportantError) {
  // Code 9 leaves a message but no error number, and the valid code after it does not clear that
  // text.
  eval({9, 1});
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(herr, "Quality not available for calculation");
  eval({8});
  EXPECT_EQ(ierr, kQualityBasisUnclear);
  EXPECT_EQ(trimmed(herr),
            "[VALMEKO error 812] The input code Q is invalid because it is not always clear if the value is given on "
            "a mass or mole basis.  Use QMOLE or QMASS instead.");
  eval({448, 8});  // the first error above 100 stays
  EXPECT_EQ(ierr, kFailedWithoutMessage);
  // The same two codes in reverse order keep the other error, so the order of the words decides
  // and not the size of the number.
  eval({8, 448});
  EXPECT_EQ(ierr, kQualityBasisUnclear);
}

TEST_F(PropertyByCode, MixtureOnlyCodesRefuseMixtures) {
  // Only the count and composition change. The codes must be refused on the count alone, which
  // leaves their slots at the marker.
  FLDCONST.nc = 2;  // as if a second component were loaded
  z[1] = 0.5;
  z[2] = 0.5;
  const ListValues v = eval({341, 361});
  EXPECT_EQ(ierr, kNotForMixtures);
  EXPECT_EQ(trimmed(herr), "[ALLPROPS error 854] One or more properties cannot be calculated for mixtures.");
  EXPECT_EQ(v[1], -1.0);
  FLDCONST.nc = 1;
}

}  // namespace
}  // namespace valmeko
