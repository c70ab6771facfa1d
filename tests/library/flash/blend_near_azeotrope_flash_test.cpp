// Two-phase states of R513A and R507A next to their azeotropes (near 304.9 K
// and 220.05 K), where the bubble and dew pressures at T differ by 1e-9 to
// 1e-12 of P: the quality flashes and the flashes at given T or P with h or
// s iterated on a pressure (or temperature) that no longer resolves the
// vapour fraction and refused such states (error 226). Each state of the
// quality flash at T must be a state of the equations (equal fugacities,
// the balance of z, the phases' own pressures), and the flashes given its
// P and q, T and h, T and s, P and h, P and s must answer that same state.
// So must the density flashes given its T, P, h or s with its density: the
// TD flash iterated its pressure there as well and refused such states (or
// handed the flashes that iterate T through it a vapour fraction that
// scattered by 1e-11 from one T to the next), next to R513A's, R507A's,
// R500's, R508B's and R515B's azeotropes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/input_codes.h"
#include "library/flash/td_flash.h"
#include "own_equilibrium.h"

namespace valmeko {
namespace {

using flash_test::State;

struct AzeotropeCase {
  const setup_test::ProjectBlend* blend;
  double T;  // K
  double q;  // molar vapour fraction
};

const AzeotropeCase kCases[] = {
    {&setup_test::kR513A, 304.93, 0.5},   {&setup_test::kR513A, 304.9, 0.5},  {&setup_test::kR513A, 305.005, 0.5},
    {&setup_test::kR513A, 304.88, 0.01},  {&setup_test::kR513A, 304.875, 0.99},
    {&setup_test::kR507A, 220.05, 0.5},   {&setup_test::kR507A, 220.04, 0.99}, {&setup_test::kR507A, 220.03, 0.01},
    {&setup_test::kR507A, 220.0743672140086, 0.5}, {&setup_test::kR507A, 220.06, 0.01},
};

State th_flash(double T, double h, const CompVec& z) {
  State r;
  r.T = T, r.h = h;
  THFLSH(T, h, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

State ts_flash(double T, double s, const CompVec& z) {
  State r;
  r.T = T, r.s = s;
  TSFLSH(T, s, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

flash_test::TwoPhaseAnswer answer_of(const State& r) { return {r.T, r.P, r.Dl, r.Dv, r.q, r.x, r.y}; }

double relative(double a, double b) { return std::abs(a / b - 1.0); }

class BlendNearAzeotropeFlash : public setup_test::FreshLibrary {};

TEST_F(BlendNearAzeotropeFlash, EveryFlashAnswersTheQualityFlashsState) {
  for (const AzeotropeCase& c : kCases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    std::ostringstream where;
    where.precision(17);
    where << c.blend->name << " T " << c.T << " q " << c.q;
    const State tq = flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(tq.ierr, 0) << where.str() << ": " << tq.herr;
    // The state of the equations at T and q: checked on its own phases.
    EXPECT_LE(flash_test::OwnEquilibriumMiss(answer_of(tq), z, tq.D, kLetterEnthalpy, tq.h), 1e-9) << where.str();
    const State others[] = {flash_test::PqFlash(tq.P, c.q, z), th_flash(c.T, tq.h, z), ts_flash(c.T, tq.s, z),
                            flash_test::PhFlash(tq.P, tq.h, z), flash_test::PsFlash(tq.P, tq.s, z)};
    const char* names[] = {"PQ", "TH", "TS", "PH", "PS"};
    for (int k = 0; k < 5; ++k) {
      const State& r = others[k];
      const std::string at = where.str() + " " + names[k];
      ASSERT_LE(r.ierr, 0) << at << ": " << r.herr;  // TH and TS warn of a second root
      EXPECT_LE(std::abs(r.q - c.q), 1e-9) << at;
      EXPECT_LE(relative(r.T, tq.T), 1e-9) << at;
      EXPECT_LE(relative(r.P, tq.P), 1e-9) << at;
      EXPECT_LE(relative(r.D, tq.D), 1e-9) << at;
      const bool entropy = k == 2 || k == 4;
      EXPECT_LE(flash_test::OwnEquilibriumMiss(answer_of(r), z, tq.D, entropy ? kLetterEntropy : kLetterEnthalpy,
                                               entropy ? tq.s : tq.h),
                1e-9)
          << at;
    }
  }
}

struct DensityCase {
  const char* blend;  // mixture file
  double T;           // K
  double q;           // molar vapour fraction
};

// Next to each azeotrope, on both sides and next to both saturated ends.
const DensityCase kDensityCases[] = {
    {"R513A", 304.9, 0.5},     {"R513A", 304.97, 1e-6},  {"R513A", 304.97, 0.01},   {"R513A", 304.92, 0.99},
    {"R507A", 220.05, 0.01},   {"R507A", 220.05, 0.99},  {"R500", 298.55, 1e-6},    {"R508B", 245.63, 1e-6},
    {"R515B", 354.47, 1e-6},   {"R515B", 354.87, 1e-6},  {"R515B", 354.57, 0.99},
};

// A case's blend loaded afresh, its label, and its quality flash's state.
struct Reference {
  CompVec z{};
  std::string where;
  State tq;
};

Reference reference_of(const DensityCase& c) {
  setup_test::fresh_library();
  Reference ref;
  ref.z = flash_test::LoadMixtureFile(c.blend);
  std::ostringstream where;
  where.precision(17);
  where << c.blend << " T " << c.T << " q " << c.q;
  ref.where = where.str();
  ref.tq = flash_test::TqFlash(c.T, c.q, ref.z);
  return ref;
}

TEST_F(BlendNearAzeotropeFlash, EveryDensityFlashAnswersTheQualityFlashsState) {
  for (const DensityCase& c : kDensityCases) {
    const Reference ref = reference_of(c);
    const CompVec& z = ref.z;
    const State& tq = ref.tq;
    const std::string& where = ref.where;
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    EXPECT_LE(flash_test::OwnEquilibriumMiss(answer_of(tq), z, tq.D, kLetterEnthalpy, tq.h), 1e-9) << where;
    const State others[] = {flash_test::TdFlash(c.T, tq.D, z), flash_test::PdFlash(tq.P, tq.D, z),
                            flash_test::DhFlash(tq.D, tq.h, z), flash_test::DsFlash(tq.D, tq.s, z)};
    const char* names[] = {"TD", "PD", "DH", "DS"};
    for (int k = 0; k < 4; ++k) {
      const State& r = others[k];
      const std::string at = where + " " + names[k];
      ASSERT_EQ(r.ierr, 0) << at << ": " << r.herr;
      EXPECT_LE(std::abs(r.q - c.q), 1e-9) << at;
      EXPECT_LE(relative(r.T, tq.T), 1e-9) << at;
      EXPECT_LE(relative(r.P, tq.P), 1e-9) << at;
      const bool entropy = k == 3;
      EXPECT_LE(flash_test::OwnEquilibriumMiss(answer_of(r), z, tq.D, entropy ? kLetterEntropy : kLetterEnthalpy,
                                               entropy ? tq.s : tq.h),
                1e-9)
          << at;
    }
  }
}

// The two-phase TD flash started from the last call's state (a negative T)
// after a call at a density 1 % further inside the dome: it iterated from
// there without the exact ends and refused these states.
TEST_F(BlendNearAzeotropeFlash, TdFlashFromTheLastCallAnswersTheQualityFlashsState) {
  const DensityCase cases[] = {{"R507A", 220.05, 0.99}, {"R515B", 354.57, 0.99}, {"R513A", 304.97, 1e-6}};
  for (const DensityCase& c : cases) {
    const Reference ref = reference_of(c);
    const CompVec& z = ref.z;
    const State& tq = ref.tq;
    const std::string& where = ref.where;
    ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
    State r;
    double T = c.T;
    TDFL2(T, (c.q < 0.5 ? 0.99 : 1.01) * tq.D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
    ASSERT_EQ(r.ierr, 0) << where << " first call: " << r.herr;
    T = -c.T;
    TDFL2(T, tq.D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
    ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
    r.T = T;
    EXPECT_EQ(T, c.T) << where;
    EXPECT_LE(std::abs(r.q - c.q), 1e-9) << where;
    EXPECT_LE(relative(r.P, tq.P), 1e-9) << where;
    EXPECT_LE(flash_test::OwnEquilibriumMiss(answer_of(r), z, tq.D, kLetterEnthalpy, tq.h), 1e-9) << where;
  }
}

}  // namespace
}  // namespace valmeko
