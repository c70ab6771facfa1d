// Reference states: the agreed enthalpy and entropy at the agreed state, for
// both forms of the ideal-gas part, and enthalpy differences that do not
// depend on the choice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../eos/ideal_gas_fixture.h"
#include "../saturation/saturation_fixture.h"
#include "library/eos/cp0_params.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reference_state.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

using testing::ExpectFlagsAtRest;
using testing::PureComposition;
using testing::EosFixture;
using testing::ReadIdealGasSection;
using testing::SectionResult;

// Nitrogen is absent because its critical temperature, about 126 K, lies below the 233.15 K of the
// ASHRAE state, where it has no saturated liquid.
const std::vector<std::string> kRefrigerants = {"R134A.FLD",   "R32.FLD", "R125.FLD",     "R143A.FLD",
                                                "R1234YF.FLD", "R1234ZEE.FLD", "R22.FLD", "PROPANE.FLD",
                                                "ISOBUTAN.FLD"};

// Returns the code from SETUP, where a negative value is a warning and 0 is a clean load. A
// failure is left to the caller to judge, since one test expects a warning.
int Load(const std::string& file, const std::string& refcode, std::string& herr) {
  FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = 0;
  SETUP(1, files, "", refcode, ierr, herr);
  return ierr;
}

// Changes the reference state of the fluid already loaded in slot 1, so a Load has to come first.
int Setref(const std::string& code, std::string& herr) {
  int ierr = 0;
  SETREF(code, kReferencePure, PureComposition(), 0.0, 0.0, 0.0, 0.0, ierr, herr);
  return ierr;
}

// Molar values, in J/mol and J/(mol K).
struct HS {
  double h = 0.0, s = 0.0;
};

// Temperature and density fix the state, so the density chooses the phase: at one temperature the
// saturated liquid and vapour densities give the two ends of the dome.
HS At(double t, double d) {
  double p = 0.0, e = 0.0, cv = 0.0, cp = 0.0, w = 0.0, hjt = 0.0;
  HS r;
  PROPSTD(t, d, PureComposition(), p, e, r.h, r.s, cv, cp, w, hjt);
  return r;
}

