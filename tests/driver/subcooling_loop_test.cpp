// The subcooling loop with a coil and a refrigerant given by the test: a coil
// that rejects a fixed heat rate, so the outlet enthalpy is hin - Q / m, and a
// liquid of constant heat capacity below a fixed bubble temperature.
#include "driver/subcooling_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "coil/coil_blocks.h"
#include "driver/driver_test_support.h"
#include "library/services/message_numbers.h"

namespace condenser {
namespace {

constexpr double kHin = 430.0;      // kJ/kg
constexpr double kHeat = 3.6;       // kW rejected by the coil
constexpr double kTbub = 320.0;     // K
constexpr double kHbub = 250.0;     // kJ/kg, saturated liquid
constexpr double kCp = 1.4;         // kJ/(kg K)
constexpr double kPout = 1150.0;    // kPa
constexpr double kPc = 4059.28;     // kPa

struct FakeCondenser {
  int coil_runs = 0;
  int bubble_calls = 0;
  double pressure = kPout;
  bool frozen = false;  // the outlet no longer responds to the flow rate

  SubcoolingModel model() {
    SubcoolingModel m;
    m.run_coil = [this](double rmass) {
      ++coil_runs;
      CoilOutlet out;
      out.pressure = pressure;
      out.enthalpy = frozen ? 240.0 : kHin - kHeat / rmass;
      out.temperature = kTbub + (out.enthalpy - kHbub) / kCp;
      return out;
    };
    m.bubble_temperature = [this](double, int&, std::string&) {
      ++bubble_calls;
      return kTbub;
    };
    m.target_state = [](double t, double, double& h, double& cp, int&, std::string&) {
      h = kHbub + kCp * (t - kTbub);
      cp = kCp;
    };
    return m;
  }
};

class SubcoolingLoopTest : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    std::filesystem::create_directory("diag");
    DIAGFILES.DIAGRES.open("diag\\diag.res", platform::WriteMode::kCreateNew);
    COILRES = CoilRes{};
    SUBCLOOP = SubcLoop{};
  }
  std::string diag() {
    DIAGFILES.DIAGRES.flush();
    return file_content("diag/diag.res");
  }
};

TEST_F(SubcoolingLoopTest, ConvergesOnTheTargetEnthalpy) {
  FakeCondenser coil;
  SubcoolingResult r;
  const auto outcome =
      testing::run_captured([&] { r = subcooling_loop(60.0 / 3600.0, kHin, 5.0, kPc, coil.model()); });
  ASSERT_TRUE(r.converged) << outcome.console;
  // Target: liquid 5 K below the bubble point, h = 243 kJ/kg, reached at m = Q / (hin - 243).
  const double h_out = kHin - kHeat / r.rmass;
  EXPECT_LT(std::abs(h_out - 243.0), 0.25 * kCp);
  EXPECT_NEAR(r.subcooling, 5.0, 0.25);
  EXPECT_EQ(COILRES.TSUB, r.subcooling);
  EXPECT_EQ(coil.coil_runs, r.passes);
  EXPECT_EQ(SUBCLOOP.ISUBIT, r.passes);
  EXPECT_LE(r.passes, kMaxSubcoolingPasses);
  EXPECT_NE(outcome.console.find("  (Condenser simulation runs iterating refrigerant mass flow rate\n"
                                 "  to converge on enthalpy for target subcooling)\n\n  VESK run  1\n"),
            std::string::npos);
  EXPECT_NE(outcome.console.find("  'Target subcooling' - 'Obtained subcooling' ="), std::string::npos);
  EXPECT_EQ(diag(), "");
}

TEST_F(SubcoolingLoopTest, ConvergenceOnTheFirstPassNeedsNoSearch) {
  FakeCondenser coil;
  const double exact = kHeat / (kHin - 243.0);
  const auto r = subcooling_loop(exact, kHin, 5.0, kPc, coil.model());
  EXPECT_TRUE(r.converged);
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(r.rmass, exact);
}

TEST_F(SubcoolingLoopTest, DifferenceEqualToAQuarterKelvinIsNotConverged) {
  FakeCondenser coil;
  // First pass: the outlet lies exactly a quarter kelvin of subcooling (cp 1
  // kJ/(kg K): 0.25 kJ/kg) above the target, all values exact in binary.
  const double m1 = kHeat / (kHin - 243.25);
  SubcoolingModel m = coil.model();
  const auto run = m.run_coil;
  m.run_coil = [&](double rmass) {
    CoilOutlet out = run(rmass);
    if (coil.coil_runs == 1) out.enthalpy = 243.25;
    return out;
  };
  m.target_state = [](double, double, double& h, double& cp, int&, std::string&) {
    h = 243.0;
    cp = 1.0;
  };
  const auto r = subcooling_loop(m1, kHin, 5.0, kPc, m);
  EXPECT_GT(r.passes, 1);
}

