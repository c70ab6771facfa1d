// The sample cases of examples/ run end to end in a temporary folder, with no
// console input: the run completes, the subcooling loop meets its target, the
// capacity closes the refrigerant's energy balance, the two summaries hold
// the same run in their two unit systems, the per-tube table holds the coil's
// states, and the library alone gives the capacity the look-up table gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "correlations/flow_pattern.h"
#include "driver/sample_case_support.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "platform/fixed_text.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;
using testing::numbers_after;
using testing::rows_after;

constexpr int kSlot = 2;
constexpr double kTargetSubcooling = 5.0;  // K, every sample case

// Unit factors from their definitions: 1 lb = 0.45359237 kg, 1 Btu(IT) =
// 1055.05585262 J, 1 psi = 6.894757293 kPa, 1 ft = 0.3048 m.
constexpr double kLbPerKg = 1.0 / 0.45359237;
constexpr double kBtuhPerKw = 3600.0 / 1.05505585262;
constexpr double kPsiPerKpa = 1.0 / 6.894757293168;
constexpr double kFt3PerM3 = 1.0 / (0.3048 * 0.3048 * 0.3048);

// Library state at T (K) and P (kPa) of the refrigerant: enthalpy in kJ/kg.
double library_enthalpy(double T, double P) {
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::TPFLSH(T, P, REFCOMP.XMOLE, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return h / REFCOMP.WMIX;
}

double library_bubble_temperature(double P) {
  double T = 0, Dl = 0, Dv = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::SATP(P, REFCOMP.XMOLE, valmeko::kPhaseLiquid, T, Dl, Dv, x, y, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return T;
}

// Sets the operating conditions' flow rate (line 7) and subcooling flag
// (line 8), and the table switch.
void set_run(double flow_kgh, int subcooling_flag, int table_switch) {
  std::ifstream in("hx/VESK.OPC");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ostringstream flow;
  flow.precision(10);
  flow << std::fixed << flow_kgh;
  text = testing::with_line(text, 7, platform::fixed("Refrig. mass flow rate, kg/h", 32) + flow.str().substr(0, 16));
  text = testing::with_line(text, 8,
                            platform::fixed("Subcooling flag (1 = iterate)", 32) + std::to_string(subcooling_flag));
  std::ofstream("hx/VESK.OPC", std::ios::binary) << text;
  std::ofstream("table/usetable.txt") << table_switch << "\n";
}

class SampleCaseTest : public testing::DriverFolderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    testing::copy_sample_case(GetParam());
  }
  // `earlier_runs_may_cycle`: the diagnostic file may hold notes that the coil
  // solution of a subcooling-loop run before the last one did not converge.
  void expect_complete_run(bool earlier_runs_may_cycle = false);
};

// The closing lines of a completed run: an empty line, "Simulation completed."
// with the banner on one line, a rule of 78 hyphens and the prompt.
void expect_closing_lines(const std::string& console) {
  const std::string completed = "\n\n  Simulation completed." + std::string(25, ' ');
  const std::size_t at = console.rfind(completed);
  ASSERT_NE(at, std::string::npos) << console;
  std::istringstream tail(console.substr(at + 2));
  std::string banner, rule, prompt, rest;
  std::getline(tail, banner);
  std::getline(tail, rule);
  std::getline(tail, prompt);
  EXPECT_GT(banner.size(), completed.size() - 2);  // the banner follows on the same line
  EXPECT_EQ(rule, " " + std::string(78, '-'));
  EXPECT_EQ(prompt, std::string(56, ' ') + "Press ENTER to continue");
  EXPECT_FALSE(std::getline(tail, rest)) << "nothing after the prompt";
}

// The loop ends within a quarter kelvin of the target: the bubble point of the
// outlet pressure from the library, less the outlet temperature.
void expect_target_subcooling() {
  const CoilRes& r = COILRES;
  EXPECT_NEAR(library_bubble_temperature(r.PROUT) - r.TROUT, kTargetSubcooling, 0.25);
  EXPECT_NEAR(r.TSUB, kTargetSubcooling, 0.25);
}

// Capacity = refrigerant flow x enthalpy drop between the library's inlet and
// outlet states = the sum of the tubes' heats.
void expect_energy_balances() {
  const CoilRes& r = COILRES;
  const double dh = library_enthalpy(r.TRIN, r.PRIN) - library_enthalpy(r.TROUT, r.PROUT);
  EXPECT_NEAR(r.QCOIL, r.RMASS * dh, 0.005 * r.QCOIL);

  double tube_sum = 0.0;
  for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) tube_sum += TUBEQ.QTUBE[i];
  EXPECT_NEAR(tube_sum, r.QCOIL, 0.005 * r.QCOIL);
}

