/*
 * Checks how names with Windows separators and any letter case are resolved to files on disk, and
 * how lines are read from and written to those files. A name goes through the lookup first,
 * exactly and then element by element without regard to case, and the readers, writers,
 * delete_file and make_folder are all tried with names spelled differently from the disk. The
 * writing tests close a writer before they look at the file it leaves behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace {

using platform_test::TempFolderTest;
namespace fs = std::filesystem;

// Backslashes become slashes and trailing blanks are dropped, so a name padded to a fixed width
// still works; a name of blanks alone becomes empty.
TEST(FileNames, WindowsSeparatorsAndTrailingBlanks) {
  EXPECT_EQ(platform::native_path("diag\\diag.res"), "diag/diag.res");
  EXPECT_EQ(platform::native_path("fluids\\HMX.bnc      "), "fluids/HMX.bnc");
  EXPECT_EQ(platform::native_path("results/VESK.RES"), "results/VESK.RES");
  EXPECT_EQ(platform::native_path("   "), "");
}

using FileLookup = TempFolderTest;

// Folder names are matched as loosely as file names, so "FLUIDS\r134a.fld" reaches
// "fluids/r134a.FLD". The result carries the spelling on disk, while a leading "./" is kept as
// given.
TEST_F(FileLookup, FallsBackToCaseInsensitiveMatchOfEachElement) {
  make_file("fluids/r134a.FLD", "R134A\n");
  make_file("Hx/vesk.dat", "title\n");
  make_file("table/TABLE.VSK", "t\n");
  const struct {
    const char* name;
    const char* found;
  } cases[] = {
      {"fluids\\R134A.fld", "fluids/r134a.FLD"},
      {"FLUIDS\\r134a.fld", "fluids/r134a.FLD"},
      {"fluids/r134a.FLD", "fluids/r134a.FLD"},  // exact name first
      {"hx\\vesk.DAT", "Hx/vesk.dat"},
      {"table\\TABLE.VSK", "table/TABLE.VSK"},
      {"./Fluids/R134a.fld", "./fluids/r134a.FLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = platform::find_existing(c.name);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.found);
    EXPECT_TRUE(platform::file_exists(c.name));
    platform::LineReader reader(c.name);
    EXPECT_TRUE(reader.is_open());
  }
  // Each name misses for its own reason: no such file, a folder name one letter short, a folder
  // instead of a file, a file named without its folder, an empty name, and a drive path.
  for (const char* missing : {"fluids\\R32.fld", "fluid\\R134A.fld", "fluids", "r134a.FLD", "", "c:\\x\\y.fld"}) {
    EXPECT_FALSE(platform::find_existing(missing).has_value()) << missing;
    EXPECT_FALSE(platform::file_exists(missing)) << missing;
    EXPECT_FALSE(platform::LineReader(missing).is_open()) << missing;
  }
}

// Neither file is spelled exactly "R32.fld", so both are candidates; capitals come before small
// letters in byte order, which makes "R32.FLD" win whatever order the folder is listed in. The
// test needs a case-sensitive file system, since otherwise both make_file calls would name one
// file.
TEST_F(FileLookup, SeveralCaseVariantsTakeTheFirstInByteOrder) {
  make_file("fluids/r32.fld", "lower\n");
  make_file("fluids/R32.FLD", "upper\n");
  const auto found = platform::find_existing("fluids/R32.fld");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, "fluids/R32.FLD");
}

TEST_F(FileLookup, AbsolutePaths) {
  make_file("Fluids/AIR.PPF", "air\n");
  // The two elements below root_ differ in case from the disk, so the fallback has to work inside
  // an absolute path too.
  const std::string absolute = (root_ / "fluids" / "air.ppf").string();
  const auto found = platform::find_existing(absolute);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (root_ / "Fluids" / "AIR.PPF").string());
}

using LineReading = TempFolderTest;

TEST_F(LineReading, StripsCrOfCrlfAndCountsLines) {
  make_file("hx/VESK.OPC", "11\r\nAir inlet temperature\r\n\r\nlast line without end");
  platform::LineReader in("HX\\vesk.opc");
  ASSERT_TRUE(in.is_open());
  // name() keeps the caller's spelling, which the messages use, while path() gives the file that
  // was found. where() adds a line number only once a line has been read.
  EXPECT_EQ(in.name(), "HX\\vesk.opc");
  EXPECT_EQ(in.path(), "hx/VESK.OPC");
  EXPECT_EQ(in.where(), "file HX\\vesk.opc");
  const char* expected[] = {"11", "Air inlet temperature", "", "last line without end"};
  std::string line;
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(in.read_line(line));
    EXPECT_EQ(line, expected[k]);
    EXPECT_EQ(in.line_number(), k + 1);
  }
  EXPECT_EQ(in.where(), "file HX\\vesk.opc, line 4");
  // A failed read empties the string but leaves the count at 4, so a message built afterwards
  // still points to the last line read.
  EXPECT_FALSE(in.read_line(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(in.line_number(), 4);
  const platform::ReadResult failed = in.failure(platform::ReadError::kEndOfFile, "end of file");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.message, "end of file in file HX\\vesk.opc, line 4");
}

TEST_F(LineReading, RewindAndBackspace) {
  make_file("f.txt", "a\nb\nc\n");
  platform::LineReader in("f.txt");
  std::string line;
  in.read_line(line);
  in.read_line(line);
  // Two lines have been read, so backspace takes the count from 2 to 1 and the next read delivers
  // "b" again.
  in.backspace();
  EXPECT_EQ(in.line_number(), 1);
  ASSERT_TRUE(in.read_line(line));
  EXPECT_EQ(line, "b");
  in.read_line(line);
  EXPECT_FALSE(in.read_line(line));  // at the end: backspace still returns to the last line
  in.backspace();
  ASSERT_TRUE(in.read_line(line));
  EXPECT_EQ(line, "c");
  EXPECT_EQ(in.line_number(), 3);
  in.rewind();
  EXPECT_EQ(in.line_number(), 0);
  ASSERT_TRUE(in.read_line(line));
  EXPECT_EQ(line, "a");
}

TEST(LineReaderInMemory, ReadsTextUnderAName) {
  auto in = platform::LineReader::from_text("usetable", "0\r\n");
  std::string line;
  ASSERT_TRUE(in.read_line(line));
  EXPECT_EQ(line, "0");
  EXPECT_FALSE(in.read_line(line));
  // A default-constructed reader has no source: it reports itself as not open, and reading from it
  // fails like reading at the end.
  platform::LineReader closed;
  EXPECT_FALSE(closed.is_open());
  EXPECT_FALSE(closed.read_line(line));
}

using LineWriting = TempFolderTest;

TEST_F(LineWriting, ModesCreateNewOpenOrCreateAppend) {
  // The folder must exist before a writer can open a file in it. Its capital R sends the writer's
  // "results" through the case-insensitive match.
  fs::create_directories("Results");
  {
    platform::LineWriter out("results\\SI.RES", platform::WriteMode::kCreateNew);
    ASSERT_TRUE(out.is_open());
    out.write_line(" --- Simulation has not been completed succesfully ---");
    EXPECT_EQ(out.lines_written(), 1);
    EXPECT_TRUE(out.good());
  }
  // The writer's scope has ended, so its destructor has closed the file before the content is
  // compared.
  EXPECT_EQ(file_content("Results/SI.RES"), " --- Simulation has not been completed succesfully ---\n");

  // A file of that name exists (in any letter case): create-new refuses it.
  EXPECT_FALSE(platform::LineWriter("results\\si.res", platform::WriteMode::kCreateNew).is_open());

  {  // open-or-create rewrites from the start; the file ends after the last line written
    platform::LineWriter out("RESULTS\\si.res", platform::WriteMode::kOpenOrCreate);
    ASSERT_TRUE(out.is_open());
    EXPECT_EQ(out.path(), "Results/SI.RES");
    out.write_line("short");
  }
  EXPECT_EQ(file_content("Results/SI.RES"), "short\n");

  {
    platform::LineWriter out("results\\SI.RES", platform::WriteMode::kAppend);
    // write adds no line end, so "part" and " two" form one line, placed after the "short" already
    // in the file.
    out.write("part");
    out.write_line(" two");
  }
  EXPECT_EQ(file_content("Results/SI.RES"), "short\npart two\n");

  // A missing folder cannot be written into.
  EXPECT_FALSE(platform::LineWriter("nofolder\\x.txt", platform::WriteMode::kOpenOrCreate).is_open());
}

TEST_F(LineWriting, DeleteOnClose) {
  fs::create_directories("diag");
  make_file("VESK.RES", "old\n");
  {  // open-or-create, then close with deletion: no file of that name remains
    platform::LineWriter out("VESK.RES", platform::WriteMode::kOpenOrCreate);
    ASSERT_TRUE(out.is_open());
    out.close_and_delete();
  }
  EXPECT_FALSE(fs::exists("VESK.RES"));
  {
    platform::LineWriter out("diag\\diag.res", platform::WriteMode::kOpenOrCreate);
    out.write_line("This simulation encountered problems.");
    out.set_delete_on_close(true);
  }  // the destructor closes, and deletes as asked
  EXPECT_FALSE(fs::exists("diag/diag.res"));

  make_file("diag/Diag82.txt", "x\n");
  EXPECT_TRUE(platform::delete_file("diag\\diag82.txt"));
  EXPECT_FALSE(fs::exists("diag/Diag82.txt"));
  EXPECT_TRUE(platform::delete_file("diag\\diag82.txt"));  // nothing left to delete
}

// A case copied without its output folders gets them; an existing folder of
// another letter case is the folder, and a file in the way is reported.
TEST_F(LineWriting, MakeFolderCreatesOnlyWhatIsMissing) {
  EXPECT_TRUE(platform::make_folder("results"));
  EXPECT_TRUE(fs::is_directory("results"));
  make_file("Diag/old.txt", "x\n");
  EXPECT_TRUE(platform::make_folder("diag"));
  EXPECT_FALSE(fs::exists("diag"));  // "Diag" answers to the name
  make_file("hx", "a file\n");
  EXPECT_FALSE(platform::make_folder("hx"));
  EXPECT_FALSE(platform::make_folder("nofolder\\inner"));  // the parent must exist
}

TEST_F(LineWriting, MovedWriterKeepsTheFileOpen) {
  platform::LineWriter first("a.txt", platform::WriteMode::kOpenOrCreate);
  first.write_line("1");
  // The move hands over the open file, so "2" lands after "1" instead of starting the file again.
  // Only second is used from here on, and it is closed before the content is read back.
  platform::LineWriter second = std::move(first);
  second.write_line("2");
  second.close();
  EXPECT_EQ(file_content("a.txt"), "1\n2\n");
}

}  // namespace
