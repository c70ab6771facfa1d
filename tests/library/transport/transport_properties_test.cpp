// Viscosity and thermal conductivity of the project's fluids at given
// temperature and density, against independently computed check values, and
// the transport entry's range checks, fall-backs and faults.
#include "library/transport/transport_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "library/error_sentinel.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "library/transport/conductivity.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/ecs_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

bool LoadFrom(const std::string& folder, const std::string& file) {
  // The set-up reads a "TK3" section of a corresponding-states fluid only while
  // the slot holds none from an earlier fluid; start each fluid from a clean slot.
  TKDATA->limits[1] = {};
  FileNameList files;
  files.fill("");
  files[1] = folder + "/" + file;
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << file << ": " << herr;
  return ierr <= 0;
}

bool Load(const std::string& file) { return LoadFrom(std::string(PROJECT_DATA_DIR) + "/fluids", file); }

CompVec Pure() {
  CompVec x{};
  x[1] = 1.0;
  return x;
}

struct CheckState {
  const char* file;
  double T, D;       // K, mol/dm3
  double eta, tcx;   // uPa s, W/(m K)
  double tcx_tolerance = 1e-6;
};

// Check values (independent implementation of the published correlations) at
// the liquid, vapour and supercritical states of each fluid.
constexpr CheckState kOwnCorrelations[] = {
    // R134a: the check values take the critical density of the crossover
    // enhancement as the equation of state's reducing density (508 kg/m3,
    // 4.97883 mol/dm3), the library as the critical density of the fluid file
    // (5.017053 mol/dm3); the enhancement differs by 0.4 to 0.7 per cent, the
    // conductivity by 1e-5 (liquid) to 3e-4 (supercritical).
    {"R134A.FLD", 261.94837661, 13.0504743016, 309.181717178, 0.0971447617773, 2e-5},
    {"R134A.FLD", 336.790769927, 0.375765102393, 13.3663884641, 0.0169300852372, 7e-5},
    {"R134A.FLD", 449.054359902, 5.51924518396, 41.9958008562, 0.0432862426849, 3.5e-4},
    {"R125.FLD", 237.424097719, 12.2373973758, 341.123776754, 0.0857195513344},
    {"R125.FLD", 305.25955421, 0.373039114892, 13.4252576251, 0.014922991871},
    {"R125.FLD", 407.012738947, 5.25518237484, 43.8642585422, 0.0398419352921},
    {"PROPANE.FLD", 258.923006266, 12.4206776159, 146.136267375, 0.113954956048},
    {"PROPANE.FLD", 332.901008056, 0.437738025863, 9.24150298395, 0.0231016801201},
    {"PROPANE.FLD", 443.868010741, 5.50000068581, 27.4769323633, 0.061608866625},
    {"ISOBUTAN.FLD", 285.467, 9.74835322312, 173.738403368, 0.0940360658898},
    {"ISOBUTAN.FLD", 367.029, 0.333161559038, 9.3234337675, 0.0251788866501},
    {"ISOBUTAN.FLD", 489.372, 4.26773246711, 29.0840295305, 0.0610451101101},
    {"NITROGEN.FLD", 88.3344, 26.9416499381, 109.201955053, 0.123551740609},
    {"NITROGEN.FLD", 113.5728, 1.09598266902, 8.28393434583, 0.0118376787238},
    {"NITROGEN.FLD", 151.4304, 12.3022916101, 21.9083323459, 0.0402801987965},
};

constexpr CheckState kCorrespondingStates[] = {
    {"R143A.FLD", 242.099900608, 13.3466439348, 187.856930925, 0.0942216432163},
    {"R143A.FLD", 311.271300781, 0.39207606389, 11.8588376902, 0.0167434230331},
    {"R143A.FLD", 415.028401042, 5.6412997126, 40.0027287343, 0.0474448278887},
};

