// A sample case copied out of the repository, as an engineer copies one, runs
// with the built program: its table is a file of its own and the fluid files
// are found beside the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/driver_test_support.h"
#include "platform/data_folders.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;
using testing::read_text;

// Copies examples/<name> to `to` as "cp -r" does: links stay links, so a case
// that reached its table or its fluid files through a link breaks.
void copy_case(const std::string& name, const fs::path& to) {
  fs::copy(fs::path(PROJECT_SOURCE_DIR) / "examples" / name, to,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Runs `program` in `folder` with no console input; the exit status, the console in `console`.
int run_in(const fs::path& folder, const fs::path& program, std::string& console) {
  const fs::path log = folder / "console.txt";
  const std::string command = "cd '" + folder.string() + "' && '" + program.string() + "' </dev/null >'" +
                              log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  console = read_text(log.string());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CopiedCaseTest : public testing::DriverFolderTest {
 protected:
  const fs::path program_ = fs::path(PROJECT_BINARY_DIR) / "condenser";
};

// Before, the examples reached the fluid files through a link "fluids" and the
// mode-12 case its table through a link into the R134a case: a copy stopped with
// "fluid file ... is missing" or "Error in opening the look-up table".
TEST_F(CopiedCaseTest, RunsOutsideTheRepositoryAsWithItsOwnFluidFiles) {
  for (const std::string name : {"r134a-mode12", "r410a"}) {
    const fs::path copied = root_ / (name + "-copied"), own = root_ / (name + "-own");
    copy_case(name, copied);
    copy_case(name, own);
    ASSERT_FALSE(fs::exists(copied / "fluids")) << name << " holds fluid files of its own";
    fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", own / "fluids");
    std::string console;
    ASSERT_EQ(run_in(copied, program_, console), 0) << console;
    ASSERT_EQ(run_in(own, program_, console), 0) << console;
    for (const char* file : {"results/SI.RES", "results/BT.RES", "results/VESK.RES"}) {
      const std::string result = read_text((copied / file).string());
      EXPECT_EQ(result.find("has not been completed"), std::string::npos) << name << " " << file;
      EXPECT_EQ(result, read_text((own / file).string())) << name << " " << file;
    }
  }
}

// A program built outside the source tree (cmake -B elsewhere) has no
// data/fluids beside it: the copied case stopped with "fluid file ... is
// missing". It now takes the fluid files of the source it was built from.
TEST_F(CopiedCaseTest, ProgramAwayFromTheRepositoryFindsTheFluidFilesOfItsSource) {
  const fs::path top = fs::canonical(root_), lone = top / "bin" / "condenser";
  fs::create_directories(top / "bin");
  fs::copy_file(program_, lone);
  copy_case("r410a", top / "case");
  std::string console;
  EXPECT_EQ(run_in(top / "case", lone, console), 0) << console;
  EXPECT_EQ(read_text((top / "case" / "results" / "SI.RES").string()).find("has not been completed"),
            std::string::npos);
}

// With a fluid file in none of the places, the run stops with the usual
// opening lines and every place it looked in.
TEST_F(CopiedCaseTest, WithoutFluidFilesTheMessageNamesEveryPlace) {
  const fs::path top = fs::canonical(root_), bin = top / "bin", lone = bin / "condenser";
  fs::create_directories(bin);
  fs::copy_file(program_, lone);
  copy_case("r410a", top / "case");
  const fs::path table = top / "case" / "table" / "TABLE.VSK";
  std::string text = read_text(table.string());
  const std::size_t names = text.rfind(" 'R32' 'R125'");
  ASSERT_NE(names, std::string::npos);
  text.replace(names, 6, " 'RNONE'");
  fs::remove(table);
  std::ofstream(table, std::ios::binary) << text;
  std::string console;
  EXPECT_EQ(run_in(top / "case", lone, console), 1);
  const std::string installed = platform::built_in_data_folders()[1];
  const std::string expected = " A fluid file with coefficients for refrigerant RNONE     \n is missing\n"
                               " The fluid files (<name>.fld, all components in one folder) were looked for in:\n"
                               "   fluids  (the case's own folder)\n"
                               "   " + (top / "data" / "fluids").string() +
                               "  (beside a program built in the repository)\n"
                               "   " + (top / "share" / "condenser" / "fluids").string() +
                               "  (beside an installed program)\n"
                               "   " + (fs::path(PROJECT_DATA_DIR) / "fluids").lexically_normal().string() +
                               "  (the source the program was built from)\n"
                               "   " + (fs::path(installed) / "fluids").lexically_normal().string() +
                               "  (the installation it was built for)\n";
  EXPECT_EQ(console.substr(0, expected.size()), expected) << console;
  EXPECT_NE(console.find(" This simulation run will be terminated"), std::string::npos) << console;
}

}  // namespace
}  // namespace condenser