// A value of BT.RES against its SI.RES twin: bt = si x factor + offset within
// half a unit of each printed last digit.
struct Twin {
  const char* si_label;
  const char* bt_label;
  double factor, offset;
  int si_decimals, bt_decimals;
  bool relative = false;  // exponent fields: three significant digits
};

void expect_same_run_in_both_units(const std::string& si, const std::string& bt) {
  const Twin twins[] = {
      {"Refrigerant mass flow rate:", "Refrigerant mass flow rate:", kLbPerKg, 0, 1, 1},
      {"HX heating capacity:", "Refrigerant-side capacity:", kBtuhPerKw, 0, 3, 1},
      {"Fan power:", "Fan power:", 1, 0, 3, 3},
      {"Heating capacity with fan heat:", "Heating capacity with fan heat:", kBtuhPerKw, 0, 3, 1},
      {"Inlet and outlet temperatures:", "Inlet and outlet temperatures:", 1.8, 32, 1, 1},
      {"Inlet and outlet pressures:", "Inlet and outlet pressures:", kPsiPerKpa, 0, 1, 1},
      {"Inlet and outlet qualities:", "Inlet and outlet qualities:", 1, 0, 3, 3},
      {"Air vol. flow rate (std. air):", "Air vol. flow rate (std. air):", kFt3PerM3, 0, 1, 1},
      {"Air temperature distribution [", "Air temperature distribution [", 1.8, 32, 1, 1},
      {"Air temperature downstream the fan:", "Air temperature downstream the fan:", 1.8, 32, 1, 1},
      {"Flow rate correction multiplier", "Flow rate correction multiplier", 1, 0, 3, 3},
      {"Multiplier for refrig. heat transfer coeff", "Multiplier for refrig. heat transfer coeff", 1, 0, 2, 2},
      {"Multiplier for refrigerant pressure drop", "Multiplier for refrigerant pressure drop", 1, 0, 2, 2},
      {"Multiplier for air-side heat trans. coeff.", "Multiplier for air-side heat trans. coeff.", 1, 0, 2, 2},
  };
  auto expect_twin = [](double s, double b, double factor, double offset, int ds, int db, bool relative) {
    const double expected = s * factor + offset;
    const double tolerance =
        relative ? 1e-3 * std::abs(expected) : 0.5 * std::pow(10.0, -db) + 0.5 * std::pow(10.0, -ds) * std::abs(factor);
    EXPECT_NEAR(b, expected, tolerance + 1e-9);
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.si_label);
    const std::vector<double> s = numbers_after(si, t.si_label), b = numbers_after(bt, t.bt_label);
    ASSERT_FALSE(s.empty());
    ASSERT_EQ(s.size(), b.size());
    for (std::size_t k = 0; k < s.size(); ++k)
      expect_twin(s[k], b[k], t.factor, t.offset, t.si_decimals, t.bt_decimals, false);
  }
  // Saturation lines: a temperature and a temperature difference.
  for (const char* label : {"Saturated inlet temp. and superheat:", "Sat. outlet temp. and subcooling:"}) {
    SCOPED_TRACE(label);
    const std::vector<double> s = numbers_after(si, label), b = numbers_after(bt, label);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    expect_twin(s[0], b[0], 1.8, 32, 1, 1, false);
    expect_twin(s[1], b[1], 1.8, 0, 1, 1, false);
  }
  // Materials: volume in three significant digits, mass with one decimal.
  for (const char* label : {"Tubes & return bends,", " Fins,"}) {
    SCOPED_TRACE(label);
    const std::vector<double> s = numbers_after(si, label), b = numbers_after(bt, label);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    expect_twin(s[0], b[0], kFt3PerM3, 0, 0, 0, true);
    expect_twin(s[1], b[1], kLbPerKg, 0, 1, 1, false);
  }
  // Outlet tubes: number, quality, temperature, subcooling, flow fraction.
  const auto s_rows = rows_after(si, "CONDITION OF REFRIGERANT LEAVING OUTLET TUBES");
  const auto b_rows = rows_after(bt, "CONDITION OF REFRIGERANT LEAVING OUTLET TUBES");
  ASSERT_EQ(s_rows.size(), 3u);  // three circuits
  ASSERT_EQ(b_rows.size(), s_rows.size());
  for (std::size_t r = 0; r < s_rows.size(); ++r) {
    ASSERT_EQ(s_rows[r].size(), 5u);
    ASSERT_EQ(b_rows[r].size(), 5u);
    EXPECT_EQ(b_rows[r][0], s_rows[r][0]);
    expect_twin(s_rows[r][1], b_rows[r][1], 1, 0, 3, 3, false);
    expect_twin(s_rows[r][2], b_rows[r][2], 1.8, 32, 1, 1, false);
    expect_twin(s_rows[r][3], b_rows[r][3], 1.8, 0, 1, 1, false);
    expect_twin(s_rows[r][4], b_rows[r][4], 1, 0, 3, 3, false);
  }
  // The SI summary shows the coil's own results.
  const CoilRes& c = COILRES;
  const int n = COILGEO.NSECT[kSlot];
  EXPECT_NEAR(numbers_after(si, "HX heating capacity:").at(0), c.QCOIL * n, 0.0005 + 1e-9);
  EXPECT_NEAR(numbers_after(si, "Refrigerant mass flow rate:").at(0), 3600.0 * c.RMASS * n, 0.05 + 1e-9);
  EXPECT_NEAR(numbers_after(si, "Inlet and outlet pressures:").at(1), c.PROUT, 0.05 + 1e-9);
}

