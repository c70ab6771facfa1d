// A property call with no fluid set up is refused with one error. Before, a
// program whose SETUP had failed (fluid files not found) went on to TPFLSH,
// which answered "Supercritical density iteration did not converge" with
// h = -5.3e100, and SATT a message naming "Tmax = 0 K".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "library/flash/ph_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/switches.h"
#include "library/transport/transport_entry.h"

namespace valmeko {
namespace {

// Outputs of whichever routine a row calls, each set to a mark the call must not change into a value.
constexpr double kMark = -7.0;
struct Out {
  double T = kMark, P = kMark, D = kMark, Dl = kMark, Dv = kMark, q = kMark, e = kMark, h = kMark, s = kMark;
  double Cv = kMark, Cp = kMark, w = kMark, eta = kMark, tcx = kMark;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

struct Call {
  const char* tag;
  std::function<void(const CompVec& z, Out& o)> run;
};

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"TPFLSH",
       [](const CompVec& z, Out& o) {
         TPFLSH(320.0, 2000.0, z, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       }},
      {"SATT",
       [](const CompVec& z, Out& o) { SATT(300.0, z, kPhaseLiquid, o.P, o.Dl, o.Dv, o.x, o.y, o.ierr, o.herr); }},
      {"PHFLSH",
       [](const CompVec& z, Out& o) {
         PHFLSH(2000.0, 30000.0, z, o.T, o.D, o.Dl, o.Dv, o.x, o.y, o.q, o.e, o.s, o.Cv, o.Cp, o.w, o.ierr, o.herr);
       }},
      {"TRNPRP", [](const CompVec& z, Out& o) { TRNPRP(320.0, 0.9, z, o.eta, o.tcx, o.ierr, o.herr); }},
  };
  return calls;
}

// Every call refused with kNoFluidSetUp, its own tag in the message, and no
// output turned into a number (0, untouched, or the library's unset mark).
void ExpectEveryCallRefused(const char* when) {
  CompVec z{};
  z[1] = 0.7, z[2] = 0.3;
  for (const Call& call : Calls()) {
    Out o;
    call.run(z, o);
    EXPECT_EQ(o.ierr, kNoFluidSetUp) << when << ", " << call.tag << ": " << o.herr;
    EXPECT_EQ(setup_test::trimmed(o.herr), std::string("[") + call.tag + " error 106] no fluid is set up") << when;
    for (double v : {o.T, o.P, o.D, o.Dl, o.Dv, o.q, o.e, o.h, o.s, o.Cv, o.Cp, o.w, o.eta, o.tcx}) {
      EXPECT_TRUE(v == kMark || v == 0.0 || v == kUnsetValue) << when << ", " << call.tag << " returned " << v;
    }
  }
}

int LoadFluids(const std::vector<std::string>& names) {
  FileNameList files{};
  for (std::size_t k = 0; k < names.size(); ++k) files[k + 1] = names[k];
  int ierr = 0;
  std::string herr;
  SETUP(static_cast<int>(names.size()), files, "HMX.BNC", "DEF", ierr, herr);
  return ierr;
}

using NoFluidSetUp = setup_test::FreshLibraryInTempFolder;

TEST_F(NoFluidSetUp, CallsOfAFreshLibraryAreRefused) { ExpectEveryCallRefused("fresh library"); }

TEST_F(NoFluidSetUp, CallsAfterAFailedSetupAreRefused) {
  SETHPATH(PROJECT_DATA_DIR);
  ASSERT_EQ(LoadFluids({"R32", "R125"}), 0);
  ASSERT_EQ(LoadFluids({"R32", "NOSUCH"}), kFileOpenFailed);  // the earlier load is gone too
  ExpectEveryCallRefused("after a failed SETUP");
  ASSERT_EQ(LoadFluids({"R32", "R125"}), 0);  // a good SETUP again: the calls answer
  CompVec z{};
  z[1] = 0.697614699375863, z[2] = 1.0 - z[1];
  for (const Call& call : Calls()) {
    Out o;
    call.run(z, o);
    EXPECT_EQ(o.ierr, 0) << call.tag << ": " << o.herr;
  }
  SETHPATH("");
}

}  // namespace
}  // namespace valmeko
