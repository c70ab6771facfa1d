#pragma once
// R134a and R410A loaded through the set-up, one result record for the
// complete flashes, the reference flashes at given temperature or pressure, and the check
// that every outermost call leaves the flash switches at rest. Shared by the
// tests of the caloric and density flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/pressure.h"
#include "library/error_sentinel.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/fugacities.h"
#include "library/services/flash_flags.h"
#include "library/setup/compositions.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/switches.h"

namespace valmeko::flash_test {

struct State {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = kErrorNotSet;
  std::string herr;
};

inline State TpFlash(double T, double P, const CompVec& z) {
  State r;
  r.T = T, r.P = P;
  TPFLSH(T, P, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State TqFlash(double T, double q, const CompVec& z) {
  State r;
  r.T = T, r.q = q;
  TQFLSH(T, q, z, kQualityMolar, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State PhFlash(double P, double h, const CompVec& z) {
  State r;
  r.P = P, r.h = h;
  PHFLSH(P, h, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State PsFlash(double P, double s, const CompVec& z) {
  State r;
  r.P = P, r.s = s;
  PSFLSH(P, s, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State HsFlash(double h, double s, const CompVec& z) {
  State r;
  r.h = h, r.s = s;
  HSFLSH(h, s, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State TdFlash(double T, double D, const CompVec& z) {
  State r;
  r.T = T, r.D = D;
  TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State PdFlash(double P, double D, const CompVec& z) {
  State r;
  r.P = P, r.D = D;
  PDFLSH(P, D, z, r.T, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State DhFlash(double D, double h, const CompVec& z) {
  State r;
  r.D = D, r.h = h;
  DHFLSH(D, h, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State DsFlash(double D, double s, const CompVec& z) {
  State r;
  r.D = D, r.s = s;
  DSFLSH(D, s, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline State PqFlash(double P, double q, const CompVec& z) {
  State r;
  r.P = P, r.q = q;
  PQFLSH(P, q, z, kQualityMolar, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

inline void ExpectSwitchesAtRest(const std::string& where) {
  EXPECT_EQ(FLASHFLAGS.nesting, 0) << where;
  EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0) << where;
  EXPECT_EQ(FLASHFLAGS.satfallback, 0) << where;
  EXPECT_EQ(FLASHFLAGS.boundsskip, 0) << where;
  EXPECT_EQ(FLASHFLAGS.energy, kCaloricEnthalpy) << where;
}

// A blend of the project's mixture files (data/mixtures) by its name.
inline CompVec LoadMixtureFile(const std::string& name) {
  SETHPATH(PROJECT_DATA_DIR);
  CompVec z{};
  int ierr = 0;
  SETMIXTURE(name, z, ierr);
  EXPECT_LE(ierr, 0) << name << ": " << FLDSTRMOD.herr;
  return z;
}

// R410A: R32/R125 50/50 by mass, as mole fractions.
inline CompVec LoadR410A() {
  setup_test::LoadProjectBlend(setup_test::kR410A);
  CompVec w{}, z{};
  w[1] = w[2] = 0.5;
  double wm = 0.0;
  XMOLEFR(w, z, wm);
  return z;
}

// A fresh library with the project's R134a file loaded.
class R134aLoaded : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  }
  const CompVec z_ = testing::PureComposition();
};

// Published R134a values (independently computed, published gas constant):
// single-phase states and one saturation state. The library's gas constant
// differs in the seventh digit, hence tolerances of 2e-6 relative.
struct PublishedState {
  const char* region;
  double T, D, P;
};
inline constexpr PublishedState kR134aStates[] = {
    {"liquid", 261.94837661, 13.0504743016, 382.522783172},
    {"vapour", 336.790769927, 0.375765102393, 915.72134405},
    {"supercritical", 449.054359902, 5.51924518396, 11528.2391897},
};
inline constexpr double kR134aSatT = 299.369573268, kR134aSatP = 689.888414262;
inline constexpr double kR134aSatDl = 11.7813737115, kR134aSatDv = 0.328868887775;

// A TQ state of a project blend: the seed of a test that asks another flash
// for the same state.
struct TqCase {
  const setup_test::ProjectBlend* blend;
  double T, q;  // K, molar quality
};

// A case's TQ state in a fresh library with its blend loaded: the blend's
// composition in z, the case named in where.
inline State TqStateInFreshLibrary(const TqCase& c, CompVec& z, std::string& where) {
  setup_test::fresh_library();
  z = setup_test::LoadProjectBlend(*c.blend);
  where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " q " + std::to_string(c.q);
  return TqFlash(c.T, c.q, z);
}

// Largest miss of z = (1 - q) x + q y over the n components of a two-phase state.
inline double BalanceMiss(const State& r, const CompVec& z, int n) {
  double miss = 0.0;
  for (int i = 1; i <= n; ++i) miss = std::max(miss, std::abs((1.0 - r.q) * r.x[i] + r.q * r.y[i] - z[i]));
  return miss;
}

// Largest |ln(f_liquid / f_vapour)| over the n components of a two-phase state.
inline double FugacityMiss(const State& r, int n) {
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
  FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
  double miss = 0.0;
  for (int i = 1; i <= n; ++i) miss = std::max(miss, std::abs(std::log(fl[i] / fv[i])));
  return miss;
}

// Two phases of the equation of state at the state's own T and P: both
// densities give P to 1e-9, the fugacities agree and the phases close the
// balance of z to 1e-9.
inline void ExpectPhasesAtOwnPressure(const State& r, const CompVec& z, const std::string& where) {
  double Pl = 0.0, Pv = 0.0;
  PRESTD(r.T, r.Dl, r.x, Pl);
  PRESTD(r.T, r.Dv, r.y, Pv);
  EXPECT_NEAR(Pl / r.P, 1.0, 1e-9) << where;
  EXPECT_NEAR(Pv / r.P, 1.0, 1e-9) << where;
  EXPECT_LE(FugacityMiss(r, FLDCONST.nc), 1e-9) << where;
  EXPECT_LE(BalanceMiss(r, z, FLDCONST.nc), 1e-9) << where;
}

}  // namespace valmeko::flash_test
