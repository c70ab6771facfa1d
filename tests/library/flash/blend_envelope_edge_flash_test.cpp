// Blend flashes at the edges of the two-phase envelope: states near and above
// the critical point, where bubble and dew points do not exist, and states a
// fraction of a millikelvin inside the bubble line. Every answer is checked
// against the equation of state itself: the pressure of a single phase at
// (T, D), equal fugacities, equal pressures and the balance of z for a split,
// and the round trip through another flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "../saturation/blend_point_checks.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/ph_flash.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_code_values.h"
#include "library/flash/td_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

using flash_test::PhFlash;
using flash_test::State;
using setup_test::ProjectBlend;

double pressure_at(double T, double D, const CompVec& x) {
  double P = 0.0;
  PRESTD(T, D, x, P);
  return P;
}

int components(const CompVec& z) {
  int n = 0;
  for (std::size_t i = 1; i < z.size(); ++i) n += z[i] > 0.0 ? 1 : 0;
  return n;
}

// A single phase: a quality code, one density whose pressure is P, x = y = z.
void expect_single_phase(const State& r, const CompVec& z, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_GE(std::abs(r.q), kQualitySuperheated) << where;
  EXPECT_EQ(r.Dl, r.D) << where;
  EXPECT_EQ(r.Dv, r.D) << where;
  for (int i = 1; i <= components(z); ++i) {
    EXPECT_EQ(r.x[i], z[i]) << where;
    EXPECT_EQ(r.y[i], z[i]) << where;
  }
  EXPECT_NEAR(pressure_at(r.T, r.D, z) / r.P, 1.0, 1e-8) << where << " D = " << r.D;
}

// A split: two phases at P with equal fugacities, a vapour fraction in (0, 1)
// that closes the balance of z, and the harmonic-mean bulk density.
void expect_split(const State& r, const CompVec& z, const std::string& where) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  ASSERT_GT(r.q, 0.0) << where;
  ASSERT_LT(r.q, 1.0) << where;
  EXPECT_NEAR(pressure_at(r.T, r.Dl, r.x) / r.P, 1.0, 1e-8) << where;
  EXPECT_NEAR(pressure_at(r.T, r.Dv, r.y) / r.P, 1.0, 1e-8) << where;
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(r.T, r.Dl, r.x, fl, ierr, herr);
  FUGX(r.T, r.Dv, r.y, fv, ierr, herr);
  for (int i = 1; i <= components(z); ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-7) << where << " component " << i;
    EXPECT_NEAR((1.0 - r.q) * r.x[i] + r.q * r.y[i], z[i], 1e-8) << where << " component " << i;
  }
  EXPECT_NEAR(r.D, 1.0 / ((1.0 - r.q) / r.Dl + r.q / r.Dv), 1e-9 * r.D) << where;
}

// A TP flash answered with the caches on must be the one solved with them off:
// the same single phase, or a split of the same vapour fraction.
void expect_as_without_caches(const State& stored, bool single, const CompVec& z, const std::string& where) {
  LIBFLAGS.lcache2 = false;
  const State plain = flash_test::TpFlash(stored.T, stored.P, z);
  LIBFLAGS.lcache2 = true;
  if (single) {
    expect_single_phase(stored, z, where);
    EXPECT_EQ(stored.q, plain.q) << where;
    EXPECT_NEAR(stored.D, plain.D, 1e-10 * plain.D) << where;
  } else {
    expect_split(stored, z, where);
    EXPECT_NEAR(stored.q, plain.q, 1e-8) << where;
  }
}

