/*
 * Checks the conversions between mass and mole fractions and between molar and mass vapour
 * quality, along with the rule that picks a pure component and the lookups of fluid constants and
 * names. The routines read component count, molar masses, flags and texts from shared blocks such
 * as FLDCONST, LIBFLAGS and FLDTEXT, so a test sets those before it calls. Conversions are checked
 * against a hand-written formula or published value and then by running the inverse routine on the
 * result. The remaining tests pin the edge cases: zero compositions, qualities outside 0 to 1 and
 * component numbers that are not loaded.
 */
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"

#include <gtest/gtest.h>

#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::FreshLibrary;
using setup_test::trimmed;

// Molar masses of real refrigerants [g/mol]: R32, R125, R134a.
constexpr double kR32 = 52.024;
constexpr double kR125 = 120.02;
constexpr double kR134a = 102.03;

class Compositions : public FreshLibrary {
 protected:
  // The base set-up runs first so that it cannot overwrite the three components entered here.
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 3;
    FLDCONST.wmas[1] = kR32;
    FLDCONST.wmas[2] = kR125;
    FLDCONST.wmas[3] = kR134a;
  }
};

// Component numbers start at 1, so element 0 stays zero and a, b, c line up with wmas[1] to
// wmas[3].
CompVec composition(double a, double b, double c) {
  CompVec x{};
  x[1] = a;
  x[2] = b;
  x[3] = c;
  return x;
}

// A result of 0 means mixture, otherwise the number of the pure component. A trace of 5e-13 still
// counts as pure, while 1e-8 of a second component makes a mixture.
TEST_F(Compositions, PureFluidRule) {
  int k = -1;
  PURECMP(composition(0.0, 1.0, 0.0), k);
  EXPECT_EQ(k, 2);
  PURECMP(composition(0.9999999999995, 0.0000000000005, 0.0), k);
  EXPECT_EQ(k, 1);
  PURECMP(composition(0.99999999, 0.00000001, 0.0), k);
  EXPECT_EQ(k, 0);
  // A nonzero icomppure overrides the composition: the 50/50 mixture is taken as component 2, and
  // WMOLMX follows with the molar mass of R125 alone.
  LIBFLAGS.icomppure = 2;
  PURECMP(composition(0.5, 0.5, 0.0), k);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(WMOLMX(composition(0.5, 0.5, 0.0)), kR125);
  // The flag is cleared so that the answer 1 comes from nc alone, which decides even when the
  // composition is all zero.
  LIBFLAGS.icomppure = 0;
  FLDCONST.nc = 1;
  PURECMP(composition(0.0, 0.0, 0.0), k);
  EXPECT_EQ(k, 1);
}

TEST_F(Compositions, R410aMassAndMoleFractionsRoundTrip) {
  // R410A is 50/50 by mass of R32 and R125.
  CompVec w = composition(0.5, 0.5, 0.0);
  CompVec x{};
  double wm = 0.0;
  XMOLEFR(w, x, wm);
  // Moles per gram of mixture are 0.5/52.024 = 0.009611 and 0.5/120.02 = 0.004166; the first over
  // their sum 0.013777 gives 0.6976, and the inverse of the sum is the molar mass 72.58.
  const double x32 = (0.5 / kR32) / (0.5 / kR32 + 0.5 / kR125);
  EXPECT_NEAR(x[1], x32, 1e-15);
  EXPECT_NEAR(x[1], 0.6976, 1e-4);  // the published molar composition of R410A
  EXPECT_NEAR(wm, 72.58, 0.01);     // and its molar mass
  EXPECT_NEAR(x[1] + x[2], 1.0, 1e-15);
  CompVec back{};
  double wm2 = 0.0;
  XMASSFR(x, back, wm2);
  EXPECT_NEAR(back[1], 0.5, 1e-15);
  EXPECT_NEAR(back[2], 0.5, 1e-15);
  EXPECT_NEAR(wm2, wm, 1e-12);
  EXPECT_NEAR(WMOLMX(x), wm, 1e-12);
}

TEST_F(Compositions, ThreeComponentRoundTrip) {
  // R407C: 23/25/52 by mass of R32, R125 and R134a.
  CompVec w = composition(0.23, 0.25, 0.52);
  CompVec x{}, back{};
  double wm = 0.0, wm2 = 0.0;
  XMOLEFR(w, x, wm);
  EXPECT_NEAR(wm, 86.20, 0.01);  // published molar mass of R407C
  XMASSFR(x, back, wm2);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_NEAR(back[i], w[i], 1e-15);
  EXPECT_NEAR(wm2, wm, 1e-12);
}

// An empty composition gives a molar mass of 0 from XMOLEFR but 1 from WMOLMX. ONEIFZ and NONZERO
// compare the magnitude, so sign does not matter, and exactly 1e-10 still counts as zero.
TEST_F(Compositions, ZeroCompositions) {
  CompVec x{};
  double wm = -1.0;
  XMOLEFR(composition(0.0, 0.0, 0.0), x, wm);
  EXPECT_EQ(wm, 0.0);
  EXPECT_EQ(x[1], 0.0);
  EXPECT_EQ(WMOLMX(composition(0.0, 0.0, 0.0)), 1.0);
  EXPECT_EQ(ONEIFZ(1e-11), 1.0);
  EXPECT_EQ(ONEIFZ(-2e-10), -2e-10);
  EXPECT_FALSE(NONZERO(1e-10));
  EXPECT_TRUE(NONZERO(-1.1e-10));
}

