// The transport entry's checks: range errors and warnings with the fall-back to
// extended corresponding states, a missing reference fluid, absurd values, and
// the faults mended in the conductivity, enhancement and corresponding-states
// routines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/conductivity.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/ecs_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_entry.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"
#include "platform/data_folders.h"

namespace valmeko {
namespace {

constexpr double kUnset = -9999990.0;

bool LoadFrom(const std::string& folder, const std::string& file) {
  TKDATA->limits[1] = {};
  FileNameList files;
  files.fill("");
  files[1] = folder + "/" + file;
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  return ierr <= 0;
}

bool Load(const std::string& file) { return LoadFrom(std::string(PROJECT_DATA_DIR) + "/fluids", file); }

CompVec Pure() {
  CompVec x{};
  x[1] = 1.0;
  return x;
}

struct Result {
  double eta = 0, tcx = 0;
  int ierr = 0;
  std::string herr;
};

Result Transport(double T, double D) {
  Result r;
  TRNPRP(T, D, Pure(), r.eta, r.tcx, r.ierr, r.herr);
  return r;
}

// R134a liquid: its own correlations give 309.181717178 uPa s and 0.0971447617773 W/(m K).
constexpr double kT = 261.94837661, kD = 13.0504743016;

// The stores the tests change; the set-up does not reload a fluid it holds, so each test puts them back.
struct SavedStores {
  ViscCoef visc = *VISCCOEF;
  TrnVars vars = TRNVARS;
  TcxData tcx = *TCXDATA;
  TkData tk = *TKDATA;
  TrnCodes codes = TRNCODES;
  ModelCodes models = MODELCODES;
  EcsTrn ecs = *ECSTRN;
  void restore() const {
    *VISCCOEF = visc;
    TRNVARS = vars;
    *TCXDATA = tcx;
    *TKDATA = tk;
    TRNCODES = codes;
    MODELCODES = models;
    *ECSTRN = ecs;
  }
};

class StoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (saved_) saved_->restore();
  }
  void Keep() { saved_ = std::make_unique<SavedStores>(); }

 private:
  std::unique_ptr<SavedStores> saved_;
};

class R134aChecks : public StoreTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("R134A.FLD"));
    Keep();
  }
};

// Non-physical inputs were answered with both values unset and error 0.
TEST_F(R134aChecks, NonPhysicalInputsLeaveBothUnsetWithAnError) {
  for (auto [T, D] : {std::pair{0.0, 10.0}, {-5.0, 10.0}, {300.0, -1.0}}) {
    Result r = Transport(T, D);
    EXPECT_EQ(r.eta, kUnset);
    EXPECT_EQ(r.tcx, kUnset);
    EXPECT_EQ(r.ierr, kInputNotPositive);
  }
}

// A viscosity range error sends the viscosity to corresponding states (the
// conductivity keeps its own correlation) and reports 75 with both values;
// likewise 76 for the conductivity, 74 for both.
TEST_F(R134aChecks, RangeErrorsFallBackToCorrespondingStates) {
  const Result own = Transport(kT, kD);
  ASSERT_EQ(own.ierr, 0) << own.herr;

  VISCCOEF->tmin[1] = 270.0;
  Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kViscosityInputsOutOfRange) << r.herr;
  EXPECT_NE(r.herr.find("[TRNPRP error 75] Inputs to the viscosity correlation are out of range"), std::string::npos)
      << r.herr;
  EXPECT_NE(r.eta, own.eta);
  EXPECT_NEAR(r.eta / own.eta, 1.0, 0.1);  // nitrogen-referenced corresponding states
  EXPECT_DOUBLE_EQ(r.tcx, own.tcx);

  VISCCOEF->tmin[1] = 169.85;
  TCXDATA->tmin[1] = 270.0;
  r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kConductivityInputsOutOfRange) << r.herr;
  EXPECT_DOUBLE_EQ(r.eta, own.eta);
  EXPECT_NEAR(r.tcx / own.tcx, 1.0, 0.2);

  VISCCOEF->tmin[1] = 270.0;
  r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kTransportInputsOutOfRange) << r.herr;
  EXPECT_NE(r.herr.find("[TRNPRP error 74] Inputs to the viscosity and thermal conductivity correlations are out of "
                        "range.  "),
            std::string::npos)
      << r.herr;
  // Identical range texts are appended once.
  const std::string range = r.herr.substr(r.herr.find("range.  ") + 8);
  EXPECT_FALSE(range.empty());
  EXPECT_EQ(r.herr.find(range.substr(0, 20)), r.herr.rfind(range.substr(0, 20)));
  EXPECT_GT(r.eta, 0.0);
  EXPECT_GT(r.tcx, 0.0);
}

