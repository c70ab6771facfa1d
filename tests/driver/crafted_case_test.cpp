// Whole runs of the R134a sample case with one input made wrong: each stops
// with its message and an error status, leaving the not-completed summaries
// once they were written; the supercritical warning lets the run go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "driver/sample_case_support.h"
#include "platform/fixed_text.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;
using testing::with_line;

// A labelled line of the operating conditions: 32-character label, 16-character field.
std::string labelled(const std::string& label, const std::string& value) {
  return platform::fixed(label, 32) + std::string(16 - value.size(), ' ') + value;
}

// Mode-12 conditions: inlet dew temperature and superheat, air inlet temperature (C).
std::string mode12(const std::string& t_sat, const std::string& superheat, const std::string& t_air) {
  return "12\n" + labelled("Air inlet temperature, C", t_air) + "\n" + labelled("Air pressure, kPa", "101.325") + "\n" +
         labelled("Air relative humidity, 0-1", "0.40") + "\n" + labelled("Refrig. inlet sat. temp. (dew),C", t_sat) +
         "\n" + labelled("Refrig. inlet superheat, K", superheat) + "\n" +
         labelled("Refrig. mass flow rate, kg/h", "60.0") + "\n" +
         platform::fixed("Subcooling flag (1 = iterate)", 32) + "1\n" + labelled("Target subcooling, K", "5.0") + "\n";
}

class CraftedCaseTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    testing::copy_sample_case("r134a");
    conditions_ = file_content("hx/VESK.OPC");
    coil_ = file_content("hx/vesk.DAT");
  }
  std::string conditions_, coil_;
};

TEST_F(CraftedCaseTest, EachFaultStopsWithItsMessageAndAnErrorStatus) {
  struct Case {
    const char* name;
    std::function<void(const std::string& opc, const std::string& coil)> spoil;
    const char* message;
    bool placeholders;  // the run got as far as the not-completed summaries
  };
  const Case cases[] = {
      // R134a at 1200 kPa condenses at 46.3 C; its critical point is 101.06 C, 4059.28 kPa.
      {"A",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 6, labelled("Refrig. inlet temperature, C", "40.0")));
       },
       "is below saturation temperature corresponding", true},
      {"B",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 2, labelled("Air inlet temperature, C", "50.0")));
       },
       "than the refrig. saturation temperature.", true},
      {"C",
       [](auto& opc, auto&) {
         make_file("hx/VESK.OPC", with_line(opc, 5, labelled("Refrigerant inlet pressure, kPa", "4100.0")));
       },
       "but the specified inlet temperature is below Tcrit.", true},
      {"E", [](auto&, auto&) { make_file("hx/VESK.OPC", mode12("95.0", "20.0", "35.0")); },
       "Specified refrig. inlet sat. temperature and superheat", true},
      // Condensing at 45 C with 5 K of subcooling cannot leave the coil below air at 43 C.
      {"F", [](auto&, auto&) { make_file("hx/VESK.OPC", mode12("45.0", "25.0", "43.0")); },
       "result in the refrigerant outlet temperature below the inlet air temperature", true},
      {"missing coil file", [](auto&, auto&) { fs::remove("hx/vesk.DAT"); },
       "Attempted to read a heat exchager data file.", false},
      {"missing operating conditions", [](auto&, auto&) { fs::remove("hx/VESK.OPC"); }, " does not exist. ", false},
      {"missing fluid file", [](auto&, auto&) { fs::remove("fluids/R134A.FLD"); }, " is missing", false},
      {"missing look-up table", [](auto&, auto&) { fs::remove("table/TABLE.VSK"); },
       " Error in opening the look-up table.", false},
      {"mode 13", [](auto& opc, auto&) { make_file("hx/VESK.OPC", with_line(opc, 1, "13")); }, "mode 13", false},
      {"136 tubes", [](auto&, auto& coil) { make_file("hx/vesk.DAT", with_line(coil, 6, "12 12 12 100 0")); },
       "136 tubes, more than 130", false},
      {"connection to tube 131",
       [](auto&, auto& coil) { make_file("hx/vesk.DAT", with_line(coil, 8, "10 11 14 15 16 4 18 19 20 131")); }, "131",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_file("hx/VESK.OPC", conditions_);
    make_file("hx/vesk.DAT", coil_);
    testing::copy_sample_case_file("r134a", "table/TABLE.VSK");
    testing::copy_fluid_file("R134A.FLD");
    for (const char* f : {"results/SI.RES", "results/BT.RES", "results/VESK.RES", "diag/diag.res"}) fs::remove(f);
    c.spoil(conditions_, coil_);
    testing::reset_driver_blocks();

    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitError) << run.console;
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("Simulation completed."), std::string::npos);
    // The stop leaves the diagnostic file, opened before anything else.
    EXPECT_TRUE(fs::exists("diag/diag.res"));
    if (c.placeholders) {
      EXPECT_NE(file_content("results/SI.RES").find("Simulation has not been completed"), std::string::npos);
      EXPECT_NE(file_content("diag/diag.res").find(c.message), std::string::npos) << file_content("diag/diag.res");
    }
  }
}

// Above the critical pressure with a target subcooling: the warning, then one
// coil run with the given flow; the warning keeps the diagnostic file.
TEST_F(CraftedCaseTest, SupercriticalInletWarnsAndRunsOnce) {
  make_file("hx/VESK.OPC", with_line(with_line(conditions_, 5, labelled("Refrigerant inlet pressure, kPa", "4100.0")),
                                     6, labelled("Refrig. inlet temperature, C", "120.0")));
  const testing::ProgramRun run = testing::run_whole_program();
  ASSERT_EQ(run.status, platform::kExitCompleted) << run.console;
  EXPECT_NE(run.console.find("ORLA-VESK does not iterate condenser subcooling"), std::string::npos);
  EXPECT_EQ(run.console.find("VESK run"), std::string::npos);
  ASSERT_TRUE(fs::exists("diag/diag.res"));
  EXPECT_NE(file_content("diag/diag.res").find("The specified subcooling will not be iterated."), std::string::npos);
  EXPECT_NE(file_content("results/SI.RES").find("NOTE: supercritical condenser operation"), std::string::npos);
}

}  // namespace
}  // namespace condenser