void Compare(const CheckState& s, double tolerance, double tcx_tolerance) {
  SCOPED_TRACE(std::string(s.file) + " T = " + std::to_string(s.T));
  ASSERT_TRUE(Load(s.file));
  double eta = 0, tcx = 0;
  int ierr = 0;
  std::string herr;
  TRNPRP(s.T, s.D, Pure(), eta, tcx, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  EXPECT_NEAR(eta / s.eta - 1.0, 0.0, tolerance) << eta;
  EXPECT_NEAR(tcx / s.tcx - 1.0, 0.0, tcx_tolerance) << tcx;
}

TEST(TransportProperties, OwnCorrelationsMatchCheckValues) {
  for (const CheckState& s : kOwnCorrelations) Compare(s, 1e-6, s.tcx_tolerance);
}

TEST(TransportProperties, CorrespondingStatesMatchCheckValues) {
  for (const CheckState& s : kCorrespondingStates) Compare(s, 1e-4, 1e-4);
}

// Gas-like R143a below 250 K, whose conformal state on R134a lies some 180 K
// above the simple corresponding-states start (check values of the published
// model). Pins a regression: a fixed limit on the factors' distance from
// simple corresponding states threw these roots away, and the viscosity came
// out 1.9 % and 1.8 % low, the conductivity 0.22 % and 0.20 % low. The
// conductivity keeps a 1.5e-6 offset, as at the other R143a states.
TEST(TransportProperties, GasLikeCorrespondingStatesMatchCheckValues) {
  constexpr CheckState kGasLike[] = {
      {"R143A.FLD", 235.0, 0.055, 8.79745770468, 0.00964244168956},
      {"R143A.FLD", 242.0, 0.065, 9.0558252791, 0.0101827010227},
  };
  for (const CheckState& s : kGasLike) Compare(s, 1e-8, 1e-5);
}

// The published model is smooth across 249.25 K at 0.06 mol/dm3, where the
// rejected roots gave way to accepted ones and the viscosity jumped by 1.5 %:
// on a 0.25 K grid the second differences of both properties stay at the
// level of their curvature (some 1e-6 of the value).
TEST(TransportProperties, GasLikeCorrespondingStatesAreSmoothInTemperature) {
  ASSERT_TRUE(Load("R143A.FLD"));
  constexpr double kD = 0.06, kStep = 0.25;
  std::vector<double> eta, tcx;
  for (double T = 247.0; T <= 251.5; T += kStep) {
    double e = 0, l = 0;
    int ierr = 0;
    std::string herr;
    TRNPRP(T, kD, Pure(), e, l, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    eta.push_back(e);
    tcx.push_back(l);
  }
  for (std::size_t k = 1; k + 1 < eta.size(); ++k) {
    const double T = 247.0 + kStep * static_cast<double>(k);
    EXPECT_LT(std::abs(eta[k + 1] - 2.0 * eta[k] + eta[k - 1]), 1e-5 * eta[k]) << T;
    EXPECT_LT(std::abs(tcx[k + 1] - 2.0 * tcx[k] + tcx[k - 1]), 1e-5 * tcx[k]) << T;
  }
}

// The transport entry hands its viscosity to the conductivity's critical
// enhancement instead of working it out again: the conductivity must be the
// one the conductivity routine gives on its own, to the last bit.
TEST(TransportProperties, ConductivityWithTheEntrysViscosityIsTheConductivityAlone) {
  for (const CheckState& s : kOwnCorrelations) {
    SCOPED_TRACE(std::string(s.file) + " T = " + std::to_string(s.T));
    ASSERT_TRUE(Load(s.file));
    double eta = 0, tcx = 0, tcx_alone = 0;
    int ierr = 0;
    std::string herr;
    TRNPRP(s.T, s.D, Pure(), eta, tcx, ierr, herr);
    TCXKT(1, s.T, s.D, tcx_alone, ierr, herr);
    EXPECT_EQ(tcx, tcx_alone);
  }
}

// In a set-up of two components a pure corresponding-states component maps
// onto its own reference fluid (slot 20 + i), not onto the mixture's.
TEST(TransportProperties, ComponentOfMixtureSetupUsesItsOwnReference) {
  TKDATA->limits[1] = {};
  TKDATA->limits[2] = {};
  FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R125.FLD";
  files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/R143A.FLD";
  int ierr = 0;
  std::string herr;
  SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
  CompVec x{};
  x[2] = 1.0;
  for (const CheckState& s : kCorrespondingStates) {
    double eta = 0, tcx = 0;
    TRNPRP(s.T, s.D, x, eta, tcx, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(eta / s.eta - 1.0, 0.0, 1e-4) << s.T;
    EXPECT_NEAR(tcx / s.tcx - 1.0, 0.0, 1e-4) << s.T;
  }
  x[1] = 1.0;
  x[2] = 0.0;
  const CheckState& r125 = kOwnCorrelations[3];
  double eta = 0, tcx = 0;
  TRNPRP(r125.T, r125.D, x, eta, tcx, ierr, herr);
  EXPECT_NEAR(eta / r125.eta - 1.0, 0.0, 1e-6);
  EXPECT_NEAR(tcx / r125.tcx - 1.0, 0.0, 1e-6);
}

// The code of the reference fluid's excess viscosity, which corresponding
// states asks for without its value, is ETAEXC's code for every viscosity
// form: none for the term-group and friction forms, the fluid-specific forms'
// own (water and carbon dioxide, also out of their range), 999 for "ECS".
TEST(TransportProperties, ExcessViscosityCodeIsThatOfTheWholeEvaluation) {
  const struct {
    const char* file;
    const char* form;
  } fluids[] = {{"R125.FLD", "VS1"},   {"METHANE.FLD", "VS4"}, {"IPENTANE.FLD", "VS5"},
                {"WATER.FLD", "VS0"},  {"CO2.FLD", "VS0"},     {"R32.FLD", "ECS"}};
  constexpr double kStates[][2] = {{300.0, 1e-3}, {300.0, 10.0}, {250.0, 20.0}, {2000.0, 1.0}, {50.0, 40.0}};
  for (const auto& f : fluids) {
    ASSERT_TRUE(Load(f.file));
    EXPECT_EQ(three(MODELCODES.code[1][kModelEta]), f.form) << f.file;
    for (int slot : {0, 1, 42}) {
      for (const auto& [T, D] : kStates) {
        SCOPED_TRACE(std::string(f.file) + " slot " + std::to_string(slot) + " T " + std::to_string(T));
        double etax = 0.0;
        int ierr_full = kErrorNotSet, ierr_code = kErrorNotSet;
        std::string herr_full = "x", herr_code = "y";
        ETAEXC(slot, T, D, etax, ierr_full, herr_full);
        ExcessViscosityCode(slot, T, D, ierr_code, herr_code);
        EXPECT_EQ(ierr_code, ierr_full);
        EXPECT_EQ(herr_code, herr_full);
      }
    }
  }
}

// The kept powers of a term sum are those of each term formed alone: repeated
// exponents in and out of a row, more distinct exponents than are kept, a
// NaN exponent, and a negative base with the integer-only power.
TEST(TransportProperties, KeptPowersAreThoseFormedAlone) {
  const double kExponents[] = {2.0, 2.0, 3.0, 0.0, 1.0, 2.0, -0.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 9.0, 2.0,
                               std::numeric_limits<double>::quiet_NaN(), 3.0, 1.5};
  for (double x : {0.73, 1.9, -1.3}) {
    PowerMemo<PowerOf> plain(x);
    PowerMemo<POWZ> integer_only(x);
    for (double e : kExponents) {
      const double want = PowerOf(x, e), want_z = POWZ(x, e);
      const double got = plain(e), got_z = integer_only(e);
      EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << x << "^" << e;
      EXPECT_TRUE(got_z == want_z || (std::isnan(got_z) && std::isnan(want_z))) << x << "^" << e;
    }
  }
}

}  // namespace
}  // namespace valmeko
