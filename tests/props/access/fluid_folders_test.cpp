// The places a run looks in for the fluid files of its table's refrigerant.
#include "props/access/fluid_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_folders.h"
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
    // The data this build was compiled with, as if it lay in "source" and "inst".
    data_.emplace(platform::DataFolders{(root_ / "source").string(), (root_ / "inst").string()});
    HOSTNC = HostNc{};
    HOSTNC.NC = 2;
    TABLEGRID.TABFLD[1] = "R32       ";
    TABLEGRID.TABFLD[2] = "R125      ";
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    TABLEGRID.TABFLD[1] = TABLEGRID.TABFLD[2] = "";
    data_.reset();
    TempFolderTest::TearDown();
  }
  std::optional<platform::DataFoldersOverride> data_;
};

TEST_F(FluidFoldersTest, PlacesBesideTheProgram) {
  const platform::ProgramFolderOverride program((root_ / "prefix" / "bin").string());
  const std::vector<FluidPlace> places = fluid_file_places();
  ASSERT_EQ(places.size(), 5u);
  EXPECT_EQ(places[0].folder, "fluids");
  EXPECT_EQ(places[1].folder, (root_ / "prefix" / "data" / "fluids").string());
  EXPECT_EQ(places[2].folder, (root_ / "prefix" / "share" / "condenser" / "fluids").string());
  EXPECT_EQ(places[3].folder, (root_ / "source" / "fluids").string());
  EXPECT_EQ(places[4].folder, (root_ / "inst" / "fluids").string());
  EXPECT_EQ(places_searched(places)[0], "   fluids  (the case's own folder)");
}

// A program in the build folder of the repository: its data folder beside it
// is the repository's, named once.
TEST_F(FluidFoldersTest, TheRepositorysDataIsNamedOnce) {
  const platform::DataFoldersOverride data({(root_ / "repo" / "data").string(), (root_ / "inst").string()});
  const platform::ProgramFolderOverride program((root_ / "repo" / "build").string());
  const std::vector<FluidPlace> places = fluid_file_places();
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[1].folder, (root_ / "repo" / "data" / "fluids").string());
  EXPECT_EQ(places[3].folder, (root_ / "inst" / "fluids").string());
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
      {{"source/fluids/R32.FLD", "source/fluids/R125.FLD", "inst/fluids/R32.FLD"}, 3, 0},  // the build's own data
      {{"inst/fluids/R32.FLD", "inst/fluids/R125.FLD"}, 4, 0},
  };
  for (const auto& c : cases) {
    for (const char* folder : {"fluids", "data", "share", "source", "inst"}) fs::remove_all(folder);
    for (const std::string& file : c.files) make_file(file, "fluid file\n");
    const FluidSearch found = find_fluid_files(fluid_file_places());
    EXPECT_EQ(found.place, c.place) << ::testing::PrintToString(c.files);
    EXPECT_EQ(found.missing, c.missing) << ::testing::PrintToString(c.files);
  }
}

}  // namespace
}  // namespace condenser