// Above the upper temperature limit the correlations are used with warnings.
TEST_F(R134aChecks, AboveUpperLimitWarns) {
  VISCCOEF->tmax[1] = 250.0;
  Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, -kViscosityInputsOutOfRange) << r.herr;
  EXPECT_NEAR(r.eta, 309.181717178, 1e-6 * 309.18);
  TCXDATA->tmax[1] = 250.0;
  VISCCOEF->tmax[1] = 455.0;
  r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, -kConductivityInputsOutOfRange) << r.herr;
}

// At zero density the range checks are ignored and the own correlations give the dilute gas.
TEST_F(R134aChecks, ZeroDensityIgnoresRanges) {
  VISCCOEF->tmin[1] = 400.0;
  Result r = Transport(300.0, 0.0);
  EXPECT_EQ(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.eta, ETA0CI(1, 1, 1, 300.0), 1e-12);
}

// A correlation giving a value that is not a finite number is erroneous: 561 and unset.
TEST_F(R134aChecks, NonFiniteValueIsErroneous) {
  TRNVARS.fResidual[1] = std::numeric_limits<double>::quiet_NaN();
  Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kTransportValueErroneous) << r.herr;
  EXPECT_EQ(r.eta, kUnset);
  EXPECT_GT(r.tcx, 0.0);
  TRNVARS.fResidual[1] = std::numeric_limits<double>::infinity();
  r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kTransportValueErroneous);
  EXPECT_EQ(r.eta, kUnset);
}

// A value above 1e6 is erroneous as well.
TEST_F(R134aChecks, AbsurdValueIsErroneous) {
  TRNVARS.fResidual[1] = 1e12;
  Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kTransportValueErroneous);
  EXPECT_EQ(r.eta, kUnset);
}

// A conductivity model that no step knows ("TC4" has no dilute or background
// form) is an error, not the enhancement alone: TCXKT and the transport entry
// report 502 and leave the conductivity unset; the viscosity still comes.
TEST_F(R134aChecks, UnknownConductivityModelIsAnError) {
  MODELCODES.code[1][kModelTcx] = "TC4";
  double tcx = 0;
  int ierr = 0;
  std::string herr;
  TCXKT(1, kT, kD, tcx, ierr, herr);
  EXPECT_EQ(ierr, kUnknownModel);
  EXPECT_EQ(tcx, kUnset);
  EXPECT_NE(herr.find("[TCXKT error 502] Unknown model specified: TC4"), std::string::npos) << herr;
  double tcxb = 0;
  TCXKB(1, kT, kD, tcxb, ierr, herr);
  EXPECT_EQ(ierr, kUnknownModel);
  EXPECT_NE(herr.find("[TCXKB error 502] Unknown model specified: TC4"), std::string::npos) << herr;
  const Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kUnknownModel) << r.herr;
  EXPECT_NE(r.herr.find("Unknown model specified: TC4"), std::string::npos) << r.herr;
  EXPECT_EQ(r.tcx, kUnset);
  EXPECT_NEAR(r.eta, 309.181717178, 1e-6 * 309.18);
  MODELCODES.code[1][kModelTcx] = "TC1";
}

// The dense-fluid "TC5" background subtracts the dilute value of its own
// temperature, whatever "TC5" evaluation ran before it.
TEST_F(R134aChecks, Tc5BackgroundUsesItsOwnDiluteValue) {
  MODELCODES.code[1][kModelTcx] = "TC5";
  TCXDATA->sigma[1] = 0.5;
  TCXDATA->epsk[1] = 300.0;
  TCXDATA->omega[1] = 0.327;
  TCXDATA->chungRows[1][1] = {0.0, 0.5, 300.0, 0.327, 0.0, 0.0};
  const double first = TCXBG(1, 5, 300.0, 10.0);
  TCXDIL(1, 5, 400.0);
  EXPECT_EQ(TCXBG(1, 5, 300.0, 10.0), first);
  EXPECT_GT(first, 0.0);
  MODELCODES.code[1][kModelTcx] = "TC1";
}

