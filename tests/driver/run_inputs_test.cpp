/*
 * Checks the start of a run: the coil and operating conditions in "hx" are read into the shared
 * blocks, and the result files are overwritten with a notice that holds until a run completes.
 * Each test makes only the files it needs in the fixture's folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/driver_test_support.h"
#include "driver/operating_conditions.h"
#include "driver/result_files.h"

namespace condenser {
namespace {

class RunInputsTest : public testing::DriverFolderTest {};

TEST_F(RunInputsTest, SampleCaseReadInOrder) {
  make_file("hx/vesk.DAT", testing::sample_coil());
  make_file("hx/VESK.OPC", testing::sample_conditions());
  read_run_inputs();
  EXPECT_EQ(COILGEO.NTUBE[2], 36);
  // The flow is given in kg/h and stored in kg/s: 60 / 3600 = 0.0167.
  EXPECT_EQ(OPCOND.RMASS, 60.0 / 3600.0);  // one slab
  EXPECT_EQ(COILOPT.ICORR, kCorrShah);
  EXPECT_EQ(COILOPT.NSEG[2], 1);
  EXPECT_EQ(COILGEO.IDIAG, 0);
}

TEST_F(RunInputsTest, PlaceholdersReplaceEarlierResults) {
  make_file("results/SI.RES", "an old summary\nof several\nlines\n");
  COILGEO.NTUBE[2] = 1;
  write_result_placeholders();
  const std::string notice = " \n  --- Simulation has not been completed succesfully ---\n";
  EXPECT_EQ(file_content("results/SI.RES"), notice);
  EXPECT_EQ(file_content("results/BT.RES"), notice);
  EXPECT_EQ(file_content("results/VESK.RES").substr(0, 48), " CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup ");
}

TEST_F(RunInputsTest, PlaceholdersWithoutAResultsFolderStop) {
  // Nothing has made the "results" folder, so the write fails and the message names SI.RES.
  const auto outcome = testing::run_captured([] { write_result_placeholders(); });
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.console.find("results\\SI.RES"), std::string::npos) << outcome.console;
}

}  // namespace
}  // namespace condenser
