// The consistency sweep on its coarse grid over every fluid file of the
// project and the blends: every flash call returns an error code or a state
// that reproduces its inputs, whose quality matches its phases, whose phases
// have equal fugacities and which the other flashes return to. Faults the
// library cannot avoid today are listed below, each with the largest miss
// seen, so that a fault that grows or a new one fails the test.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "library/properties/caloric.h"
#include "library/setup/setup_blocks.h"
#include "sweep/sweep_checks.h"
#include "sweep/sweep_fluids.h"
#include "sweep/sweep_run.h"

namespace sweep {
namespace {

#ifndef SWEEP_SEED_STRIDE
#define SWEEP_SEED_STRIDE 1
#endif
const SweepGrid kCoarseGrid{1, SWEEP_SEED_STRIDE};
const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";

using R = Routine;
using F = Fault;

// A known fault: the fluids it is seen for ("pure" any fluid file, "blend"
// any blend, or names), the routines and kinds, the largest miss allowed
// (units of Finding::size) and, where it is confined to low pressures, the
// pressure [kPa] below which it is seen.
struct KnownFailure {
  const char* fluids;
  std::vector<Routine> routines;
  std::vector<Fault> faults;
  double largest;
  const char* why;
  double below_pressure = 1e300;
};

const std::vector<KnownFailure>& known_failures() {
  // The edge flashes (DH, DS, PD, HS, TS) still miss these; each entry is a
  // fault to mend, held at its largest miss so that it cannot grow.
  static const std::vector<KnownFailure> known{};
  return known;
}

bool names(const char* list, const std::string& fluid) {
  std::istringstream words(list);
  std::string word;
  while (words >> word) {
    if (word == fluid) return true;
  }
  return false;
}

template <typename T>
bool among(const std::vector<T>& list, T value) {
  for (T v : list) {
    if (v == value) return true;
  }
  return false;
}

bool is_known(const CallRecord& v, bool blend) {
  for (const KnownFailure& k : known_failures()) {
    const bool fluid = names(k.fluids, blend ? "blend" : "pure") || names(k.fluids, v.fluid);
    if (fluid && among(k.routines, v.routine) && among(k.faults, v.fault) && v.size <= k.largest &&
        v.pressure < k.below_pressure) {
      return true;
    }
  }
  return false;
}

}  // namespace

void PrintTo(const SweepFluid& fluid, std::ostream* out) { *out << fluid.name; }

namespace {

std::string test_name(const ::testing::TestParamInfo<SweepFluid>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class ConsistencySweep : public ::testing::TestWithParam<SweepFluid> {};

TEST_P(ConsistencySweep, EveryCallGivesAnErrorOrAConsistentState) {
  SweepTally tally;
  std::string message;
  ASSERT_TRUE(sweep_fluid(kFluidFolder, GetParam(), kCoarseGrid, tally, message)) << message;
  // The grid reaches the fluid: most calls return a state.
  EXPECT_GT(tally.calls, 20);
  EXPECT_LT(tally.errors * 4, tally.calls) << tally.errors << " errors in " << tally.calls << " calls";
  const bool blend = GetParam().files.size() > 1;
  for (const CallRecord& v : tally.violations) {
    if (!is_known(v, blend)) {
      ADD_FAILURE() << describe(v) << " ierr " << v.ierr << ": " << fault_name(v.fault) << " off by " << v.size
                    << ": " << v.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FluidFiles, ConsistencySweep, ::testing::ValuesIn(fluids_in_folder(kFluidFolder)),
                         test_name);
INSTANTIATE_TEST_SUITE_P(Blends, ConsistencySweep, ::testing::ValuesIn(project_blends()), test_name);

// The blends' components are fluid files of the project and their mass
// fractions add up to 1.
TEST(SweepFluids, BlendsAreMadeOfProjectFluidFiles) {
  const std::vector<SweepFluid> pure = fluids_in_folder(kFluidFolder);
  ASSERT_FALSE(pure.empty());
  for (const SweepFluid& blend : project_blends()) {
    double sum = 0.0;
    for (std::size_t i = 0; i < blend.files.size(); ++i) {
      sum += blend.mass_fractions[i];
      SweepFluid found;
      const std::string stem = blend.files[i].substr(0, blend.files[i].find('.'));
      EXPECT_TRUE(find_fluid(kFluidFolder, stem, found)) << blend.name << ": " << blend.files[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << blend.name;
  }
  SweepFluid any;
  EXPECT_TRUE(find_fluid(kFluidFolder, "r410a", any));
  EXPECT_FALSE(find_fluid(kFluidFolder, "NOSUCHFLUID", any));
}

// An alias that links to a fluid file (R717.FLD -> AMMONIA.FLD) is swept
// once, under the file's own name, and still found by its alias.
TEST(SweepFluids, AliasLinksAreSweptOnce) {
  const std::vector<SweepFluid> fluids = fluids_in_folder(kFluidFolder);
  const auto named = [&](const char* name) {
    for (const SweepFluid& f : fluids) {
      if (f.name == name) return true;
    }
    return false;
  };
  EXPECT_TRUE(named("AMMONIA"));
  EXPECT_FALSE(named("R717"));
  EXPECT_TRUE(named("CO2"));
  EXPECT_FALSE(named("R744"));
  SweepFluid alias;
  ASSERT_TRUE(find_fluid(kFluidFolder, "R717", alias));
  EXPECT_EQ(alias.files.front(), "R717.FLD");
}

// A blend of a mixture file is found by its name (any case) and loads the
// components and mole fractions its file gives; the sweep then runs over it.
TEST(SweepFluids, MixtureFileBlendsAreSweptByName) {
  SweepFluid blend;
  ASSERT_TRUE(find_fluid(kFluidFolder, "r448a", blend));
  EXPECT_TRUE(blend.mixture_file);
  EXPECT_EQ(blend.name, "R448A");
  valmeko::CompVec z{};
  std::string message;
  ASSERT_TRUE(load_fluid(kFluidFolder, blend, z, message)) << message;
  ASSERT_EQ(valmeko::FLDCONST.nc, 5);
  // R448A.MIX: R32, R125, R1234yf, R134a, R1234ze(E)
  const double x[] = {0.4312182046663323, 0.18691413264268933, 0.15131924787204015, 0.17758667471999234,
                      0.05296174009894589};
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(z[i], x[i - 1], 1e-15) << i;
  SweepTally tally;
  ASSERT_TRUE(sweep_fluid(kFluidFolder, blend, SweepGrid{1, 7}, tally, message)) << message;
  EXPECT_GT(tally.calls, 0);
}

// R407C on the dense grid: a TH and a TS call near its critical point, made
// after others had filled the saturation store, found their liquid root on
// the stored bubble point's own liquid, which misses its pressure by 3e-13 of
// it there, and answered it as q 0 with the dew point's vapour beside it.
TEST(SweepFluids, DenseGridOfABlendNearItsCriticalPoint) {
  SweepFluid r407c;
  ASSERT_TRUE(find_fluid(kFluidFolder, "R407C", r407c));
  SweepTally tally;
  std::string message;
  ASSERT_TRUE(sweep_fluid(kFluidFolder, r407c, SweepGrid{4, 1}, tally, message)) << message;
  for (const CallRecord& v : tally.violations) {
    if (!is_known(v, true)) ADD_FAILURE() << describe(v) << " ierr " << v.ierr << ": " << v.text;
  }
}

bool has_fault(const std::vector<Finding>& findings, Fault fault) {
  for (const Finding& f : findings) {
    if (f.fault == fault) return true;
  }
  return false;
}

// The checks catch the faults they are meant to: a state a little off in
// density, a two-phase quality for one phase, phases out of equilibrium.
TEST(SweepChecks, CatchWrongStates) {
  SweepFluid r410a;
  ASSERT_TRUE(find_fluid(kFluidFolder, "R410A", r410a));
  valmeko::CompVec z{};
  std::string message;
  ASSERT_TRUE(load_fluid(kFluidFolder, r410a, z, message)) << message;

  std::vector<Finding> findings;
  // A state the checks pass; spoiled one way, it shows that fault.
  const auto expect_clean = [&](const FlashCall& call, const char* what) {
    ASSERT_EQ(call.out.ierr, 0) << what << ": " << call.out.herr;
    findings.clear();
    check_state(call, z, findings);
    EXPECT_TRUE(findings.empty()) << what << ": " << fault_name(findings.front().fault) << ": "
                                  << findings.front().detail;
  };
  struct Case {
    const char* what;
    void (*spoil)(FlashState&);
    Fault expected;
  };
  const auto expect_caught = [&](const FlashCall& clean, const Case& c) {
    FlashCall wrong = clean;
    c.spoil(wrong.out);
    findings.clear();
    check_state(wrong, z, findings);
    EXPECT_TRUE(has_fault(findings, c.expected)) << c.what;
  };

  const FlashCall good = run_flash(Routine::TP, 300.0, 500.0, z);  // superheated vapour
  expect_clean(good, "superheated vapour");
  const Case cases[] = {
      {"density 1e-6 off", [](FlashState& r) { r.D *= 1.0 + 1e-6; }, Fault::Pressure},
      {"enthalpy 1e-5 off", [](FlashState& r) { r.h *= 1.0 + 1e-5; }, Fault::Enthalpy},
      {"two-phase quality for one phase", [](FlashState& r) { r.q = 0.97; }, Fault::QualityCode},
  };
  for (const Case& c : cases) expect_caught(good, c);

  // A two-phase state whose vapour belongs to another temperature.
  const FlashCall split = run_flash(Routine::TQ, 280.0, 0.5, z);
  expect_clean(split, "two-phase state");
  expect_caught(split, {"vapour 1e-3 off", [](FlashState& r) { r.Dv *= 1.001; }, Fault::Fugacity});

  // A bubble point whose other phase is not its incipient vapour but one of
  // the blend's own composition.
  const FlashCall bubble = run_flash(Routine::TQ, 280.0, 0.0, z);
  expect_clean(bubble, "bubble point");
  expect_caught(bubble, {"bubble point without its incipient vapour", [](FlashState& r) { r.y = r.x; },
                         Fault::QualityCode});

  // A round trip that lands 1e-5 K away.
  FlashCall back = run_flash(Routine::PH, good.out.P, good.out.h, z);
  back.out.T += 1e-5;
  findings.clear();
  check_round_trip(back, good.out, findings);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings.front().fault, Fault::RoundTrip);
}

}  // namespace
}  // namespace sweep