// One refrigerant row and one air row per tube, in tube order, holding the
// coil blocks' states.
void expect_tube_table_matches_blocks(const std::string& vesk) {
  const int ntube = COILGEO.NTUBE[kSlot], n = COILGEO.NSECT[kSlot];
  const CoilRes& c = COILRES;
  const auto refrigerant = rows_after(vesk, "REFRIGERANT SIDE DATA");
  const auto air = rows_after(vesk, "AIR SIDE DATA");
  ASSERT_EQ(static_cast<int>(refrigerant.size()), ntube);
  ASSERT_EQ(static_cast<int>(air.size()), ntube);
  const auto coil_line = rows_after(vesk, "CAPACITY;TOTAL");
  ASSERT_FALSE(coil_line.empty());
  ASSERT_EQ(coil_line[0].size(), 7u);
  EXPECT_NEAR(coil_line[0][0], COILGEO.FANPWR[kSlot] / 1000.0 + c.QCOIL * n, 1e-5);
  EXPECT_NEAR(coil_line[0][3], 3600.0 * c.RMASS * n, 1e-5);
  EXPECT_NEAR(coil_line[0][5], c.TSUB, 1e-3);
  for (int i = 1; i <= ntube; ++i) {
    SCOPED_TRACE(i);
    const std::vector<double>& r = refrigerant[i - 1];
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[0], i);
    EXPECT_NEAR(r[1], TUBET.TREF[kSlot][1][i] - 273.15, 0.05 + 1e-9);
    EXPECT_NEAR(r[2], TUBET.TREF[kSlot][2][i] - 273.15, 0.05 + 1e-9);
    EXPECT_NEAR(r[3], std::max(0.0, TUBEX.XREF[kSlot][1][i]), 0.005 + 1e-9);
    EXPECT_NEAR(r[4], std::max(0.0, TUBEX.XREF[kSlot][2][i]), 0.005 + 1e-9);
    EXPECT_NEAR(r[5], TUBEP.PREF[kSlot][1][i], 0.05 + 1e-9);
    EXPECT_NEAR(r[6], TUBEP.PREF[kSlot][1][i] - TUBEP.PREF[kSlot][2][i], 0.005 + 1e-9);
    EXPECT_NEAR(r[7], TUBEQ.HINTB[1][i], 0.05 + 1e-9);
    EXPECT_NEAR(r[8], TUBEQ.QTUBE[i], 0.0005 + 1e-9);
    EXPECT_NEAR(r[9], TUBEQ.SREF[i], 0.00005 + 1e-9);
    EXPECT_NEAR(r[10], CIRCUIT->FRAC[kSlot][i] / n, 0.0005 + 1e-9);
    const std::vector<double>& a = air[i - 1];
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], i);
    EXPECT_NEAR(a[1], TUBEAIR.TAIRT[kSlot][1][i] - 273.15, 0.05 + 1e-9);
    EXPECT_NEAR(a[2], TUBEAIR.TAIRT[kSlot][2][i] - 273.15, 0.05 + 1e-9);
    // The air warms across every tube of a condenser.
    EXPECT_GT(a[2], a[1]);
  }
}

// A completed run whose pieces all converged, its target met, its energy
// balanced and its result files consistent with the blocks.
// The diagnostic file holds only notes that the coil solution of a run before
// the last one (`last_run`) did not converge.
void expect_only_earlier_runs_unconverged(const std::string& diag, int last_run) {
  std::istringstream lines(diag);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "This simulation encountered problems.");
  while (std::getline(lines, line)) {
    if (line.empty() || line.rfind("  VESK did not converge, max. error =", 0) == 0) continue;
    int run = 0;
    std::istringstream fields(line);
    std::string word;
    ASSERT_TRUE(fields >> word >> run && word == "Run") << "not a note of an earlier run: " << line << "\n" << diag;
    EXPECT_LT(run, last_run) << diag;
  }
}