// The mixture crossover model is off only when a component whose own constants
// are mixed lacks its cut-off wave number; a component on default constants is
// not affected by what slot 1 holds.
TEST_F(R134aChecks, MixtureEnhancementLooksAtTheMixedConstants) {
  int ierr = 0;
  std::string herr;
  KeptMixtureViscosity() = 0.0;
  const double with_tk3 = TCXM1C(449.054359902, 5.51924518396, Pure(), ierr, herr);
  EXPECT_GT(with_tk3, 0.0);
  TKDATA->c[1][8] = 0.0;
  KeptMixtureViscosity() = 0.0;
  EXPECT_EQ(TCXM1C(449.054359902, 5.51924518396, Pure(), ierr, herr), 0.0);
  TRNCODES.htk[1] = "NUL";
  TRNCODES.htkecs[1] = "NUL";
  KeptMixtureViscosity() = 0.0;
  EXPECT_GT(TCXM1C(449.054359902, 5.51924518396, Pure(), ierr, herr), 0.0);
}

// The simplified crossover enhancement vanishes above its reference temperature.
TEST_F(R134aChecks, CrossoverVanishesAboveReferenceTemperature) {
  double tcxc = 1.0;
  int ierr = 0;
  std::string herr;
  TCXKC(1, 562.0, 5.0, tcxc, ierr, herr);
  EXPECT_EQ(tcxc, 0.0);
  TCXKC(1, 400.0, 5.0, tcxc, ierr, herr);
  EXPECT_GT(tcxc, 0.0);
}

// Without the reference fluid of the corresponding-states model (nitrogen for
// R134a), a fall-back to corresponding states reports 512.
using TransportReference = StoreTest;
TEST_F(TransportReference, MissingReferenceFluidGives512) {
  const platform::DataFoldersOverride no_built_in_data({"", ""});  // nitrogen nowhere
  const auto folder = std::filesystem::temp_directory_path() / "transport_reference_test";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD", folder / "R134A.FLD",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(LoadFrom(folder.string(), "R134A.FLD"));
  std::filesystem::remove_all(folder);
  ASSERT_EQ(FLDCONST.wmas[kMixtureReferenceSlot], 0.0);
  Keep();
  Result r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, 0) << r.herr;  // inside its ranges the own correlations need no reference
  VISCCOEF->tmin[1] = 270.0;
  r = Transport(kT, kD);
  EXPECT_EQ(r.ierr, kReferenceCorrelationMissing);
  EXPECT_NE(r.herr.find("[TRNPRP error 512] Pure fluid correlation for the reference fluid was not loaded"),
            std::string::npos)
      << r.herr;
}

// A corresponding-states fluid whose viscosity comes out exactly 0 leaves no
// kept viscosity for its enhancement: the enhancement, which would call the
// corresponding-states routine again, is taken as 0 instead of recursing.
using TransportRecursion = StoreTest;
TEST_F(TransportRecursion, EnhancementDoesNotReenterCorrespondingStates) {
  ASSERT_TRUE(Load("R143A.FLD"));
  Keep();
  ECSTRN->ljEpsk[1] = 0.0;              // no dilute-gas viscosity
  ECSTRN->psiTerm[1][1][1] = 0.0;       // reference density 0: no excess viscosity
  ECSTRN->psiTerm[1][2][1] = 0.0;
  double eta = 0, tcx = 0;
  int ierr = 0;
  std::string herr;
  TRNECS(311.271300781, 0.39207606389, Pure(), eta, tcx, ierr, herr);
  EXPECT_EQ(eta, 0.0);
  EXPECT_TRUE(std::isfinite(tcx));
  EXPECT_FALSE(TrnecsActive());
}

}  // namespace
}  // namespace valmeko