// Bubble-point temperature and liquid density of the blend at P.
void bubble_point(double P, const CompVec& z, double& Tb, double& Dl) {
  double Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATP(P, z, kPhaseLiquid, Tb, Dl, Dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
}

class BlendEnvelopeEdges : public setup_test::FreshLibrary {};

// The temperature-pressure flash decides a blend state that lies 5 % above the
// ideal-solution (Wilson) bubble pressure from the bubble point alone. That
// estimate is 5-6 % low for R454B at 250-270 K, so the states just inside its
// bubble line are tried as a liquid first: they must still be split (with a
// vapour fraction that grows towards the dew line), and the states just above
// the bubble pressure must be liquid, for those blends and the others.
TEST_F(BlendEnvelopeEdges, StatesAcrossTheBubbleLineAtGivenTemperature) {
  struct Case {
    const ProjectBlend* blend;
    double T;
  };
  int tried = 0;
  for (const Case& c : {Case{&setup_test::kR410A, 300.0}, Case{&setup_test::kR407C, 290.0},
                        Case{&setup_test::kR454B, 250.0}, Case{&setup_test::kR454B, 270.0}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T);
    double Pb = 0.0, Pd = 0.0, Dl = 0.0, Dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(c.T, z, kPhaseLiquid, Pb, Dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    double dl = 0.0;
    SATT(c.T, z, kPhaseVapour, Pd, dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    ASSERT_LT(Pd, Pb) << where;
    double estimate = 0.0;
    CompVec unused{};
    KVALEST(kKvalBubblePressure, c.T, 0.0, 0.0, z, estimate, unused, ierr, herr);
    if (Pb - 0.01 * (Pb - Pd) > 1.05 * estimate) ++tried;
    double q_before = 0.0;
    for (double g : {0.01, 0.3, 0.7}) {
      const State inside = flash_test::TpFlash(c.T, Pb - g * (Pb - Pd), z);
      expect_split(inside, z, where + " inside the glide " + std::to_string(g));
      EXPECT_GT(inside.q, q_before) << where << " inside the glide " << g;
      q_before = inside.q;
    }
    for (double f : {1e-5, 1e-3, 1e-1}) {
      const State outside = flash_test::TpFlash(c.T, Pb * (1.0 + f), z);
      expect_single_phase(outside, z, where + " P/Pb - 1 = " + std::to_string(f));
      EXPECT_EQ(outside.q, kQualitySubcooled) << where << " P/Pb - 1 = " << f;
      EXPECT_GT(outside.D, Dl) << where << " P/Pb - 1 = " << f;
    }
    flash_test::ExpectSwitchesAtRest(where);
  }
  EXPECT_GT(tried, 0) << "no state inside a bubble line was tried as a liquid first";
}

// Before the fix these states came back with error 0 as: a density whose
// pressure was 2967 kPa (R404A) or about 5100 kPa (R454B, at every other
// temperature step of 5 mK) with q = 1; q = 0.97 with x = y = z (R410A above
// its critical pressure); a split with q = 1.7e-10 whose phase pressures were
// 5016 and 4899 kPa (R410A at 346.2 K). The saturation routines find no bubble
// or dew point there and the two-phase flash ended on the trivial solution.
struct NearCriticalCase {
  const ProjectBlend* blend;
  double T, P;
};
const NearCriticalCase kNearCritical[] = {
    {&setup_test::kR404A, 353.75, 4431.41}, {&setup_test::kR404A, 353.70, 4431.41},
    {&setup_test::kR454B, 374.900, 7871.0}, {&setup_test::kR454B, 374.935, 7871.0},
    {&setup_test::kR454B, 374.950, 7871.0}, {&setup_test::kR454B, 375.025, 7871.0},
    {&setup_test::kR410A, 409.5, 5559.0},   {&setup_test::kR410A, 358.4, 5559.0},
    {&setup_test::kR410A, 346.2, 4900.0},
};

TEST_F(BlendEnvelopeEdges, StatesOutsideTheEnvelopeNearTheCriticalPointAreOnePhase) {
  for (const NearCriticalCase& c : kNearCritical) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    const State r = flash_test::TpFlash(c.T, c.P, z);
    flash_test::ExpectSwitchesAtRest(where);
    expect_single_phase(r, z, where);
    // The enthalpy of the state leads the pressure-enthalpy flash back to it
    // (before the fix, 1.33 K away from the spurious split). Above the
    // envelope its warning -235 says that no saturation point exists at P to
    // classify the state; R410A at 4900 kPa lies just below its critical
    // pressure (4901.2 kPa), where the dew point exists (344.48 K) and the
    // vapour's quality from the enthalpies is above 1.
    const State back = PhFlash(c.P, r.h, z);
    ASSERT_LE(back.ierr, 0) << where << ": " << back.herr;
    EXPECT_TRUE(std::abs(back.q) >= kQualitySuperheated || back.q > 1.0) << where << ": q " << back.q;
    EXPECT_NEAR(back.T, c.T, 1e-5) << where;
    EXPECT_NEAR(back.D / r.D, 1.0, 1e-6) << where;
  }
}

// Before the fix the temperature-pressure flash returned error 226 from 0.1 to
// 3 mK inside the R407C bubble line: its inner solve for the vapour fraction
// ended on the root q = 0 that the liquid-sum condition has for any K-values.
TEST_F(BlendEnvelopeEdges, R407cJustInsideTheBubbleLineIsSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (double P : {1350.0, 1800.0, 2300.0, 2900.0}) {
    double Tb = 0.0, Dl = 0.0;
    ASSERT_NO_FATAL_FAILURE(bubble_point(P, z, Tb, Dl));
    double q_before = 0.0;
    for (double dT : {1e-4, 3e-4, 1e-3, 3e-3}) {
      const std::string where = "P " + std::to_string(P) + " K above the bubble point " + std::to_string(dT);
      const State r = flash_test::TpFlash(Tb + dT, P, z);
      expect_split(r, z, where);
      EXPECT_LT(r.q, 0.01) << where;
      EXPECT_GT(r.q, q_before) << where;
      q_before = r.q;
    }
  }
}

// Before the fix the temperature-pressure flash kept a blend state up to 1e-7
// (relative in P) inside its bubble or dew line as a single (metastable) phase
// with error 0, where the quality flashes at the same T and P found a split:
// its phase tests took the bubble and dew points with a margin of 1e-7,
// although those points are resolved to about 1e-11. The rows are two-phase
// answers of other flashes (q from 1e-6 to 1 - 8e-6) and one state given by
// T and P; every split must be an equilibrium that the quality flash at its
// own q and the temperature flash at its h give back at P, and so must (by
// the quality flash) the states 1e-9 to 1e-7 inside the lines
// at a given T (q proportional to the depth), while those 1e-9 outside stay
// one phase.
struct InsideCase {
  const ProjectBlend* blend;
  char given;  // 'T': (T, P); 't': TQFLSH(T, q); 'p': PQFLSH(P, q)
  double a, b;
};
const InsideCase kInside[] = {
    {&setup_test::kR407C, 'T', 235.15950151371555, 131.8856113},
    {&setup_test::kR410A, 'p', 1.1585928144290727, 1.2909615525435943e-06},
    {&setup_test::kR404A, 'p', 2717.0827759638892, 0.99999230423370966},
    {&setup_test::kR507A, 'p', 2.828523907215986, 1.5035769996065312e-05},
    {&setup_test::kR410A, 't', 207.81665580079721, 2.2295417336385762e-05},
    {&setup_test::kR513A, 't', 179.55082490526021, 1.2398837513627946e-06},
    {&setup_test::kR454B, 't', 336.99316544383021, 1.199507682618566e-06},
};

// A split as expect_split with ln f equal to 1e-10; the quality flash at its
// T and q gives back its P, where q lies farther than 1e-8 from a saturated
// end (closer, that flash answers the saturated point itself).
void expect_resolved_split(const State& r, const CompVec& z, const std::string& where) {
  ASSERT_NO_FATAL_FAILURE(expect_split(r, z, where));
  EXPECT_LT(flash_test::FugacityMiss(r, components(z)), 1e-10) << where;
  if (std::min(r.q, 1.0 - r.q) <= 1e-8) return;
  const State tq = flash_test::TqFlash(r.T, r.q, z);
  ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
  EXPECT_NEAR(tq.P / r.P, 1.0, 1e-10) << where;
}

TEST_F(BlendEnvelopeEdges, StatesJustInsideTheEnvelopeAreSplit) {
  for (const InsideCase& c : kInside) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " " + c.given + " " + std::to_string(c.a);
    double T = c.a, P = c.b, q = -1.0;
    if (c.given != 'T') {
      const State seed = c.given == 't' ? flash_test::TqFlash(c.a, c.b, z) : flash_test::PqFlash(c.a, c.b, z);
      ASSERT_EQ(seed.ierr, 0) << where << ": " << seed.herr;
      T = seed.T, P = seed.P, q = c.b;
    }
    const State r = flash_test::TpFlash(T, P, z);
    expect_resolved_split(r, z, where);
    // Its enthalpy leads the temperature flash back to it (the lower-density
    // root; the other is a compressed liquid of the same h).
    State th;
    THFLSH(T, r.h, z, kLowerRoot, th.P, th.D, th.Dl, th.Dv, th.x, th.y, th.q, th.e, th.s, th.Cv, th.Cp, th.w, th.ierr,
           th.herr);
    ASSERT_LE(th.ierr, 0) << where << ": " << th.herr;
    EXPECT_NEAR(th.P / P, 1.0, 1e-10) << where;
    EXPECT_NEAR(th.q, r.q, 1e-5 * std::min(r.q, 1.0 - r.q)) << where;
    if (q >= 0.0) {
      EXPECT_NEAR(r.q, q, 1e-3 * std::min(q, 1.0 - q)) << where;
    }
  }
}

// The fraction of the forming phase is proportional to the depth to 1e-3, or
// to what the resolution of the bubble and dew pressures (1e-10) leaves.
TEST_F(BlendEnvelopeEdges, StatesAcrossTheBubbleAndDewLinesByTheirDepth) {
  for (const auto& [blend, T] : {std::pair{&setup_test::kR407C, 235.0}, std::pair{&setup_test::kR404A, 330.0}}) {
    const CompVec z = setup_test::LoadProjectBlend(*blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string where = std::string(blend->name) + (kph == kPhaseLiquid ? " bubble" : " dew");
      const testing::BlendPoint sat = testing::SattPoint(T, z, kph);
      ASSERT_EQ(sat.ierr, 0) << where << ": " << sat.herr;
      const double Psat = sat.P;
      const double inward = kph == kPhaseLiquid ? -1.0 : 1.0;
      const State outside = flash_test::TpFlash(T, Psat * (1.0 - inward * 1e-9), z);
      expect_single_phase(outside, z, where + " 1e-9 outside");
      double per_depth = 0.0;  // fraction of the forming phase per relative depth
      for (int exponent : {7, 8, 9}) {
        const double depth = std::pow(10.0, -exponent);
        const std::string at = where + " 1e-" + std::to_string(exponent) + " inside";
        const State r = flash_test::TpFlash(T, Psat * (1.0 + inward * depth), z);
        expect_resolved_split(r, z, at);
        const double formed = kph == kPhaseLiquid ? r.q : 1.0 - r.q;
        if (per_depth == 0.0) per_depth = formed / depth;
        EXPECT_NEAR(formed, per_depth * depth, 1e-3 * formed + 1e-10 * per_depth) << at;
      }
    }
  }
}

// Before the fix the pressure-enthalpy flash returned error 226 for R404A a
// few J/mol above the saturated-liquid enthalpy at 220-520 kPa: its
// temperature steps left the span between the bubble and dew points, where no
// split exists, and never came back.
TEST_F(BlendEnvelopeEdges, R404aJustAboveTheSaturatedLiquidEnthalpyIsSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR404A);
  for (double P : {220.0, 300.0, 400.0, 520.0}) {
    double Tb = 0.0, Dl = 0.0;
    ASSERT_NO_FATAL_FAILURE(bubble_point(P, z, Tb, Dl));
    double p = 0.0, e = 0.0, hb = 0.0, s = 0.0, g = 0.0;
    PEHSG(Tb, Dl, z, p, e, hb, s, g);
    for (double dh : {1.0, 5.0, 20.0}) {
      const std::string where = "P " + std::to_string(P) + " h above the bubble point " + std::to_string(dh);
      const State r = PhFlash(P, hb + dh, z);
      expect_split(r, z, where);
      EXPECT_GT(r.T, Tb) << where;
      // The temperature-pressure flash at the answer splits z the same way.
      const State tp = flash_test::TpFlash(r.T, P, z);
      expect_split(tp, z, where + " (TPFLSH)");
      EXPECT_NEAR(tp.q, r.q, 1e-6) << where;
      EXPECT_NEAR(tp.h / (hb + dh), 1.0, 1e-6) << where;
    }
  }
}

