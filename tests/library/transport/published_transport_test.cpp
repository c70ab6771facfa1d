// Viscosity and thermal conductivity of carbon dioxide, ethane, methane and
// R23 against independent values of their complete published correlations.
// The collection names parts of these correlations without coefficients; the
// fluid files hold them in the sections whose forms are the published ones, or
// in the nearest form with fitted terms (methane's dilute-gas conductivity).
#include <gtest/gtest.h>

#include <string>

#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/transport_entry.h"

namespace valmeko {
namespace {

struct PublishedState {
  const char* file;
  const char* region;
  double T, D;                        // K, mol/dm3
  double eta, tcx;                    // uPa s, W/(m K)
  double eta_tolerance, tcx_tolerance;
};

// The sections hold the published forms: agreement to rounding.
constexpr double kExact = 1e-6;
// Ethane's dilute-gas conductivity through the library's Eucken form: the
// check values' cv0/R is 5.2e-5 above the equation of state's ideal-gas part,
// which moves the conductivity by up to 4.5e-5.
constexpr double kEucken = 6e-5;
// The library's crossover enhancement floors a negative susceptibility
// difference in a dense liquid (D > 1.5 Dc) where the published one is zero:
// ethane's liquid at 0.6 Tc gains 4.6e-4.
constexpr double kDenseLiquidFloor = 5e-4;
// Methane's conductivity: the fitted dilute part (within 3.4e-4) and the
// library's methane enhancement "CH4" in place of the publication's (it
// differs by up to 5 per cent of the enhancement, 0.05 per cent of the
// conductivity at these states).
constexpr double kMethane = 1e-3;
// Viscosities that this change leaves as they were. Carbon dioxide's routine
// "CO2" turns molar into mass density with its fixed 44.0095 g/mol, the check
// values with the equation of state's 44.0098 g/mol: 3.4e-5 in the liquid.
constexpr double kCO2Viscosity = 4e-5;
// Methane's friction-theory viscosity: 2.5e-5 in the liquid at 0.6 Tc.
constexpr double kMethaneViscosity = 3e-5;

// Check values: published_transport.csv. The liquid and vapour pairs are
// saturated states at 0.6 Tc (carbon dioxide 2 K above its triple point), 0.75
// and 0.9 Tc; the gas is at 1.2 Tc, the supercritical state at 1.5 Tc, the
// dense gas at 1.05 Tc.
constexpr PublishedState kStates[] = {
    // Carbon dioxide: viscosity by the library's routine "CO2"; conductivity TC1
    // (the published dilute part, background and simplified crossover TK3).
    {"CO2.FLD", "liquid", 218.592, 26.8796556723, 256.521363624, 0.179183576638, kCO2Viscosity, kExact},
    {"CO2.FLD", "vapour", 218.592, 0.169742166461, 11.015814693, 0.0110256115022, kCO2Viscosity, kExact},
    {"CO2.FLD", "liquid", 228.096150002, 26.0700553003, 218.393743985, 0.166947259055, kCO2Viscosity, kExact},
    {"CO2.FLD", "vapour", 228.096150002, 0.246232736427, 11.4858796176, 0.0117859652146, kCO2Viscosity, kExact},
    {"CO2.FLD", "liquid", 273.715380003, 21.2058651004, 102.062912608, 0.110378306076, kCO2Viscosity, kExact},
    {"CO2.FLD", "vapour", 273.715380003, 1.1295103426, 14.0187851869, 0.0167179735159, kCO2Viscosity, kExact},
    {"CO2.FLD", "gas", 364.953840004, 0.53124527936, 18.2702373368, 0.0226434070141, kCO2Viscosity, kExact},
    {"CO2.FLD", "supercritical", 456.192300004, 12.7498867046, 47.2665459708, 0.0655023029258, kCO2Viscosity, kExact},
    {"CO2.FLD", "dense gas", 319.334610003, 5.3124527936, 20.5775832199, 0.0355158109881, kCO2Viscosity, kExact},
    // Ethane: viscosity VS1 with the CI2 collision integral; conductivity TC1.
    {"ETHANE.FLD", "liquid", 183.1932, 18.3245748815, 177.592164017, 0.173180091546, kExact, kDenseLiquidFloor},
    {"ETHANE.FLD", "vapour", 183.1932, 0.0318772025941, 5.83483723128, 0.00923767613542, kExact, kEucken},
    {"ETHANE.FLD", "liquid", 228.9915, 16.2183883492, 102.961377085, 0.1298405684, kExact, kEucken},
    {"ETHANE.FLD", "vapour", 228.9915, 0.203889956405, 7.33065147456, 0.0137859914617, kExact, kEucken},
    {"ETHANE.FLD", "liquid", 274.7898, 13.3119759443, 58.3751326856, 0.0909044911819, kExact, kEucken},
    {"ETHANE.FLD", "vapour", 274.7898, 0.803918745145, 9.14802174583, 0.0203712478633, kExact, kEucken},
    {"ETHANE.FLD", "gas", 366.3864, 0.34284433425, 11.5145317304, 0.0311860373757, kExact, kEucken},
    {"ETHANE.FLD", "supercritical", 457.983, 8.228264022, 31.3316447855, 0.0730213533522, kExact, kEucken},
    {"ETHANE.FLD", "dense gas", 320.5881, 3.4284433425, 14.0010170521, 0.0378800783511, kExact, kEucken},
    // Methane: viscosity VS4 (friction theory); conductivity TC1 with "CH4".
    {"METHANE.FLD", "liquid", 114.338401591, 26.3429026682, 116.024954372, 0.184971156965, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "vapour", 114.338401591, 0.0689413075015, 4.40044278632, 0.0116597649369, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "liquid", 142.923001988, 23.3905633258, 66.8064470088, 0.142614683062, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "vapour", 142.923001988, 0.36524140971, 5.58618134405, 0.0156804746968, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "liquid", 171.507602386, 19.2680991678, 39.1370716382, 0.100015605032, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "vapour", 171.507602386, 1.29682753297, 6.95459152133, 0.0212367744315, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "gas", 228.676803181, 0.506956882745, 8.99364772854, 0.0259672043725, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "supercritical", 285.846003977, 12.1669651859, 22.2892138666, 0.0699338939712, kMethaneViscosity, kMethane},
    {"METHANE.FLD", "dense gas", 200.092202784, 5.06956882745, 10.5646354387, 0.0380795320869, kMethaneViscosity, kMethane},
    // R23: the library's routines "R23" for both.
    {"R23.FLD", "liquid", 179.575829383, 21.4780096998, 395.872870133, 0.149527751083, kExact, kExact},
    {"R23.FLD", "vapour", 179.575829383, 0.0170053722497, 8.83840564086, 0.00715234058208, kExact, kExact},
    {"R23.FLD", "liquid", 224.469786729, 18.8893203227, 194.448187062, 0.111999212045, kExact, kExact},
    {"R23.FLD", "vapour", 224.469786729, 0.153718453182, 11.2518713078, 0.00997923545888, kExact, kExact},
    {"R23.FLD", "liquid", 269.363744075, 15.3404613393, 101.220707223, 0.0823785652292, kExact, kExact},
    {"R23.FLD", "vapour", 269.363744075, 0.74492075435, 13.8134366849, 0.0142186300826, kExact, kExact},
    {"R23.FLD", "gas", 359.151658766, 0.375998676974, 17.7927925285, 0.0180989195139, kExact, kExact},
    {"R23.FLD", "supercritical", 448.939573458, 9.02396824738, 49.2942478752, 0.0597732338308, kExact, kExact},
    {"R23.FLD", "dense gas", 314.257701421, 3.75998676974, 20.6075236074, 0.026738674759, kExact, kExact},
};

bool Load(const std::string& file) {
  TKDATA->limits[1] = {};
  FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + file;
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << file << ": " << herr;
  return ierr <= 0;
}

// Pins the fall-back of these fluids to corresponding states on R134a with
// error 0 (carbon dioxide's conductivity up to 19 per cent high, ethane's
// viscosity 32, methane's conductivity 40, R23's viscosity 30 per cent).
TEST(PublishedTransport, MatchesCheckValues) {
  for (const PublishedState& s : kStates) {
    SCOPED_TRACE(std::string(s.file) + " " + s.region + " T = " + std::to_string(s.T));
    ASSERT_TRUE(Load(s.file));
    CompVec x{};
    x[1] = 1.0;
    double eta = 0.0, tcx = 0.0;
    int ierr = 0;
    std::string herr;
    TRNPRP(s.T, s.D, x, eta, tcx, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(eta / s.eta - 1.0, 0.0, s.eta_tolerance) << eta;
    EXPECT_NEAR(tcx / s.tcx - 1.0, 0.0, s.tcx_tolerance) << tcx;
  }
}

}  // namespace
}  // namespace valmeko