TEST_F(SubcoolingLoopTest, AnOutletThatNoLongerRespondsIsReportedAsNotConverged) {
  FakeCondenser coil;
  coil.frozen = true;
  SubcoolingResult r;
  const auto outcome = testing::run_captured([&] { r = subcooling_loop(0.02, kHin, 5.0, kPc, coil.model()); });
  EXPECT_FALSE(r.converged);
  // Pass 2 sees the same difference and takes the relief step; pass 3 ends the search.
  EXPECT_EQ(r.passes, 3);
  EXPECT_NE(outcome.console.find(" The subcooling loop # 200 did not converge\n"), std::string::npos);
  // The diagnostic file keeps the note, so it is not removed as if the run were clean.
  EXPECT_NE(diag().find(" The subcooling loop # 200 did not converge"), std::string::npos);
}

// The loop once gave up 1 kPa below the critical pressure; it iterates up to
// it, and stops only at it.
TEST_F(SubcoolingLoopTest, IteratesUpToTheCriticalPressure) {
  FakeCondenser coil;
  coil.pressure = kPc - 0.5;
  SubcoolingResult r;
  testing::run_captured([&] { r = subcooling_loop(60.0 / 3600.0, kHin, 5.0, kPc, coil.model()); });
  EXPECT_TRUE(r.converged);
  EXPECT_GT(coil.bubble_calls, 0);

  FakeCondenser at_pc;
  at_pc.pressure = kPc;
  testing::run_captured([&] { r = subcooling_loop(0.02, kHin, 5.0, kPc, at_pc.model()); });
  EXPECT_FALSE(r.converged);
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(at_pc.bubble_calls, 0);
  EXPECT_NE(diag().find("no\n  bubble point"), std::string::npos);
}

// A failed property call is written with its code; a target that is not a
// number ends the loop instead of steering the flow rate with it.
TEST_F(SubcoolingLoopTest, PropertyFailuresAreWrittenWithTheirCode) {
  FakeCondenser coil;
  SubcoolingModel m = coil.model();
  m.target_state = [](double, double, double& h, double& cp, int& ierr, std::string& herr) {
    h = std::nan("");
    cp = 1.0;
    ierr = valmeko::kSinglePhaseFlashNotConverged;
    herr = "[TPFLSH error 248] Single-phase flash did not converge";
  };
  SubcoolingResult r;
  testing::run_captured([&] { r = subcooling_loop(0.02, kHin, 5.0, kPc, m); });
  EXPECT_FALSE(r.converged);
  EXPECT_EQ(r.passes, 1);
  const std::string text = diag();
  EXPECT_NE(text.find("pass 1: the flash of the target state returned code 248: [TPFLSH error 248]"),
            std::string::npos) << text;
  EXPECT_NE(text.find("did not converge"), std::string::npos);
}

TEST_F(SubcoolingLoopTest, TraceAtDiagnosticLevelOne) {
  COILGEO.IDIAG = 1;
  DIAGFILES.DIAG82.open("diag\\diag82.txt", platform::WriteMode::kCreateNew);
  FakeCondenser coil;
  SubcoolingResult r;
  testing::run_captured([&] { r = subcooling_loop(60.0 / 3600.0, kHin, 5.0, kPc, coil.model()); });
  ASSERT_TRUE(r.converged);
  DIAGFILES.DIAG82.close();
  const std::string trace = file_content("diag/diag82.txt");
  EXPECT_EQ(trace.rfind(" lvesk,p2,h2,hfixw,diff,rms,xout,change\n", 0), 0u);
  // One line per pass that went on to another pass: pass number, 4 + 3 fields of F10.5.
  int lines = 0;
  for (char ch : trace) lines += ch == '\n';
  EXPECT_EQ(lines, 1 + r.passes - 1);
  const std::string first = trace.substr(trace.find('\n') + 1, 80);
  EXPECT_EQ(first.substr(0, 5), "   1 ");
  EXPECT_EQ(first.substr(5, 10), "1150.00000");
}

TEST(SubcoolingFlowChange, LimitsOfTheRelativeChange) {
  struct Case {
    double change, dh, hout, expected;
  };
  const double hin = 430.0;
  const Case cases[] = {
      {0.05, 1.0, 250.0, 0.05},                                       // at 5 % the proposal stands
      {-0.05, 1.0, 250.0, -0.05},
      {0.04, 1.0, 250.0, 0.04},
      {-0.5, 1.0, 250.0, -0.30000001192092896},                       // a fall is limited to 30 %
      {0.4, 1.8, 250.0, 1.5 * 0.01 + std::log(1.4) / 10.0},           // a rise by the enthalpy gap
      {0.06, 180.0, 250.0, 0.06},                                     // a small rise under a large gap stands
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(limit_flow_change(k.change, k.dh, hin, k.hout), k.expected);
}

}  // namespace
}  // namespace condenser
