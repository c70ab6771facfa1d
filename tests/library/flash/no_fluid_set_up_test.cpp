// A property call with no fluid set up is refused with one error. Before, a
// program whose SETUP had failed (fluid files not found) went on to TPFLSH,
// which answered "Supercritical density iteration did not converge" with
// h = -5.3e100, and SATT a message naming "Tmax = 0 K". A refused call returns
// zeros in its outputs: TQFLSH and PQFLSH filled theirs beside error 106 (T =
// 300 K, a property set of nothing), and the other entries left the caller's
// numbers (those of an earlier call) in place.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../setup/setup_test_state.h"
#include "library/flash/ab_flash.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/excess.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/arithmetic.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/switches.h"
#include "library/transport/transport_entry.h"

namespace valmeko {
namespace {

// Every output of whichever routine a row calls starts at a mark that a
// refused call must turn into 0.
constexpr double kMark = -7.0;
constexpr int kCodeMark = -7;
struct Out {
  std::array<double, 14> v{};
  std::array<int, 4> k{};
  std::size_t n = 0, nk = 0;  // outputs of the routine in v and k
  bool xy = false;            // x and y are outputs of the routine
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  Out() {
    v.fill(kMark);
    k.fill(kCodeMark);
    x.fill(kMark);
    y.fill(kMark);
  }
};

struct Call {
  const char* tag;  // as the refusal of a call with no fluid names it
  double a;         // the first input of an ordinary call
  std::function<void(const CompVec& z, double a, Out& o)> run;
  bool unset_mark = false;  // outputs of a refusal hold the library's unset mark, not 0
};

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"TPFLSH", 320.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         TPFLSH(a, 2000.0, z, v[0], v[1], v[2], o.x, o.y, v[3], v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"TPRHO", 320.0, [](const CompVec& z, double a, Out& o) { TPRHO(a, 2000.0, z, kPhaseVapour, kNoStartValues, o.v[0], o.ierr, o.herr), o.n = 1; }},
      {"SATT", 300.0,
       [](const CompVec& z, double a, Out& o) { SATT(a, z, kPhaseLiquid, o.v[0], o.v[1], o.v[2], o.x, o.y, o.ierr, o.herr), o.xy = true, o.n = 3; }},
      {"SATP", 1000.0,
       [](const CompVec& z, double a, Out& o) { SATP(a, z, kPhaseVapour, o.v[0], o.v[1], o.v[2], o.x, o.y, o.ierr, o.herr), o.xy = true, o.n = 3; }},
      {"SATD", 10.0,
       [](const CompVec& z, double a, Out& o) {
         SATD(a, z, kPhaseNotGiven, o.k[0], o.v[0], o.v[1], o.v[2], o.v[3], o.x, o.y, o.ierr, o.herr);
         o.xy = true, o.n = 4, o.nk = 1;
       }},
      {"SATH", 30000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         SATH(a, z, kPhaseNotGiven, o.k[0], o.k[1], v[0], v[1], v[2], o.k[2], v[3], v[4], v[5], o.ierr, o.herr);
         o.n = 6, o.nk = 3;
       }},
      {"SATS", 150.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         SATS(a, z, kPhaseNotGiven, o.k[0], o.k[1], v[0], v[1], v[2], o.k[2], v[3], v[4], v[5], o.k[3], v[6], v[7], v[8], o.ierr,
              o.herr);
         o.n = 9, o.nk = 4;
       }},
      {"PHFLSH", 2000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         PHFLSH(a, 30000.0, z, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"PSFLSH", 2000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         PSFLSH(a, 150.0, z, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"PHFL1", 2000.0,
       [](const CompVec& z, double a, Out& o) { PHFL1(a, 30000.0, z, kPhaseVapour, o.v[0], o.v[1], o.ierr, o.herr), o.n = 2; }},
      {"THFLSH", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         THFLSH(a, 30000.0, z, kLowerRoot, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr,
                o.herr);
         o.xy = true, o.n = 10;
       }},
      {"TSFLSH", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         TSFLSH(a, 150.0, z, kHigherRoot, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"TPDFLSH", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         TDFLSH(a, 5.0, z, v[0], v[1], v[2], o.x, o.y, v[3], v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"TPDFLSH", 2000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         PDFLSH(a, 5.0, z, v[0], v[1], v[2], o.x, o.y, v[3], v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"DHFLSH", 5.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         DHFLSH(a, 30000.0, z, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"DSFLSH", 5.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         DSFLSH(a, 150.0, z, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"HSFLSH", 30000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         HSFLSH(a, 150.0, z, v[0], v[1], v[2], v[3], v[4], o.x, o.y, v[5], v[6], v[7], v[8], v[9], o.ierr, o.herr);
         o.xy = true, o.n = 10;
       }},
      {"TQFLSH", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         TQFLSH(a, 0.5, z, kQualityMolar, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr,
                o.herr);
         o.xy = true, o.n = 10;
       }},
      {"PQFLSH", 2000.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         PQFLSH(a, 0.5, z, kQualityMolar, v[0], v[1], v[2], v[3], o.x, o.y, v[4], v[5], v[6], v[7], v[8], v[9], o.ierr,
                o.herr);
         o.xy = true, o.n = 10;
       }},
      {"ABFLSH", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         ABFLSH("TP", a, 2000.0, z, 0, v[0], v[1], v[2], v[3], v[4], o.x, o.y, v[5], v[6], v[7], v[8], v[9], v[10],
                v[11], o.ierr, o.herr);
         o.xy = true, o.n = 12;
       }},
      {"RELPROP", 300.0,
       [](const CompVec& z, double a, Out& o) {
         auto& v = o.v;
         RELPROP(a, 2000.0, z, kPhaseLiquid, v[0], v[1], v[2], v[3], v[4], v[5], v[6], o.ierr, o.herr);
         o.n = 7;
       }},
      {"TRNPRP", 320.0,
       [](const CompVec& z, double a, Out& o) { TRNPRP(a, 0.9, z, o.v[0], o.v[1], o.ierr, o.herr), o.n = 2; }, true},
  };
  return calls;
}