TEST_F(Compositions, QualityRoundTrip) {
  const CompVec xl = composition(0.75, 0.25, 0.0);
  const CompVec xv = composition(0.60, 0.40, 0.0);
  const double q = 0.3;
  double qkg = 0.0, wl = 0.0, wv = 0.0;
  CompVec wlkg{}, wvkg{};
  int ierr = kErrorNotSet;
  std::string herr;
  QMASS(q, xl, xv, qkg, wlkg, wvkg, wl, wv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  const double ml = 0.75 * kR32 + 0.25 * kR125;
  const double mv = 0.60 * kR32 + 0.40 * kR125;
  EXPECT_NEAR(wl, ml, 1e-12);
  EXPECT_NEAR(wv, mv, 1e-12);
  // With ml = 69.023 and mv = 79.222, a molar quality of 0.3 becomes 23.767 / 72.083 = 0.3297 by
  // mass, higher because the vapour is the heavier phase.
  EXPECT_NEAR(qkg, q * mv / ((1 - q) * ml + q * mv), 1e-15);

  double q2 = 0.0, wl2 = 0.0, wv2 = 0.0;
  CompVec xl2{}, xv2{};
  QMOLE(qkg, wlkg, wvkg, q2, xl2, xv2, wl2, wv2, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(q2, q, 1e-15);
  EXPECT_NEAR(xl2[1], 0.75, 1e-15);
  EXPECT_NEAR(xv2[2], 0.40, 1e-15);
  EXPECT_NEAR(wl2, ml, 1e-12);
}

TEST_F(Compositions, QualityOutOfRange) {
  const CompVec xl = composition(0.75, 0.25, 0.0);
  const CompVec xv = composition(0.60, 0.40, 0.0);
  double qkg = 0.0, wl = 0.0, wv = 0.0;
  CompVec wlkg{}, wvkg{};
  int ierr = 0;
  std::string herr;
  QMASS(1.000000005, xl, xv, qkg, wlkg, wvkg, wl, wv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // An excess of 5e-9 is tolerated and converted like any other quality, to about 1.0000000044,
  // whereas a rejected one is handed back unchanged.
  EXPECT_NE(qkg, 1.000000005);
  QMASS(1.0001, xl, xv, qkg, wlkg, wvkg, wl, wv, ierr, herr);
  EXPECT_EQ(ierr, -kQualityOutOfRange);
  EXPECT_EQ(qkg, 1.0001);
  EXPECT_EQ(trimmed(herr), "[QMASS warning -19] Input quality out of range.");
  EXPECT_NEAR(wl, 0.75 * kR32 + 0.25 * kR125, 1e-12);  // phase results all the same
  double q = 0.0;
  CompVec xl2{}, xv2{};
  // The mass fractions come from the QMASS call that gave the warning, so this also relies on its
  // phase compositions being filled in.
  QMOLE(-0.5, wlkg, wvkg, q, xl2, xv2, wl, wv, ierr, herr);
  EXPECT_EQ(ierr, -kQualityOutOfRange);
  EXPECT_EQ(q, -0.5);
  EXPECT_EQ(trimmed(herr), "[QMOLE warning -19] Input quality out of range.");
  // All-zero liquid of a mixture: no molar mass, q stays as given, no message.
  QMOLE(0.5, composition(0.0, 0.0, 0.0), wvkg, q, xl2, xv2, wl, wv, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(wl, 0.0);
  EXPECT_EQ(q, 0.5);
}

TEST_F(Compositions, FldinfoBeyondTheLoadedComponents) {
  FLDCONST.tcrit[1] = 351.255;
  FLDCONST.pcrit[1] = 5782.0;
  FLDCONST.dcrit[1] = 8.1500846;
  FLDCONST.reos[1] = 8.3144598;
  double v[10];
  FLDINFO(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  EXPECT_EQ(v[0], kR32);
  // kPa divided by K, J/(mol K) and mol/dm3 leaves no unit, so no conversion factor is needed.
  EXPECT_NEAR(v[6], 5782.0 / (351.255 * 8.3144598 * 8.1500846), 1e-15);
  EXPECT_NEAR(v[6], 0.2429, 1e-4);  // critical compressibility of R32
  // With three components loaded, 4 lies just past the end and 0 and -1 before the start. Nine
  // outputs fall back to 1, but the gas constant keeps its real value.
  for (int i : {4, 0, -1}) {
    FLDINFO(i, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(v[j], 1.0) << i;
    EXPECT_EQ(v[9], 8.3144598);
  }
}

// The index selects the form: i gives the names, -i puts the file name without its folder in the
// full name, and 1000 + i puts the hash in the short name. Results are blank-filled to 12 or 80
// characters.
TEST_F(Compositions, FldnameForms) {
  FLDTEXT.hname[1] = "R32";
  FLDTEXT.hfull[1] = "difluoromethane";
  FLDTEXT.hcas[1] = "75-10-5";
  FLDTEXT.hfile[1] = "c:\\fluids\\R32.FLD";
  FLDTEXT.hhash[1] = "7b05bb60";
  std::string name, full, cas;
  FLDNAME(1, name, full, cas);
  EXPECT_EQ(name, "R32         ");
  EXPECT_EQ(trimmed(full), "difluoromethane");
  EXPECT_EQ(full.size(), 80u);
  EXPECT_EQ(cas, "75-10-5     ");
  FLDNAME(-1, name, full, cas);
  EXPECT_EQ(trimmed(full), "R32.FLD");
  FLDNAME(1001, name, full, cas);
  EXPECT_EQ(name, "7b05bb60    ");
  // 1042 is component 42 in its hash form, so both forms must reject a component that is not
  // loaded.
  for (int i : {42, 1042}) {
    FLDNAME(i, name, full, cas);
    EXPECT_EQ(name, "not defined ");
    EXPECT_EQ(cas, "not defined ");
    EXPECT_EQ(trimmed(full), "not defined");
  }
}

}  // namespace
}  // namespace valmeko
