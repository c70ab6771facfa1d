/*
 * Checks SPECIALIO, which handles input codes and output names that need more than a plain lookup.
 * For inputs it reads hin, a, b and option from HLCACHE and rewrites them in place as an ordinary
 * input pair, or stores the state itself. For outputs it reads hout and returns a text through the
 * unit string. HLCACHE.state reports the outcome: 0 to carry on, kStateKnown when T and D are set,
 * kStateDone when the answer is ready.
 */
#include "library/error_sentinel.h"
#include "library/interface/special_io.h"

#include <gtest/gtest.h>

#include <string>

#include "interface_fixture.h"
#include "library/flash/quality_code_values.h"
#include "library/interface/unit_systems.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using interface_test::R134aLoaded;

class SpecialInputs : public R134aLoaded {
 protected:
  // Mode 1 on input code `code` with a' = a, b' = b and option word `option`.
  void run(const std::string& code, double a, double b, int option = 0) {
    HLCACHE.hin = code;
    HLCACHE.a = a;
    HLCACHE.b = b;
    HLCACHE.option = option;
    HLCACHE.z = z;
    InterfaceComp x{}, y{}, x3{};
    ListValues results{};
    std::string hunit;
    // Starts as a valid quality, so that a marker found afterwards must have been written by the
    // call.
    q = 0.5;
    ierr = kErrorNotSet;
    SPECIALIO(kSpecialInput, kMoleFractions, x, y, x3, q, results, hunit, ierr, herr);
  }
  double q = 0.0;
  int ierr = 0;
  std::string herr;
};

TEST_F(SpecialInputs, RewrittenCodesAndFixedQualities) {
  struct Case {
    const char* code;
    int option_in;
    const char* code_out;
    double b_out;
    int option_out;
  };
  // Each case runs with a = 3 and b = 7, so a b_out of 7 means that b was left alone. Saturation
  // codes overwrite b with a quality: PLIQ becomes PQ with 0, TVAP becomes TQ with 1. Melting and
  // sublimation codes put -99 and -98 in the same place. The unknown XYZW passes through
  // unchanged.
  const Case cases[] = {
      {"TP", 0, "TP", 7.0, 0},      {"TPL", 0, "TPL", 7.0, 10},   {"TPV", 0, "TPV", 7.0, 20},
      {"TH>", 999, "TH>", 7.0, 400}, {"TH<", 999, "TH<", 7.0, 600}, {"PLIQ", 0, "PQ", 0.0, 0},
      {"TVAP", 0, "TQ", 1.0, 0},    {"SSAT3", 0, "SQ", 2.0, 0},    {"SSAT2", 0, "SQ", 1.0, 0},
      {"HSAT2", 0, "HQ", 1.0, 0},   {"PSAT", 0, "PQ", 0.0, 0},     {"TMELT", 0, "TQ", -99.0, 0},
      {"PSUBL", 0, "PQ", -98.0, 0}, {"XYZW", 0, "XYZW", 7.0, 0},
  };
  for (const Case& c : cases) {
    run(c.code, 3.0, 7.0, c.option_in);
    EXPECT_EQ(HLCACHE.hin, c.code_out) << c.code;
    EXPECT_EQ(HLCACHE.b, c.b_out) << c.code;
    EXPECT_EQ(HLCACHE.option, c.option_out) << c.code;
    EXPECT_EQ(HLCACHE.state, 0) << c.code;
  }
}

TEST_F(SpecialInputs, NormalBoilingPointIsAPressureQualityFlash) {
  // Both given numbers are discarded: a becomes one atmosphere in kPa and b the quality 0 of the
  // liquid.
  run("NBP", 3.0, 7.0);
  EXPECT_EQ(HLCACHE.hin, "PQ");
  EXPECT_EQ(HLCACHE.a, 101.325);
  EXPECT_EQ(HLCACHE.b, 0.0);
}

