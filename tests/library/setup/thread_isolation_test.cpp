// Each thread that calls SETUP has its own fluid set, caches and error record:
// R134a in one thread and R410A in another, computed at the same time, give
// bit for bit what each gives alone. Before the library's blocks were per
// thread, 400 of 400 such states differed, all with error 0.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "library/flash/ph_flash.h"
#include "library/flash/tp_flash.h"
#include "library/setup/project_blends.h"
#include "library/setup/setup.h"
#include "platform/worker_thread.h"

namespace valmeko {
namespace {

// Every output of a sweep, as bit patterns (so that NaN compares too).
using Record = std::vector<std::uint64_t>;

void keep(Record& r, double v) { r.push_back(std::bit_cast<std::uint64_t>(v)); }

CompVec load_r134a() {
  FileNameList files;
  files.fill("");
  files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD";
  int ierr = 0;
  std::string herr;
  SETUP(1, files, "", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  CompVec z{};
  z[1] = 1.0;
  return z;
}

// TPFLSH over a grid of liquid, vapour and (for the blend) two-phase states,
// then PHFLSH back from each enthalpy: 2 x 12 x 12 states.
Record sweep(const CompVec& z) {
  Record r;
  for (int i = 0; i < 12; ++i) {
    const double T = 240.0 + 10.0 * i;
    for (int j = 0; j < 12; ++j) {
      const double P = 150.0 + 250.0 * j;
      double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, Tout = 0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
      for (double v : {D, Dl, Dv, q, e, h, s, cv, cp, w}) keep(r, v);
      r.push_back(static_cast<std::uint64_t>(ierr));
      PHFLSH(P, h, z, Tout, D, Dl, Dv, x, y, q, e, s, cv, cp, w, ierr, herr);
      for (double v : {Tout, D, Dl, Dv, q, e, s, cv, cp, w, x[1], y[1]}) keep(r, v);
      r.push_back(static_cast<std::uint64_t>(ierr));
    }
  }
  return r;
}

Record load_and_sweep(bool blend) {
  return sweep(blend ? setup_test::LoadProjectBlend(setup_test::kR410A) : load_r134a());
}

// The sweep alone in a fresh thread.
Record sweep_alone(bool blend) {
  Record r;
  platform::testing::WorkerThread t([&] { r = load_and_sweep(blend); });
  t.join();
  return r;
}

TEST(ThreadIsolation, TwoFluidsAtOnceGiveWhatEachGivesAlone) {
  const Record r134a_alone = sweep_alone(false);
  const Record r410a_alone = sweep_alone(true);
  Record r134a_together, r410a_together;
  platform::testing::WorkerThread a([&] { r134a_together = load_and_sweep(false); });
  platform::testing::WorkerThread b([&] { r410a_together = load_and_sweep(true); });
  a.join();
  b.join();
  ASSERT_FALSE(r134a_alone.empty());
  EXPECT_NE(r134a_alone, r410a_alone);  // the two sweeps do see different fluids
  EXPECT_EQ(r134a_together, r134a_alone);
  EXPECT_EQ(r410a_together, r410a_alone);
}

// The thread that set up a fluid keeps it while another thread sets up others.
TEST(ThreadIsolation, SetupInAnotherThreadLeavesThisOneAlone) {
  const CompVec z = load_r134a();
  const Record before = sweep(z);
  platform::testing::WorkerThread other([] { setup_test::LoadProjectBlend(setup_test::kR407C); });
  other.join();
  EXPECT_EQ(sweep(z), before);
}

}  // namespace
}  // namespace valmeko
