// Whole runs of a four-row coil of two counter-flow circuits (8 tubes a row,
// R134a at 1400 kPa and 80 C into air at 30 C) at fixed refrigerant flows low
// enough that the liquid is cooled down to the air.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/sample_case_support.h"
#include "platform/fixed_text.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

class LowFlowCase : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    testing::copy_sample_case("r134a");  // its table spans 300 to 3000 kPa
    for (const char* file : {"vesk.DAT", "VESK.OPC"}) {
      fs::copy_file(fs::path(TEST_DATA_DIR) / "driver" / "low_flow" / file, fs::path("hx") / file,
                    fs::copy_options::overwrite_existing);
    }
  }
  // The operating conditions with the flow rate (kg/h) of line 7.
  void set_flow(const std::string& flow) {
    const std::string line = platform::fixed("Refrig. mass flow rate, kg/h", 32) + std::string(16 - flow.size(), ' ') + flow;
    make_file("hx/VESK.OPC", testing::with_line(file_content("hx/VESK.OPC"), 7, line));
  }
};

// The tubes took their air 0.1 K below their refrigerant once it had cooled
// down to the air: the liquid left at 28 C and the front row's air at 28 C,
// below the 30 C air, and the console blamed a flow "unrealistically high"
// (coil solver); the tubes now meet the true air. At 20, 30 and 40 kg/h no
// outlet, tube or air temperature lies below the entering air, the run ends
// clean, and the heat rises with the flow.
TEST_F(LowFlowCase, NothingColderThanTheEnteringAir) {
  constexpr double kAir = 30.0, kSlack = 0.05;  // C; the result files print 0.1 K
  double heat_before = 0;
  for (const std::string flow : {"20.0", "30.0", "40.0"}) {
    SCOPED_TRACE(flow);
    set_flow(flow);
    const testing::ProgramRun run = testing::run_whole_program();
    EXPECT_EQ(run.status, platform::kExitCompleted) << run.console;
    EXPECT_EQ(run.console.find("unrealistic"), std::string::npos) << run.console;
    EXPECT_FALSE(fs::exists("diag/diag.res")) << file_content("diag/diag.res");
    const std::string summary = file_content("results/SI.RES");
    const std::vector<double> temps = testing::numbers_after(summary, "Inlet and outlet temperatures");
    ASSERT_EQ(temps.size(), 2u) << summary;
    EXPECT_GE(temps[1], kAir - kSlack);
    const std::string tubes = file_content("results/VESK.RES");
    const auto refrigerant = testing::rows_after(tubes, "REFRIGERANT SIDE DATA");
    const auto air = testing::rows_after(tubes, "AIR SIDE DATA");
    ASSERT_EQ(refrigerant.size(), 32u) << tubes;
    ASSERT_EQ(air.size(), 32u) << tubes;
    for (std::size_t i = 0; i < 32; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_GE(refrigerant[i][1], kAir - kSlack);  // tube inlet and outlet, C
      EXPECT_GE(refrigerant[i][2], kAir - kSlack);
      EXPECT_GE(air[i][1], kAir - kSlack);  // air entering and leaving, C
      EXPECT_GE(air[i][2], air[i][1] - kSlack);
    }
    const std::vector<double> heat = testing::numbers_after(summary, "HX heating capacity");
    ASSERT_FALSE(heat.empty()) << summary;
    EXPECT_GT(heat[0], heat_before);
    heat_before = heat[0];
  }
}

}  // namespace
}  // namespace condenser
