// The places a run looks in for the fluid files of its table's refrigerant.
#include "props/access/fluid_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

class FluidFoldersTest : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    HOSTNC = HostNc{};
    HOSTNC.NC = 2;
    TABLEGRID.TABFLD[1] = "R32       ";
    TABLEGRID.TABFLD[2] = "R125      ";
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    TABLEGRID.TABFLD[1] = TABLEGRID.TABFLD[2] = "";
    TempFolderTest::TearDown();
  }
};

TEST_F(FluidFoldersTest, PlacesBesideTheProgram) {
  const platform::ProgramFolderOverride program((root_ / "prefix" / "bin").string());
  const std::vector<FluidPlace> places = fluid_file_places();
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].folder, "fluids");
  EXPECT_EQ(places[1].folder, (root_ / "prefix" / "data" / "fluids").string());
  EXPECT_EQ(places[2].folder, (root_ / "prefix" / "share" / "condenser" / "fluids").string());
  EXPECT_EQ(places_searched(places)[0], "   fluids  (the case's own folder)");
}

// One place supplies every component: the first that holds them all; else the
// component named missing is one that no place holds, or one missing from the
// first place that holds any.
TEST_F(FluidFoldersTest, TheFirstPlaceHoldingEveryComponent) {
  const platform::ProgramFolderOverride program((root_ / "bin").string());
  const std::string own = "fluids/", build = "data/fluids/", installed = "share/condenser/fluids/";
  const struct {
    std::vector<std::string> files;
    int place, missing;
  } cases[] = {
      {{}, -1, 1},
      {{own + "R32.FLD", own + "R125.FLD", build + "R32.FLD", build + "R125.FLD"}, 0, 0},
      {{own + "R32.FLD", build + "R32.FLD", build + "R125.FLD"}, 1, 0},  // the case's folder lacks R125
      {{installed + "r32.fld", installed + "R125.FLD"}, 2, 0},           // names in either letter case
      {{own + "R32.FLD", build + "R32.FLD"}, -1, 2},                       // R125 nowhere
      {{own + "R32.FLD", installed + "R125.FLD"}, -1, 2},                  // never both together
      {{build + "R125.FLD", installed + "R32.FLD"}, -1, 1},
  };
  for (const auto& c : cases) {
    for (const char* folder : {"fluids", "data", "share"}) fs::remove_all(folder);
    for (const std::string& file : c.files) make_file(file, "fluid file\n");
    const FluidSearch found = find_fluid_files(fluid_file_places());
    EXPECT_EQ(found.place, c.place) << ::testing::PrintToString(c.files);
    EXPECT_EQ(found.missing, c.missing) << ::testing::PrintToString(c.files);
  }
}

}  // namespace
}  // namespace condenser