// Also hands out the vapour density when dv is given. A failed saturation call marks the test as
// failed but still returns, so the values after it mean nothing.
double SaturatedLiquidDensity(double t, double* dv = nullptr) {
  double p = 0.0, dl = 0.0, dvap = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(t, PureComposition(), kPhaseLiquid, p, dl, dvap, x, y, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  if (dv != nullptr) *dv = dvap;
  return dl;
}

TEST(ReferenceState, AshraeAndIirStatesOfEveryRefrigerant) {
  for (const std::string& file : kRefrigerants) {
    std::string herr;
    ASSERT_EQ(Load(file, "ASH", herr), 0) << file << ": " << herr;
    const HS ash = At(233.15, SaturatedLiquidDensity(233.15));
    EXPECT_NEAR(ash.h, 0.0, 1e-8) << file;
    EXPECT_NEAR(ash.s, 0.0, 1e-11) << file;
    ASSERT_EQ(Setref("IIR", herr), 0) << file << ": " << herr;
    // The agreed values are per kilogram while the library works per mole. For R134a, 200 kJ/kg
    // times 102.032 g/mol is 20406.4 J/mol, and 1 kJ/(kg K) is 102.032 J/(mol K). The tolerances
    // scale with the molar mass too.
    const double m = FLDCONST.wmas[1];
    const HS iir = At(273.15, SaturatedLiquidDensity(273.15));
    EXPECT_NEAR(iir.h, 200.0 * m, 1e-10 * 200.0 * m) << file;  // 200 kJ/kg
    EXPECT_NEAR(iir.s, m, 1e-12 * m) << file;                   // 1 kJ/(kg K)
    ExpectFlagsAtRest();
  }
}

TEST(ReferenceState, AshraeBelowTheCriticalPointOnlyFallsBackToTheFileState) {
  std::string herr;
  // The load goes through with a warning, and the message must name the first three characters of
  // the file's own reference code as the state used instead.
  EXPECT_EQ(Load("NITROGEN.FLD", "ASH", herr), kCriticalBelowAshraeReference);
  EXPECT_NE(herr.find("[SETUP warning 25]"), std::string::npos) << herr;
  EXPECT_NE(herr.find("will use default: " + FLDTEXT.hrefcode[1].substr(0, 3)), std::string::npos) << herr;
}

// Check values: ASHRAE reference state with the published gas constants.
TEST(ReferenceState, CaloricCheckValuesWithPublishedGasConstant) {
  struct Row {
    const char* file;
    double t, hl, hv, sl, sv;
  };
  // Each row is a saturation state, so hv - hl equals t times (sv - sl). In the first row
  // 22486.127 + 1098.164 = 23584.29, and 224.527 times 105.0398 gives the same, a quick test for
  // any row added.
  const std::vector<Row> rows = {
      {"R134A.FLD", 224.527179951, -1098.1638138, 22486.1267529, -4.7932297376, 100.246572445},
      {"R134A.FLD", 355.501368256, 18241.9437615, 28599.4396035, 61.262989865, 90.397887131},
      {"R32.FLD", 281.004000359, 4196.28717997, 19937.0987467, 16.1870172562, 72.2033428127},
      {"R1234YF.FLD", 294.28, 8908.4610678, 25849.5271674, 33.6456809276, 91.2135282146},
      {"PROPANE.FLD", 221.934005371, -1105.06796025, 18074.41112, -4.8423256717, 81.5774145039},
  };
  for (const Row& row : rows) {
    std::string herr;
    ASSERT_EQ(Load(row.file, "ASH", herr), 0) << herr;
    // Has to follow the load, which sets up the fluid afresh. The reference constants found during
    // that load belong to the earlier gas constant, so they are worked out again below.
    testing::UsePublishedGasConstants();
    ASSERT_EQ(Setref("NA", herr), 0);  // a changed code makes the next call recompute
    ASSERT_EQ(Setref("ASH", herr), 0) << herr;
    double dv = 0.0;
    const double dl = SaturatedLiquidDensity(row.t, &dv);
    const HS l = At(row.t, dl), v = At(row.t, dv);
    EXPECT_NEAR(l.h, row.hl, 2e-6) << row.file << " " << row.t;
    EXPECT_NEAR(v.h, row.hv, 2e-6) << row.file << " " << row.t;
    EXPECT_NEAR(l.s, row.sl, 1e-8) << row.file << " " << row.t;
    EXPECT_NEAR(v.s, row.sv, 1e-8) << row.file << " " << row.t;
  }
}

TEST(ReferenceState, DifferencesDoNotDependOnTheChoice) {
  std::string herr;
  ASSERT_EQ(Load("R134A.FLD", "NA", herr), 0) << herr;
  // Found once and captured by value, so that each reference code is tested at exactly the same
  // two states.
  const double d1 = SaturatedLiquidDensity(260.0);
  // A reference state adds a constant to h and another to s, and both cancel when one state is
  // subtracted from the other.
  auto differences = [d1] {
    const HS a = At(260.0, d1), b = At(350.0, 0.6);
    return HS{b.h - a.h, b.s - a.s};
  };
  const HS none = differences();
  for (const char* code : {"ASH", "IIR", "NBP", "DEF"}) {
    // Warnings are accepted, because the differences must hold whichever state ends up in use.
    ASSERT_LE(Setref(code, herr), 0) << code << ": " << herr;
    const HS other = differences();
    EXPECT_NEAR(other.h, none.h, 1e-9 * std::abs(none.h)) << code;
    EXPECT_NEAR(other.s, none.s, 1e-9 * std::abs(none.s)) << code;
  }
  // The normal boiling point: saturated liquid at 101.325 kPa has h = s = 0.
  ASSERT_EQ(Setref("NBP", herr), 0);
  // SATP supplies the boiling temperature and the liquid density together, so no boiling point has
  // to be written into the test.
  double t = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  SATP(101.325, PureComposition(), kPhaseLiquid, t, dl, dv, x, y, ierr, herr);
  const HS nbp = At(t, dl);
  EXPECT_NEAR(nbp.h, 0.0, 1e-8);
  EXPECT_NEAR(nbp.s, 0.0, 1e-11);
}

// The constants reach the Helmholtz form of the ideal-gas part as well.
TEST(ReferenceState, HelmholtzFormIdealGasGetsTheConstants) {
  std::string herr;
  ASSERT_EQ(Load("R1234YF.FLD", "NA", herr), 0) << herr;
  // This density is used again after the ideal-gas part is swapped. That is valid because
  // saturation depends on the residual part alone: at equal temperature the ideal-gas terms cancel
  // between the phases.
  const double dl = SaturatedLiquidDensity(233.15);
  const double heat_capacity_difference = At(300.0, 0.5).h - At(233.15, dl).h;
  const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PH1", 1, kReadHelmholtzForm);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  // Reading the section does not finish the swap: slot 1 must be switched to the Helmholtz form,
  // and cached values of the earlier form dropped, before the reference constants are computed
  // from it.
  SetIdealGasForm(1, kIdealGasHelmholtzForm);
  ResetIdealGasCaches();
  ASSERT_EQ(Setref("ASH", herr), 0) << herr;
  const HS ash = At(233.15, dl);
  EXPECT_NEAR(ash.h, 0.0, 1e-8);
  EXPECT_NEAR(ash.s, 0.0, 1e-11);
  // The same published ideal gas in the other form gives the same differences.
  EXPECT_NEAR(At(300.0, 0.5).h - ash.h, heat_capacity_difference, 1e-8 * heat_capacity_difference);
}

TEST(ReferenceState, RequestsAreRememberedAndQueried) {
  std::string herr;
  ASSERT_EQ(Load("R134A.FLD", "NBP", herr), 0) << herr;
  const double h0 = REFSTATE.href[1];
  EXPECT_EQ(LIBFLAGS.setrefresult, -1);
  // A blank code reuses the last one and leaves the constants as they are.
  ASSERT_EQ(Setref("", herr), 0);
  EXPECT_EQ(REFSTATE.href[1], h0);
  EXPECT_EQ(MIXMODEL.hrefstored, "NBP");
  // A query, not a request: it succeeds with code 0 and returns its answer, the file's
  // three-character code, through the message text.
  ASSERT_EQ(Setref("???", herr), 0);
  EXPECT_EQ(herr, FLDTEXT.hrefcode[1].substr(0, 3));
  // An unknown code gives warning -29 and the file's own state.
  EXPECT_EQ(Setref("XYZ", herr), kReferenceStateNotFound);
  EXPECT_NE(herr.find("[SETREF warning -29]"), std::string::npos) << herr;
}

}  // namespace
}  // namespace valmeko