TEST_F(SpecialInputs, DensityOnTheSaturationLineChoosesItsSide) {
  const double dc = FLDCONST.dcrit[1];
  run("DSAT", dc * 0.5, 7.0);
  EXPECT_EQ(HLCACHE.hin, "DQ");
  EXPECT_EQ(HLCACHE.b, 1.0);  // below the critical density: vapour
  run("DSAT", dc * 2.0, 7.0);
  EXPECT_EQ(HLCACHE.b, 0.0);
}

TEST_F(SpecialInputs, StatesGivenDirectly) {
  run("TD&", 300.0, 10.0);
  EXPECT_EQ(HLCACHE.state, kStateKnown);
  EXPECT_EQ(HLCACHE.T, 300.0);
  EXPECT_EQ(HLCACHE.D, 10.0);
  // A state given by T and D has had no flash, so its quality is marked as not calculated.
  EXPECT_EQ(q, -9999990.0);
  // Here a is the density and b the temperature; both must reach their own fields.
  run("DT&", 10.0, 300.0);
  EXPECT_EQ(HLCACHE.T, 300.0);
  EXPECT_EQ(HLCACHE.D, 10.0);
  run("CRIT", 0.0, 0.0);
  EXPECT_EQ(HLCACHE.state, kStateKnown);
  EXPECT_NEAR(HLCACHE.T, 374.211966585, 0.01);  // the fluid file's critical point
  EXPECT_NEAR(HLCACHE.D, 5.01749562178, 0.001);
  EXPECT_NEAR(HLCACHE.P, 4059.27637379, 1.0);
  // The triple point still needs a flash: the code turns into TQ at the fluid's own temperature
  // with quality 0, and the 7.0 is ignored.
  run("TRIP", 0.0, 7.0);
  EXPECT_EQ(HLCACHE.hin, "TQ");
  EXPECT_EQ(HLCACHE.a, 169.85);
  EXPECT_EQ(HLCACHE.b, 0.0);
}

class SpecialOutputs : public R134aLoaded {
 protected:
  // Passes the same x as liquid and vapour composition, which suits a pure fluid, and returns the
  // unit string because text answers arrive there.
  std::string run(const std::string& out, double q, int imass, const InterfaceComp& x) {
    HLCACHE.hout = out;
    InterfaceComp x3{};
    results[1] = 0.0;
    std::string hunit;
    // A start value other than 0 makes the check below prove that the call set the code.
    int ierr = kErrorNotSet;
    std::string herr;
    SPECIALIO(kSpecialOutput, imass, x, x, x3, q, results, hunit, ierr, herr);
    EXPECT_EQ(ierr, 0);
    return hunit;
  }
  ListValues results{};
};

TEST_F(SpecialOutputs, PhaseNamesTheQuality) {
  const InterfaceComp x = z;
  EXPECT_EQ(run("PHASE", 0.5, kMoleFractions, x), "Two-phase");
  EXPECT_EQ(results[1], -9999950.0);
  EXPECT_EQ(HLCACHE.state, kStateDone);
  EXPECT_EQ(run("PHASE", kQualitySuperheated, kMoleFractions, x), "Superheated gas");
  // No phase belongs to 5000, so the text reports the number, right-aligned in ten characters.
  EXPECT_EQ(run("PHASE", 5000.0, kMoleFractions, x), "Error code missing:      5000");
  EXPECT_EQ(run("T", 0.5, kMoleFractions, x), "");  // not special
  // run() does not reset the state, so this 0 has replaced the kStateDone of the calls before.
  EXPECT_EQ(HLCACHE.state, 0);
}

TEST_F(SpecialOutputs, FluidStringOfAPhase) {
  const InterfaceComp x = z;
  EXPECT_EQ(run("LIQUIDFLUIDSTRING", 0.5, kMoleFractions, x), "R134A|1.000000000");
  // For a pure fluid both bases give 1, so the suffix is the whole difference.
  EXPECT_EQ(run("VAPORFLUIDSTRING", 0.5, kMassFractions, x), "R134A|1.000000000 mass");
  EXPECT_EQ(results[1], -9999950.0);
}

}  // namespace
}  // namespace valmeko
