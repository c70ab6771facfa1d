#pragma once
// Helpers of the driver tests: the sample coil and operating-condition files,
// clean blocks, and running a routine that is expected to stop the run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "coil/coil_blocks.h"
#include "platform/console.h"
#include "platform/temp_folder.h"
#include "sim_services/driver_blocks.h"

namespace condenser::testing {

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string sample_coil() { return read_text(TEST_DATA_DIR "/driver/hx/vesk.DAT"); }
inline std::string sample_conditions() { return read_text(TEST_DATA_DIR "/driver/hx/VESK.OPC"); }

// `text` with its line `number` (1-based) replaced by `line`.
inline std::string with_line(const std::string& text, int number, const std::string& line) {
  std::istringstream in(text);
  std::string out, current;
  for (int n = 1; std::getline(in, current); ++n) out += (n == number ? line : current) + "\n";
  return out;
}

// The first `count` lines of `text`.
inline std::string first_lines(const std::string& text, int count) {
  std::istringstream in(text);
  std::string out, current;
  for (int n = 0; n < count && std::getline(in, current); ++n) out += current + "\n";
  return out;
}

inline void reset_driver_blocks() {
  COILGEO = CoilGeo{};
  AIRPROF = AirProf{};
  HXMULT = HxMult{};
  COILOPT = CoilOpt{};
  OPCOND = OpCond{};
  DIAGFILES.DIAGRES.close();
  DIAGFILES.DIAG82.close();
}

struct StopOutcome {
  bool stopped = false;
  int status = 0;
  std::string console;
};

// Runs `body` with the console captured, reading `input` (none by default: a
// pause continues at once).
inline StopOutcome run_captured(const std::function<void()>& body, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  StopOutcome outcome;
  {
    platform::ConsoleRedirect redirect(in, out);
    try {
      body();
    } catch (const platform::Stop& stop) {
      outcome.stopped = true;
      outcome.status = stop.status();
    }
  }
  outcome.console = out.str();
  return outcome;
}

// A test in a fresh working folder with clean driver blocks.
class DriverFolderTest : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    reset_driver_blocks();
  }
  void TearDown() override {
    reset_driver_blocks();
    TempFolderTest::TearDown();
  }
};

}  // namespace condenser::testing