// Before the fix the temperature-density flash of R513A at 368.2788366 K and
// 4.382769852 mol/dm3 (a split at 3634.25 kPa, q 0.5, from the pressure-quality
// flash) returned a single phase at 3634.53 kPa with error 0, although the
// bubble and dew points at that temperature put the density between theirs:
// its split, tried from the estimates alone, failed and its start pressure
// (R T D, 13420 kPa) was taken for a state above the envelope.
TEST_F(BlendEnvelopeEdges, DensityInsideTheEnvelopeIsNoSinglePhase) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR513A);
  const double T = 368.2788366, D = 4.382769852;
  double Pb = 0.0, Pd = 0.0, Dl = 0.0, Dv = 0.0, Dinc = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(T, z, kPhaseLiquid, Pb, Dl, Dinc, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  SATT(T, z, kPhaseVapour, Pd, Dinc, Dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_GT(D, Dv);
  ASSERT_LT(D, Dl);
  State r;
  TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  r.T = T, r.D = D;
  if (r.ierr > 0) return;  // an error is an answer; a single phase is not
  expect_split(r, z, "TDFLSH");
  EXPECT_GT(r.P, Pd);
  EXPECT_LT(r.P, Pb);
}

// The same path above the critical temperature: R508B (R23/R116 46/54 % by
// mass, critical point 284.54 K) at 285.82 K is one phase at any density;
// with the failed split sent to the saturation points, neither of which
// exists there, it must stay one phase (not error 226).
TEST_F(BlendEnvelopeEdges, DensityAboveTheCriticalTemperatureIsOnePhase) {
  const ProjectBlend r508b{"R508B", {"R23.FLD", "R116.FLD"}, {0.6267510067007035, 0.3732489932992965}};
  const CompVec z = setup_test::LoadProjectBlend(r508b);
  const double T = 285.8195162;
  for (double D : {0.01061793984, 0.1467255391, 3.0}) {
    State r;
    TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    r.T = T, r.D = D;
    expect_single_phase(r, z, "D " + std::to_string(D));
  }
}

// Temperature flashes above the envelope: at T neither the bubble nor the dew
// point exists, so the state is one phase. Before the fix its quality was a
// number formed from the two failed saturation states (R407C at 372.64 K:
// q = -10.68; R455A -0.42 and R454C -0.81, read as liquids between the
// saturated densities; R515A 2.85 for a dense state); it must be a
// single-phase code, with the phases of a single phase, and the state must
// give back through TPFLSH at its T and P the enthalpy or density given.
TEST_F(BlendEnvelopeEdges, TemperatureFlashesAboveTheEnvelopeGiveASinglePhaseCode) {
  struct Case {
    const char* blend;
    bool th;  // THFLSH (value h) or TDFLSH (value D)
    double T, value;
  };
  const Case cases[] = {{"R407C", true, 372.6393196, 30994.17978}, {"R452A", true, 353.996327, 36504.16196},
                        {"R455A", true, 362.5292913, 33676.91662}, {"R407C", false, 458.28455888854023, 2.45},
                        {"R454C", false, 401.5344012, 5.164297998}, {"R515A", false, 420.869987, 4.115835909}};
  for (const Case& c : cases) {
    const CompVec z = flash_test::LoadMixtureFile(c.blend);
    const std::string where = std::string(c.blend) + (c.th ? " TH " : " TD ") + std::to_string(c.T) + ", " +
                              std::to_string(c.value);
    for (int kind : {kPhaseLiquid, kPhaseVapour}) {  // the state lies above the envelope
      double P = 0.0, Dl = 0.0, Dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(c.T, z, kind, P, Dl, Dv, x, y, ierr, herr);
      ASSERT_GE(ierr, kFirstStoppingError) << where << " kind " << kind;
    }
    State r;
    r.T = c.T;
    if (c.th) {
      r.h = c.value;
      THFLSH(c.T, c.value, z, kLowerRoot, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    } else {
      r.D = c.value;
      TDFLSH(c.T, c.value, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
    }
    flash_test::ExpectSwitchesAtRest(where);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_TRUE(r.q == kQualitySubcooled || r.q == kQualitySuperheated || r.q == kQualitySupercritical)
        << where << " q = " << r.q;
    r.ierr = 0;  // a warning (-239: another root may exist) is no error
    expect_single_phase(r, z, where);
    const State back = flash_test::TpFlash(c.T, r.P, z);
    ASSERT_LE(back.ierr, 0) << where << ": " << back.herr;
    EXPECT_NEAR(back.D / r.D, 1.0, 1e-8) << where;
    EXPECT_NEAR(back.h, r.h, 1e-6 * std::max(std::abs(r.h), 1000.0)) << where;
  }
}

// R449A at 355.62 K, 11 mK below the end of its bubble line (355.6355 K,
// 4516.51 kPa, by an independent walk of the line), has a dew point (4494
// kPa) and a bubble point (4516.96 kPa, its phases within 1.4 % in density;
// the bubble line's walk used to stop short of it, and SATT refused it). The
// state at 5.146 mol/dm3 is a split (TPFLSH at 4507.30 kPa: q = 0.8). Before the fix the TD flash's two-phase iteration, lacking the bubble
// point as its upper bound, failed and the state came back as one phase
// (4507.27 kPa, q 998) with ierr 0. It must be the split: two phases at P with
// equal fugacities that close the balance of z at the given density, and
// TPFLSH at that P must return the same state.
TEST_F(BlendEnvelopeEdges, DensityBetweenTwoDewPointsIsSplit) {
  const CompVec z = flash_test::LoadMixtureFile("R449A");
  const double T = 355.62482573880919, D = 5.1459723585518189;
  double P = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  const testing::BlendPoint bubble = testing::SattPoint(T, z, kPhaseLiquid);
  testing::ExpectSaturationPoint(z, kPhaseLiquid, bubble, "R449A bubble point");
  EXPECT_GT(bubble.P, 4507.31);
  SATT(T, z, kPhaseVapour, P, Dl, Dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  ASSERT_LT(P, 4507.0);
  State r;
  r.T = T, r.D = D;
  TDFLSH(T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  flash_test::ExpectSwitchesAtRest("R449A TD");
  expect_split(r, z, "R449A TD");
  const State back = flash_test::TpFlash(T, r.P, z);
  expect_split(back, z, "R449A TP at the TD pressure");
  EXPECT_NEAR(back.D / D, 1.0, 1e-8);
  EXPECT_NEAR(back.q, r.q, 1e-7);
  EXPECT_NEAR(r.q, 0.8, 1e-7);
}

// A stored bubble point at T1 bounds the bubble pressure of the same blend at
// every T up to 1 K below T1 (a stored dew point the dew pressure up to 1 K
// above), so the TP flash takes a state there above Pb(T1) as a compressed
// liquid (below Pd(T1) as a superheated vapour) without a saturation point of
// its own. Each state must come out as it does with the caches switched off:
// single phase where it lies beyond the saturation pressure at its own T,
// split just inside the envelope, and single phase beyond the bound's reach.
TEST_F(BlendEnvelopeEdges, StatesBeyondAStoredSaturationPointOfTheSameBlend) {
  struct Case {
    const ProjectBlend* blend;
    double T1;
  };
  for (const Case& c : {Case{&setup_test::kR410A, 300.5}, Case{&setup_test::kR407C, 290.5}}) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    for (int kind : {kPhaseLiquid, kPhaseVapour}) {
      const bool bubble = kind == kPhaseLiquid;
      const std::string name = std::string(c.blend->name) + (bubble ? " bubble side" : " dew side");
      const double sign = bubble ? -1.0 : 1.0;  // the side of T1 the bound reaches
      double P1 = 0.0, Psat = 0.0, Dl = 0.0, Dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATT(c.T1 + 0.5 * sign, z, kind, Psat, Dl, Dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << name << ": " << herr;
      struct Probe {
        double dT, P;
        bool single;
      };
      // Beyond P1, beyond the saturation pressure at T only, inside the envelope, too far from T1.
      const double beyond = bubble ? 1.2 : 0.8, near = bubble ? 1.001 : 0.999, inside = bubble ? 1.0 - 1e-4 : 1.0 + 1e-4;
      const Probe probes[] = {{0.5, 0.0, true}, {0.0, 0.0, true}, {0.5, near * Psat, true},
                              {0.5, inside * Psat, false}, {1.5, 0.0, true}};
      for (const Probe& probe : probes) {
        // The saturation point at T1 in the store, then the state.
        SATT(c.T1, z, kind, P1, Dl, Dv, x, y, ierr, herr);
        ASSERT_EQ(ierr, 0) << name << ": " << herr;
        const double T = c.T1 + sign * probe.dT, P = probe.P > 0.0 ? probe.P : beyond * P1;
        const std::string where = name + " T " + std::to_string(T) + " P " + std::to_string(P);
        const State stored = flash_test::TpFlash(T, P, z);
        SatCachePoint point;
        const bool untouched = SatCacheLastPoint(0, kind, z, point) && point.t == c.T1;
        expect_as_without_caches(stored, probe.single, z, where);
        // Only the states the stored point bounds skip their own saturation point.
        const bool bounded = probe.single && probe.dT <= 1.0 && (bubble ? P > P1 : P < P1);
        EXPECT_EQ(untouched, bounded) << where;
      }
    }
  }
}
// A liquid's property routine solves the bubble point at P and then flashes
// the liquid at (T, P) a millikelvin or more below it: the stored bubble point
// at that very pressure shows such a state to be a compressed liquid, which
// then needs no saturation point at its own T. Each state must come out as it
// does with the caches switched off: liquid below the bubble temperature (also
// within the bound's margin, where the own saturation points decide), split
// just above it.
TEST_F(BlendEnvelopeEdges, StatesBelowTheStoredBubblePointAtTheirPressure) {
  struct Probe {
    double dT;
    bool single, bounded;
  };
  // Taken in this order: a probe that solves its own bubble point stores it.
  const Probe probes[] = {{-0.001, true, true}, {-5.0, true, true}, {-1e-5, true, false}, {0.001, false, false}};
  for (const ProjectBlend* blend : {&setup_test::kR410A, &setup_test::kR407C}) {
    const CompVec z = setup_test::LoadProjectBlend(*blend);
    const double P = 1800.0;
    for (const Probe& probe : probes) {
      double Tb = 0.0, Dl = 0.0;
      bubble_point(P, z, Tb, Dl);
      const double T = Tb + probe.dT;
      const std::string where = std::string(blend->name) + " T " + std::to_string(T);
      const State stored = flash_test::TpFlash(T, P, z);
      const auto own_point = [&z, T](int kind) {
        SatCachePoint point;
        return SatCacheLastPoint(0, kind, z, point) && point.t == T;
      };
      EXPECT_EQ(!own_point(kBubbleAtT) && !own_point(kDewAtT), probe.bounded) << where;
      expect_as_without_caches(stored, probe.single, z, where);
      if (probe.single) {
        EXPECT_GT(stored.D, Dl * (probe.dT < -1.0 ? 1.0 : 0.999)) << where;
      }
    }
  }
}

// Before the fix the temperature-pressure flash answered blend states from
// 0.97 Tc on up to 3e-8 (1e-7 near 0.99 Tc, relative in P) inside their bubble
// or dew line as one phase with error 0: near the critical point its
// tangent-plane test, which it runs before the bubble and dew points, took
// distances above -1e-8 for rounding, and a state that deep inside has a
// distance of a few 1e-9. Each row is a bubble or dew point of SATTP at the
// given T (K) or P (kPa); the states 1e-10 to 3e-8 inside it (in the given
// variable's complement, relative) must be split, those 1e-9 outside stay one
// phase, stable by the tangent-plane test itself.
struct NearCriticalLine {
  const ProjectBlend* blend;
  int kind;  // kBubbleAtT .. kDewAtP
  double given;
};
const NearCriticalLine kNearCriticalLines[] = {
    {&setup_test::kR410A, kBubbleAtT, 344.1256}, {&setup_test::kR410A, kDewAtT, 344.1256},
    {&setup_test::kR407C, kBubbleAtT, 358.2725}, {&setup_test::kR407C, kDewAtT, 358.2725},
    {&setup_test::kR407C, kBubbleAtP, 4542.5},   {&setup_test::kR407C, kDewAtP, 4542.5},
    {&setup_test::kR454B, kBubbleAtP, 5259.44},  {&setup_test::kR454B, kDewAtP, 5259.44},
    {&setup_test::kR404A, kBubbleAtT, 341.105},  {&setup_test::kR404A, kDewAtT, 341.105},
    {&setup_test::kR507A, kBubbleAtP, 3651.4},   {&setup_test::kR507A, kDewAtP, 3651.4},
    {&setup_test::kR513A, kBubbleAtT, 360.63},   {&setup_test::kR513A, kDewAtT, 360.63},
};

TEST_F(BlendEnvelopeEdges, NearCriticalStatesJustInsideTheLinesAreSplit) {
  for (const NearCriticalLine& c : kNearCriticalLines) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string where = std::string(c.blend->name) + " kind " + std::to_string(c.kind) + " at " +
                              std::to_string(c.given);
    const bool at_T = IsKindAtT(c.kind);
    double T = at_T ? c.given : 0.0, P = at_T ? 0.0 : c.given, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATTP(T, P, z, c.kind, kSattpNoStart, D, Dl, Dv, x, y, q, ierr, herr);
    ASSERT_EQ(ierr, 0) << where << ": " << herr;
    // Inside: below the bubble pressure, above the dew pressure, above the
    // bubble temperature, below the dew temperature.
    const double inward = (c.kind == kBubbleAtT || c.kind == kDewAtP) ? -1.0 : 1.0;
    const auto state = [&](double shift) {
      return at_T ? flash_test::TpFlash(T, P * (1.0 + shift), z) : flash_test::TpFlash(T * (1.0 + shift), P, z);
    };
    const State outside = state(-inward * 1e-9);
    ASSERT_NO_FATAL_FAILURE(expect_single_phase(outside, z, where + " 1e-9 outside"));
    EXPECT_EQ(phase_stability(outside.T, outside.P, z, outside.D), PhaseStability::kStable) << where;
    for (double depth : {1e-10, 1e-9, 1e-8, 3e-8}) {
      expect_resolved_split(state(inward * depth), z, where + " inside by " + ::testing::PrintToString(depth));
    }
  }
}

// The same for the splits that the quality flash at given T puts next to the
// lines (q 1e-7 and 1 - 1e-6, 1 - 1e-7): the temperature-pressure flash at
// their pressure splits z as they do.
TEST_F(BlendEnvelopeEdges, NearCriticalQualityFlashStatesAreSplit) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR407C);
  for (double T : {348.395, 355.579}) {
    for (double q : {1e-7, 1.0 - 1e-6, 1.0 - 1e-7}) {
      const std::string where = "T " + std::to_string(T) + " q " + ::testing::PrintToString(q);
      const State tq = flash_test::TqFlash(T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
      const State r = flash_test::TpFlash(T, tq.P, z);
      expect_split(r, z, where);
      EXPECT_NEAR(r.q, q, 0.01 * std::min(q, 1.0 - q)) << where;
    }
  }
}

}  // namespace
}  // namespace valmeko
