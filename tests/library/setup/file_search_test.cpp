#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/file_search.h"
#include "library/setup/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

class FileSearch : public setup_test::FreshLibraryInTempFolder {
 protected:
  std::vector<std::string> logged() {
    std::istringstream in(file_content("filename.dat"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  int search(const std::string& name, std::string& path) {
    platform::LineReader unit;
    int ierr = kErrorNotSet;
    std::string herr = "x";
    FINDFL(1, unit, name, path, 1, ierr, herr);
    EXPECT_EQ(ierr == 0, unit.is_open());
    EXPECT_TRUE(herr.empty());
    return ierr;
  }
};

TEST_F(FileSearch, FindsTheLowerCaseFileInTheFluidsFolder) {
  make_file("fluids/r134a.fld", "R134a\n");
  LIBFLAGS.debuglevel = 2;
  std::string path;
  EXPECT_EQ(search("R134A.FLD", path), 0);
  EXPECT_EQ(path, "fluids/r134a.fld");
  // The root candidate first, then the fluids folder, which opens.
  EXPECT_EQ(logged(), (std::vector<std::string>{"/R134A.FLD", "fluids/R134A.FLD"}));
}

TEST_F(FileSearch, TriesCandidatesInOrderAndLogsEachOnce) {
  LIBFLAGS.debuglevel = 2;
  std::string path;
  EXPECT_EQ(search("R134A", path), kFileOpenFailed);
  EXPECT_EQ(path, "R134A");
  const std::vector<std::string> lines = logged();
  const std::vector<std::string> first{
      // pass 1, phase 1: search path (blank) and subfolder, separators "\" and ":"
      "/R134A.FLD", "fluids/R134A.FLD", ":R134A.FLD", "fluids:R134A.FLD",
      // phase 2, separator "\": the name, then the default installation folders
      "R134A.FLD", "/Valmeko/fluids/R134A.FLD", "c:/Program Files/Valmeko/fluids/R134A.FLD",
      "c:/Program Files (x86)/Valmeko/fluids/R134A.FLD",
      // separator "/": the case forms of the name
      "r134a.fld", "R134A.fld"};
  ASSERT_GE(lines.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(first.size())), first);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "a candidate tried twice";
  // Pass 2 uses the upper-case subfolder.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "FLUIDS/R134A.FLD"), lines.end());
}

TEST_F(FileSearch, DirSearchTwoTriesOnlyTheNameAndItsSubfolder) {
  make_file("R134A.FLD", "R134a\n");  // found only by phase 2
  std::string path;
  LIBFLAGS.dirsearch = 2;
  EXPECT_EQ(search("R134A.FLD", path), kFileOpenFailed);
  LIBFLAGS.dirsearch = 0;
  EXPECT_EQ(search("R134A.FLD", path), 0);
  EXPECT_EQ(path, "R134A.FLD");
}

TEST_F(FileSearch, GivenFolderAndExtensions) {
  make_file("lib/fluids/AIR.PPF", "air\n");
  make_file("lib/propane.fld", "propane\n");
  std::string path;
  EXPECT_EQ(search("lib\\AIR.PPF", path), 0);  // keeps its own extension
  EXPECT_EQ(path, "lib/fluids/AIR.PPF");
  EXPECT_EQ(search("lib\\propane", path), 0);  // ".FLD" appended, found on the first candidate
  EXPECT_EQ(path, "lib/propane.fld");
}

TEST_F(FileSearch, SearchPathAndAlias) {
  make_file("store/fluids/BUTANE.FLD", "butane\n");
  FLDTEXT.hpath = "store/";
  SETUPSTR.hlookup = "BUTANE.FLD";  // the canonical name of "n-Butane"
  std::string path;
  EXPECT_EQ(search("n-Butane.FLD", path), 0);
  EXPECT_EQ(path, "store/fluids/BUTANE.FLD");
}

// VMprefix is read once per run, so this search runs in a fresh process.
TEST_F(FileSearch, VmprefixFolderIsSearched) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        make_file("vm/FLUIDS/r134a.fld", "R134a\n");
        const std::string folder = (std::filesystem::current_path() / "vm").string() + "\\";
        ::setenv("VMprefix", folder.c_str(), 1);  // a trailing "\" is dropped
        std::string path;
        const int ierr = search("R134A.FLD", path);
        const bool found = ierr == 0 && path == folder.substr(0, folder.size() - 1) + "/FLUIDS/r134a.fld";
        TearDown();  // the child process exits here, so its own folder goes now
        std::exit(found ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Last come the data folders the library was built with: a program run from an
// ordinary folder, with no search path or VMprefix, found no fluid file (SETUP
// error 101). A place the caller names still comes first or alone.
TEST_F(FileSearch, BuiltInDataFoldersComeAfterEveryOtherPlace) {
  const std::filesystem::path here = std::filesystem::current_path();
  make_file("source/fluids/R134A.FLD", "R134a\n");
  make_file("source/fluids/R32.FLD", "R32\n");
  make_file("installed/mixtures/R410A.MIX", "R410A\n");
  const platform::DataFoldersOverride data({(here / "source").string(), (here / "installed").string()});
  std::string path;
  EXPECT_EQ(search("R134A", path), 0);
  EXPECT_EQ(path, (here / "source/fluids/R134A.FLD").string());
  platform::LineReader unit;
  int ierr = kErrorNotSet;
  std::string herr;
  FINDFL(0, unit, "R410A.MIX", path, kSearchMixtures, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(path, (here / "installed/mixtures/R410A.MIX").string());
  make_file("fluids/R134A.FLD", "R134a\n");
  EXPECT_EQ(search("R134A", path), 0);
  EXPECT_EQ(path, "fluids/R134A.FLD");
  // Confined to a search path, a given folder or by "DIR SEARCH": not found.
  FLDTEXT.hpath = "store";
  EXPECT_EQ(search("R32", path), kFileOpenFailed);
  FLDTEXT.hpath.clear();
  EXPECT_EQ(search("lib/R32", path), kFileOpenFailed);
  for (int dirsearch : {1, 2}) {
    LIBFLAGS.dirsearch = dirsearch;
    EXPECT_EQ(search("R32", path), kFileOpenFailed) << dirsearch;
  }
  LIBFLAGS.dirsearch = 0;
  EXPECT_EQ(search("R32", path), 0);
}

// The embedding example's set-up from an empty folder: the build's own data
// folder holds the components, their reference fluids and the mixture file.
using BuiltInData = platform_test::TempFolderTest;

TEST_F(BuiltInData, SetupFromAnEmptyFolderFindsTheProjectsFluidFiles) {
  EXPECT_EQ(std::filesystem::path(platform::built_in_data_folders()[0]), std::filesystem::path(PROJECT_DATA_DIR));
  setup_test::fresh_library();
  FileNameList files{};
  files[1] = "R32";
  files[2] = "R125";
  int ierr = kErrorNotSet;
  std::string herr;
  SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDCONST.nc, 2);
  setup_test::fresh_library();
}

TEST(AddPath, GivesCompanionFilesTheFolderOfTheReference) {
  setup_test::fresh_library();
  struct Case {
    const char* reference;
    const char* name;
    const char* result;
  };
  const Case cases[] = {
      {"c:\\lib\\R32.FLD", "HMX.BNC", "c:\\lib\\HMX.BNC"}, {"data/R32.FLD", "NITROGEN.FLD", "data/NITROGEN.FLD"},
      {"R32.FLD", "HMX.BNC", "HMX.BNC"},                   {"c:\\lib\\R32.FLD", "x/HMX.BNC", "x/HMX.BNC"},
      {"BDATA", "HMX.BNC", "HMX.BNC"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    ADDPTH(c.reference, name);
    EXPECT_EQ(name, c.result) << c.reference;
  }
  SETUPSTR.hprefix = "prefix\\";
  std::string name = "HMX.BNC";
  ADDPTH("c:\\lib\\R32.FLD", name);
  EXPECT_EQ(name, "prefix\\HMX.BNC");
  setup_test::fresh_library();
}

TEST(BareFluidName, OnlyNamesThatStayInTheirFolder) {
  for (const char* good : {"R134A", "nitrogen.fld", "R1234ZE(E).FLD", "n-Butane", "R32  "})
    EXPECT_TRUE(IsBareFluidName(good)) << good;
  for (const char* bad : {"", "..", "../R32", "..\\R32.FLD", "fluids/R32", "c:R32", "\\etc\\passwd", "a..b",
                          "R 32", "R32;rm", ".", "-()"})
    EXPECT_FALSE(IsBareFluidName(bad)) << bad;
}

}  // namespace
}  // namespace valmeko