// Every output of o is 0 (or the unset mark where the routine uses it), its
// compositions too, only the error is left.
void ExpectNoValues(const Call& call, const Out& o, const char* when) {
  const double cleared = call.unset_mark ? kUnsetValue : 0.0;
  for (std::size_t i = 0; i < o.n; ++i) {
    EXPECT_EQ(o.v[i], cleared) << when << ", " << call.tag << ": output " << i;
  }
  for (std::size_t i = 0; i < o.nk; ++i) EXPECT_EQ(o.k[i], 0) << when << ", " << call.tag << ": code " << i;
  if (o.xy) {
    EXPECT_EQ(o.x, CompVec{}) << when << ", " << call.tag << ": x";
    EXPECT_EQ(o.y, CompVec{}) << when << ", " << call.tag << ": y";
  }
  EXPECT_EQ(FLASHFLAGS.nesting, 0) << when << ", " << call.tag;
}

// Every call refused with kNoFluidSetUp, its own tag in the message, and no
// output turned into a number.
void ExpectEveryCallRefused(const char* when) {
  CompVec z{};
  z[1] = 0.7, z[2] = 0.3;
  for (const Call& call : Calls()) {
    Out o;
    call.run(z, call.a, o);
    EXPECT_EQ(o.ierr, kNoFluidSetUp) << when << ", " << call.tag << ": " << o.herr;
    EXPECT_EQ(setup_test::trimmed(o.herr), std::string("[") + call.tag + " error 106] no fluid is set up") << when;
    ExpectNoValues(call, o, when);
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
    call.run(z, call.a, o);
    EXPECT_LT(o.ierr, kFirstStoppingError) << call.tag << ": " << o.herr;
  }
  SETHPATH("");
}

// With a fluid set up, a first input that no state has is refused the same
// way: no number of the caller's, or of a computation begun on it, comes back.
TEST_F(NoFluidSetUp, CallsWithAnInputNoStateHasReturnNoValues) {
  SETHPATH(PROJECT_DATA_DIR);
  ASSERT_EQ(LoadFluids({"R32", "R125"}), 0);
  CompVec z{};
  z[1] = 0.697614699375863, z[2] = 1.0 - z[1];
  for (const Call& call : Calls()) {
    Out o;
    call.run(z, std::numeric_limits<double>::quiet_NaN(), o);
    EXPECT_EQ(o.ierr, kInputNotFinite) << call.tag << ": " << o.herr;
    ExpectNoValues(call, o, "input NaN");
  }
  SETHPATH("");
}

}  // namespace
}  // namespace valmeko
