// The record of the consistency sweep: a line reads back to exactly the state
// the flash returns when called directly, and the sweep hands every call it
// makes to the record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/error_sentinel.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "library/setup/setup_blocks.h"
#include "sweep/sweep_checks.h"
#include "sweep/sweep_fluids.h"
#include "sweep/sweep_record.h"
#include "sweep/sweep_run.h"

namespace sweep {
namespace {

const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";

valmeko::CompVec load(const std::string& name) {
  SweepFluid fluid;
  valmeko::CompVec z{};
  std::string message;
  EXPECT_TRUE(find_fluid(kFluidFolder, name, fluid)) << name;
  EXPECT_TRUE(load_fluid(kFluidFolder, fluid, z, message)) << name << ": " << message;
  return z;
}

// The same call made straight to the library.
FlashState direct(Routine routine, double a, double b, const valmeko::CompVec& z) {
  FlashState r;
  if (routine == Routine::TP) {
    r.T = a, r.P = b;
    valmeko::TPFLSH(a, b, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    r.T = a, r.q = b;
    valmeko::TQFLSH(a, b, z, valmeko::kQualityMolar, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w,
                    r.ierr, r.herr);
  }
  return r;
}

TEST(SweepRecord, LineReadsBackToTheStateTheFlashReturns) {
  struct Case {
    const char* fluid;
    Routine routine;
    double a, b;
    int components;  // written to the line: 0 for a pure fluid
  };
  // A compressed liquid of a pure fluid and a two-phase blend (its phase compositions differ).
  const Case cases[] = {{"R134A", Routine::TP, 300.0, 5000.0, 0}, {"R410A", Routine::TQ, 280.0, 0.5, 2}};
  const std::string path = testing::TempDir() + "sweep_record_test.rec";
  for (const Case& c : cases) {
    const valmeko::CompVec z = load(c.fluid);
    {
      std::ofstream out(path);
      out << record_header() << "\n" << record_line(c.fluid, 42, run_flash(c.routine, c.a, c.b, z)) << "\n";
    }
    const FlashState want = direct(c.routine, c.a, c.b, z);
    ASSERT_EQ(want.ierr, 0) << c.fluid << ": " << want.herr;

    std::ifstream in(path);
    std::string header, line;
    std::getline(in, header);
    ASSERT_TRUE(std::getline(in, line)) << c.fluid;
    EXPECT_EQ(header[0], '#');
    std::istringstream fields(line);
    std::string fluid, routine;
    long seed = 0;
    int kr = 0, ierr = valmeko::kErrorNotSet, n = -1;
    double a = 0, b = 0;
    fields >> fluid >> seed >> routine >> kr >> a >> b >> ierr;
    EXPECT_EQ(fluid, c.fluid);
    EXPECT_EQ(seed, 42);
    EXPECT_EQ(routine, routine_name(c.routine));
    EXPECT_EQ(kr, 1);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(ierr, want.ierr);
    // Seventeen digits bring every double back unchanged.
    const double expected[] = {want.T, want.P, want.D, want.Dl, want.Dv, want.q, want.h, want.s};
    for (int k = 0; k < 8; ++k) {
      double got = 0;
      fields >> got;
      EXPECT_EQ(got, expected[k]) << c.fluid << " state field " << k;
    }
    fields >> n;
    ASSERT_EQ(n, c.components) << c.fluid;
    std::vector<double> x(n), y(n);
    for (double& v : x) fields >> v;
    for (double& v : y) fields >> v;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(x[i], want.x[i + 1]) << c.fluid << " x" << i + 1;
      EXPECT_EQ(y[i], want.y[i + 1]) << c.fluid << " y" << i + 1;
    }
    if (n > 0) {
      EXPECT_NE(x[0], y[0]) << "the phases of a two-phase blend differ";
    }
    std::string rest;
    EXPECT_FALSE(fields >> rest) << "left over: " << rest;
  }
}

TEST(SweepRecord, EverySweepCallIsRecordedWithItsSeed) {
  SweepFluid fluid;
  ASSERT_TRUE(find_fluid(kFluidFolder, "R134A", fluid));
  SweepTally tally;
  std::vector<std::string> lines;
  std::vector<long> seeds;
  tally.on_call = [&](const std::string& name, long seed, const FlashCall& call) {
    lines.push_back(record_line(name, seed, call));
    seeds.push_back(seed);
  };
  std::string message;
  ASSERT_TRUE(sweep_fluid(kFluidFolder, fluid, SweepGrid{1, 1}, tally, message)) << message;
  ASSERT_EQ(static_cast<long>(lines.size()), tally.calls);
  // Seeds are numbered from 0 in grid order; a seed's follow-up calls carry its number.
  EXPECT_EQ(seeds.front(), 0);
  for (std::size_t i = 1; i < seeds.size(); ++i) {
    EXPECT_TRUE(seeds[i] == seeds[i - 1] || seeds[i] == seeds[i - 1] + 1) << lines[i];
  }
  EXPECT_EQ(lines.front().rfind("R134A 0 TPFLSH 1 ", 0), 0u) << lines.front();
}

}  // namespace
}  // namespace sweep
