// The project's fluid and blend files, loaded by the names engineers use:
// every fluid by its ASHRAE number, formula or common name through the set-up,
// with p, cv, cp and w at independently computed states, and every blend by
// its designation through the predefined-mixture reader and the text
// interface, with its bubble and dew points.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/error_sentinel.h"
#include "library/interface/string_call.h"
#include "library/interface/unit_systems.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/mixture_file.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"
#include "library/setup/switches.h"
#include "library/transport/transport_entry.h"
#include "platform/files.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// Rows of a comma-separated file of tests/data/fluids, without "#" lines and the header.
std::vector<std::vector<std::string>> read_rows(const std::string& file) {
  platform::LineReader in(std::string(TEST_DATA_DIR) + "/fluids/" + file);
  EXPECT_TRUE(in.is_open()) << file;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (in.read_line(line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream text(line);
    std::string field;
    while (std::getline(text, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Loads one fluid by name from the project's fluid folder.
int load_by_name(const std::string& name, std::string& herr) {
  SETHPATH(std::string(PROJECT_DATA_DIR) + "/fluids");
  FileNameList files;
  files.fill("");
  files[1] = name;
  int ierr = kErrorNotSet;
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  return ierr;
}

class FluidCollection : public setup_test::FreshLibrary {};

TEST_F(FluidCollection, EveryFluidLoadsByItsNameAndMatchesIndependentValues) {
  // p is compared as Z = p/(D R T): in a liquid it is a small difference of
  // terms of the size of D R T. The values were computed with each equation's
  // own gas constant; the library's p, cv and cp scale with the one it uses.
  std::map<std::string, int> states;
  for (const auto& row : read_rows("single_phase.csv")) {
    const std::string& name = row[0];
    SCOPED_TRACE(name);
    std::string herr;
    ASSERT_EQ(load_by_name(name, herr), 0) << trimmed(herr);
    const double ratio = FLDCONST.reos[1] / FLDCONST.rfldeos[1];
    const double T = number(row[1]), D = number(row[2]);
    CompVec z{};
    z[1] = 1.0;
    double p = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
    PROPSTD(T, D, z, p, e, h, s, cv, cp, w, hjt);
    const double rt = D * FLDCONST.reos[1] * T;
    EXPECT_NEAR(p / rt, number(row[3]) * ratio / rt, 1e-9 * std::max(1.0, std::abs(p / rt))) << "Z";
    EXPECT_NEAR(cv, number(row[4]) * ratio, 1e-9 * cv) << "cv";
    EXPECT_NEAR(cp, number(row[5]) * ratio, 1e-9 * cp) << "cp";
    EXPECT_NEAR(w, number(row[6]) * std::sqrt(ratio), 1e-9 * w) << "w";
    ++states[name];
  }
  EXPECT_EQ(states.size(), 58u);
}

// Near the critical point the nonanalytic terms of the water equation carry
// much of cv and w. The published equation's own check values at 647 K and
// 358 kg/m3 (9 digits): p 22.0384756 MPa, cv 6.18315728 kJ/(kg K), w 252.145078 m/s.
TEST_F(FluidCollection, WaterNearItsCriticalPointMatchesThePublishedCheckValues) {
  std::string herr;
  ASSERT_EQ(load_by_name("R718", herr), 0) << trimmed(herr);
  const double ratio = FLDCONST.reos[1] / FLDCONST.rfldeos[1];
  const double molar_mass = FLDCONST.wmas[1];
  const double T = 647.0, D = 358.0 / molar_mass;
  CompVec z{};
  z[1] = 1.0;
  double p = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, hjt = 0;
  PROPSTD(T, D, z, p, e, h, s, cv, cp, w, hjt);
  EXPECT_NEAR(p, 22038.4756 * ratio, 1e-8 * p);
  EXPECT_NEAR(cv, 6.18315728 * molar_mass * ratio, 1e-8 * cv);
  EXPECT_NEAR(w, 252.145078 * std::sqrt(ratio), 1e-8 * w);
}

// Viscosity [uPa s] and conductivity [W/(m K)] of the loaded pure fluid.
void transport(double T, double D, double& eta, double& tcx, int& ierr, std::string& herr) {
  CompVec z{};
  z[1] = 1.0;
  TRNPRP(T, D, z, eta, tcx, ierr, herr);
}

TEST_F(FluidCollection, EveryFluidHasTransportPropertiesAtItsStates) {
  for (const auto& row : read_rows("single_phase.csv")) {
    SCOPED_TRACE(row[0] + " at " + row[1] + " K");
    std::string herr;
    ASSERT_EQ(load_by_name(row[0], herr), 0) << trimmed(herr);
    double eta = 0, tcx = 0;
    int ierr = 0;
    transport(number(row[1]), number(row[2]), eta, tcx, ierr, herr);
    EXPECT_LE(ierr, 0) << trimmed(herr);
    EXPECT_TRUE(std::isfinite(eta) && eta > 1.0 && eta < 1e4) << eta;
    EXPECT_TRUE(std::isfinite(tcx) && tcx > 1e-3 && tcx < 1.0) << tcx;
  }
}

TEST_F(FluidCollection, PublishedTransportCorrelationsMatchIndependentValues) {
  for (const auto& row : read_rows("transport.csv")) {
    // n-pentane's published enhancement takes the equation's reducing density
    // (3.21 mol/dm3), the library's the critical density of the fluid file
    // (3.2156): 1e-4 of the conductivity at 1.2 Tc, below 1e-5 elsewhere.
    const double lambda_tolerance = row[0] == "R601" ? 2e-4 : 1e-6;
    SCOPED_TRACE(row[0] + " " + row[1]);
    std::string herr;
    ASSERT_EQ(load_by_name(row[0], herr), 0) << trimmed(herr);
    double eta = 0, tcx = 0;
    int ierr = 0;
    transport(number(row[2]), number(row[3]), eta, tcx, ierr, herr);
    ASSERT_LE(ierr, 0) << trimmed(herr);
    EXPECT_NEAR(eta, number(row[4]), 1e-6 * eta);
    EXPECT_NEAR(tcx, number(row[5]), lambda_tolerance * tcx);
  }
}

TEST_F(FluidCollection, CorrelationsWithoutCheckValuesMatchTheirDirectEvaluation) {
  // ammonia's conductivity with its own critical enhancement, the viscosities of
  // R152a and R123 (whose dilute gas is a power series in T), R123's
  // conductivity and the Chung viscosities of isopentane and cyclopentane
  for (const auto& row : read_rows("collection_correlations.csv")) {
    SCOPED_TRACE(row[0] + " " + row[1] + " " + row[4]);
    std::string herr;
    ASSERT_EQ(load_by_name(row[0], herr), 0) << trimmed(herr);
    double eta = 0, tcx = 0;
    int ierr = 0;
    transport(number(row[2]), number(row[3]), eta, tcx, ierr, herr);
    ASSERT_LE(ierr, 0) << trimmed(herr);
    const double value = row[4] == "viscosity" ? eta : tcx;
    EXPECT_NEAR(value, number(row[5]), number(row[6]) * value);
  }
}

TEST_F(FluidCollection, WaterTransportReproducesThePublishedVerificationTables) {
  std::string herr;
  ASSERT_EQ(load_by_name("R718", herr), 0) << trimmed(herr);
  int rows = 0;
  for (const auto& row : read_rows("water_transport.csv")) {
    SCOPED_TRACE(row[0] + " at " + row[1] + " K, " + row[2] + " kg/m3");
    const double T = number(row[1]), D = number(row[2]) / FLDCONST.wmas[1];
    double eta = 0, tcx = 0;
    int ierr = 0;
    transport(T, D, eta, tcx, ierr, herr);
    ASSERT_LE(ierr, 0) << trimmed(herr);
    // the tables give 9 significant digits
    if (row[0] == "viscosity") EXPECT_NEAR(eta, number(row[3]), 1e-7 * eta);
    else EXPECT_NEAR(tcx * 1000.0, number(row[3]), 1e-7 * tcx * 1000.0);
    ++rows;
  }
  EXPECT_EQ(rows, 29);
}

TEST_F(FluidCollection, NamesSynonymsAndAshraeNumbersFindTheSameFile) {
  struct Alias {
    const char* given;
    const char* short_name;
  };
  const Alias aliases[] = {
      {"R717", "ammonia"},     {"AMMONIA", "ammonia"},  {"NH3", "ammonia"},         {"R-717", "ammonia"},
      {"R744", "CO2"},         {"carbon dioxide", "CO2"}, {"co2", "CO2"},           {"R718", "water"},
      {"steam", "water"},      {"R600", "butane"},      {"n-butane", "butane"},     {"R600a", "isobutane"},
      {"R290", "propane"},     {"R1270", "propylene"},  {"propylene", "propylene"}, {"RE170", "DME"},
      {"dimethyl ether", "DME"}, {"R13I1", "R13I1"},    {"R1233zd(E)", "R1233zd(E)"}, {"R1336mzz(E)", "R1336mzz(E)"},
      {"R-1234ze(Z)", "R1234ze(Z)"}, {"r152a", "R152a"}, {"R732", "oxygen"},        {"Ar", "argon"},
  };
  for (const Alias& alias : aliases) {
    SCOPED_TRACE(alias.given);
    std::string herr;
    ASSERT_EQ(load_by_name(alias.given, herr), 0) << trimmed(herr);
    EXPECT_EQ(trimmed(FLDTEXT.hname[1]), alias.short_name);
  }
}

struct BlendPoint {
  std::string kind, given;
  double value = 0, result = 0;
};

std::map<std::string, std::vector<BlendPoint>> blend_points() {
  std::map<std::string, std::vector<BlendPoint>> blends;
  for (const auto& row : read_rows("blend_saturation.csv"))
    blends[row[0]].push_back({row[1], row[2], number(row[3]), number(row[4])});
  return blends;
}

// Bubble (kph 1) or dew (kph 2) point of the loaded blend at the given T or p.
void expect_blend_point(const BlendPoint& point, const CompVec& z) {
  SCOPED_TRACE(point.kind + " at " + point.given);
  const int kph = point.kind == "bubble" ? kPhaseLiquid : kPhaseVapour;
  double t = 0, p = 0, dl = 0, dv = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  if (point.given == "T") {
    SATT(point.value, z, kph, p, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << trimmed(herr);
    // blend values were computed with R = 8.31446261815324, 1e-6 from the library's
    EXPECT_NEAR(p, point.result, 1e-5 * point.result);
  } else {
    SATP(point.value, z, kph, t, dl, dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << trimmed(herr);
    EXPECT_NEAR(t, point.result, 1e-5 * point.result);
  }
}

TEST_F(FluidCollection, EveryNamedBlendLoadsFromItsMixtureFileWithItsPublishedSaturation) {
  const auto blends = blend_points();
  EXPECT_EQ(blends.size(), 16u);
  for (const auto& [name, points] : blends) {
    SCOPED_TRACE(name);
    setup_test::fresh_library();
    SETHPATH(PROJECT_DATA_DIR);
    CompVec z{};
    int ierr = kErrorNotSet;
    SETMIXTURE(name, z, ierr);
    ASSERT_EQ(ierr, 0) << name;
    double sum = 0;
    for (int i = 1; i <= FLDCONST.nc; ++i) sum += z[i];
    EXPECT_NEAR(sum, 1.0, 1e-14);
    for (const BlendPoint& point : points) expect_blend_point(point, z);
  }
}

TEST_F(FluidCollection, EveryMixtureFileLoadsAndSaturatesBelowItsCriticalPoint) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_DATA_DIR) + "/mixtures")) {
    if (entry.path().extension() != ".MIX") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    setup_test::fresh_library();
    SETHPATH(PROJECT_DATA_DIR);
    CompVec z{};
    int ierr = kErrorNotSet;
    SETMIXTURE(name, z, ierr);
    ASSERT_LE(ierr, 0);  // -117: a pair without published parameters is estimated
    // 10 K below the stored critical temperature both saturation points exist
    // and lie below the stored critical pressure, the bubble point above the dew point
    double p_bubble = 0, p_dew = 0, dl = 0, dv = 0;
    CompVec x{}, y{};
    std::string herr;
    SATT(MIXFILECMP.tc - 10.0, z, kPhaseLiquid, p_bubble, dl, dv, x, y, ierr, herr);
    EXPECT_EQ(ierr, 0) << trimmed(herr);
    SATT(MIXFILECMP.tc - 10.0, z, kPhaseVapour, p_dew, dl, dv, x, y, ierr, herr);
    EXPECT_EQ(ierr, 0) << trimmed(herr);
    EXPECT_LT(p_bubble, MIXFILECMP.pc);
    EXPECT_GE(p_bubble, p_dew);
    EXPECT_GT(p_dew, 0.7 * MIXFILECMP.pc);
    ++count;
  }
  EXPECT_GE(count, 16);
}

TEST_F(FluidCollection, EveryBlendLoadsByItsDesignationThroughTheTextInterface) {
  // Bubble pressure at 273.15 K (default units, kPa) of every blend given by its
  // designation alone: the independent value for the named blends, and for the
  // others the bubble point of the composition its mixture file gives.
  const auto blends = blend_points();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_DATA_DIR) + "/mixtures")) {
    if (entry.path().extension() != ".MIX") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    setup_test::fresh_library();
    CompVec z{}, x{}, y{}, x3{};
    ListValues results{};
    std::string hunit, herr;
    int iunitcode = 0, ierr = 0;
    double q = 0;
    VALMEKO(PROJECT_DATA_DIR, "PATH", "", kUnitsDefault, kMoleFractions, 0, 0, 0, z, results, hunit, iunitcode, x, y, x3,
            q, ierr, herr);
    VALMEKO(name, "TQ", "P", kUnitsDefault, kMoleFractions, 0, 273.15, 0.0, z, results, hunit, iunitcode, x, y, x3, q,
            ierr, herr);
    ASSERT_LE(ierr, 0) << trimmed(herr);  // -117: a pair without published parameters is estimated
    EXPECT_EQ(trimmed(hunit), "kPa");
    const double p_text = results[1];
    const auto known = blends.find(name);
    if (known != blends.end()) {
      EXPECT_EQ(known->second.front().kind + known->second.front().given, "bubbleT");
      EXPECT_NEAR(p_text, known->second.front().result, 1e-5 * p_text);
    } else {
      setup_test::fresh_library();
      SETHPATH(PROJECT_DATA_DIR);
      SETMIXTURE(name, z, ierr);
      ASSERT_LE(ierr, 0);
      double p = 0, dl = 0, dv = 0;
      SATT(273.15, z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << trimmed(herr);
      EXPECT_NEAR(p_text, p, 1e-9 * p);
    }
    ++count;
  }
  EXPECT_EQ(count, 37);
}

}  // namespace
}  // namespace valmeko