void SampleCaseTest::expect_complete_run(bool earlier_runs_may_cycle) {
  const testing::ProgramRun run = testing::run_whole_program();
  ASSERT_EQ(run.status, platform::kExitCompleted) << run.console;
  for (const char* file : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) {
    ASSERT_TRUE(fs::exists(file)) << file;
  }
  if (earlier_runs_may_cycle && fs::exists("diag/diag.res")) {
    expect_only_earlier_runs_unconverged(file_content("diag/diag.res"), SUBCLOOP.ISUBIT);
  } else {
    EXPECT_FALSE(fs::exists("diag/diag.res")) << file_content("diag/diag.res");
  }
  EXPECT_FALSE(fs::exists("VESK.RES"));
  EXPECT_EQ(COILRES.ISTAT, 1);
  expect_closing_lines(run.console);
  EXPECT_NE(run.console.find("  'Target subcooling' - 'Obtained subcooling' ="), std::string::npos) << run.console;
  EXPECT_EQ(run.console.find("did not converge"), std::string::npos) << run.console;

  {
    SCOPED_TRACE("subcooling");
    expect_target_subcooling();
  }
  {
    SCOPED_TRACE("energy");
    expect_energy_balances();
  }
  const std::string si = file_content("results/SI.RES"), bt = file_content("results/BT.RES");
  EXPECT_EQ(si.find("not been completed"), std::string::npos);
  expect_same_run_in_both_units(si, bt);
  expect_tube_table_matches_blocks(file_content("results/VESK.RES"));
}

TEST_P(SampleCaseTest, RunsEndToEnd) { expect_complete_run(); }

// The flow-pattern condensation correlation (3 of hx/cdset.txt). Its coefficient
// jumps where a piece's mean quality crosses the intermittent-annular quality:
// below it the falling film on the dry arc of the stratified-wavy flow makes
// the coefficient about 2.5 times the annular one on these coils. A piece at
// that quality then has two self-consistent outlet states, one on each side,
// and at the subcooling loop's starting flow the coil passes of the R410A and
// R454B cases alternate between them: that run is noted as not converged.
// The runs the loop settles on converge, and no piece ends unconverged. Each
// run leaves the model's debug file in its own working folder, also when an
// earlier run of the same process worked in another folder.
TEST_P(SampleCaseTest, FlowPatternCorrelationRunsEndToEnd) {
  std::ofstream("hx/cdset.txt") << platform::fixed("Condensation correlation", 32) << "3\n";
  expect_complete_run(true);
  EXPECT_EQ(COILOPT.ICORR, kCorrFlowPattern);
  EXPECT_TRUE(std::filesystem::exists(kFlowPatternDebugFile));
}

INSTANTIATE_TEST_SUITE_P(Examples, SampleCaseTest, ::testing::Values("r134a", "r134a-mode12", "r410a", "r454b"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The two property paths at one refrigerant flow: the table (switch 1) and the
// library alone (switch 0) give capacities within 0.5 %. (Inside the
// subcooling loop the flow the loop settles on moves with its own tolerance of
// a quarter kelvin, which on this coil is worth about 2 % of capacity.)
using TableSwitchTest = SampleCaseTest;

TEST_P(TableSwitchTest, LibraryAloneGivesTheTableCapacity) {
  constexpr double kFlow = 30.0;  // kg/h: the outlet is subcooled in every case
  set_run(kFlow, 0, 1);
  ASSERT_EQ(testing::run_whole_program().status, platform::kExitCompleted);
  const double with_table = COILRES.QCOIL, tout_table = COILRES.TROUT;
  set_run(kFlow, 0, 0);
  const testing::ProgramRun library = testing::run_whole_program();
  ASSERT_EQ(library.status, platform::kExitCompleted) << library.console;
  EXPECT_EQ(TABLEHDR.IUSETB, 0);
  EXPECT_NEAR(COILRES.QCOIL, with_table, 0.005 * with_table);
  EXPECT_NEAR(COILRES.TROUT, tout_table, 0.5);
}

// The R410A case answered by the library alone takes about 8 s a coil run, so
// its comparison is left to the benchmark.
INSTANTIATE_TEST_SUITE_P(Examples, TableSwitchTest, ::testing::Values("r134a", "r134a-mode12"), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
}  // namespace condenser
