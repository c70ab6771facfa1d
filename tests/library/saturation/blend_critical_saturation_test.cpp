// Bubble and dew points of blends up to their critical point, and at the
// lowest temperatures. Each point returned with success is checked against
// the equation of state: equal fugacities of the two phases, both phase
// pressures equal to the returned pressure, distinct phases, the feed phase of
// composition z.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/pressure.h"
#include "library/properties/fugacities.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"
#include "library/setup/mixture_file.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

struct SatPoint {
  double P = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

SatPoint satt(double T, const CompVec& z, int kph) {
  SatPoint r;
  SATT(T, z, kph, r.P, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

SatPoint satp(double P, const CompVec& z, int kph, double& T) {
  SatPoint r;
  r.P = P;
  SATP(P, z, kph, T, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

void expect_saturation_point(double T, const CompVec& z, int kph, const SatPoint& r, const std::string& where) {
  ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_GT(r.Dl, r.Dv) << where;
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(T, r.Dl, r.x, fl, ierr, herr);
  FUGX(T, r.Dv, r.y, fv, ierr, herr);
  double apart = 0.0;
  for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-8) << where << " component " << i;
    EXPECT_NEAR(kph == kPhaseLiquid ? r.x[i] : r.y[i], z[i], 1e-12) << where << " component " << i;
    apart = std::max(apart, std::abs(r.x[i] - r.y[i]));
  }
  EXPECT_GT(apart, 1e-6) << where;
  double Pl = 0.0, Pv = 0.0;
  PRESTD(T, r.Dl, r.x, Pl);
  PRESTD(T, r.Dv, r.y, Pv);
  EXPECT_NEAR(Pl / r.P, 1.0, 1e-8) << where;
  EXPECT_NEAR(Pv / r.P, 1.0, 1e-8) << where;
}

class BlendSaturationNearCritical : public setup_test::FreshLibrary {};

// Before the fix the R410A bubble point at 343 K and both points at 344 K
// failed with error 124: started from its own estimates the mixture solver
// falls into the trivial solution there. The envelope is now reached up to
// the critical point, published at 344.49 K and 4901 kPa.
TEST_F(BlendSaturationNearCritical, R410aEnvelopeReachesTheCriticalPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    double P_before = 0.0;
    for (double T : {340.0, 343.0, 343.5, 344.0, 344.3, 344.4}) {
      const std::string where = (kph == kPhaseLiquid ? "bubble point at " : "dew point at ") + std::to_string(T);
      const SatPoint r = satt(T, z, kph);
      expect_saturation_point(T, z, kph, r, where);
      EXPECT_GT(r.P, P_before) << where;
      P_before = r.P;
    }
    EXPECT_LT(P_before, 4901.2);
    EXPECT_GT(P_before, 4901.2 - 20.0);
  }
}

// Before the fix the R410A bubble point at given pressure failed with error
// 144 from about 4760 kPa up, and the points it found from 4500 kPa up had
// phase fugacities some 6e-7 apart and a vapour 2e-7 off in pressure. Both
// points are now reached up to the critical pressure, and SATT at the
// temperature found returns the pressure.
TEST_F(BlendSaturationNearCritical, R410aEnvelopeReachesTheCriticalPointAtGivenPressure) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    double T_before = 0.0;
    for (double P : {4500.0, 4700.0, 4776.0, 4850.0, 4900.0, 4901.0}) {
      const std::string where = (kph == kPhaseLiquid ? "bubble point at " : "dew point at ") + std::to_string(P);
      double T = 0.0;
      const SatPoint r = satp(P, z, kph, T);
      expect_saturation_point(T, z, kph, r, where);
      EXPECT_GT(T, T_before) << where;
      EXPECT_LT(T, 344.5) << where;
      T_before = T;
      const SatPoint back = satt(T, z, kph);
      ASSERT_LE(back.ierr, 0) << where << ": " << back.herr;
      EXPECT_NEAR(back.P / P, 1.0, 1e-8) << where;
    }
  }
}

// Beyond the envelope the answer is an error with the critical point: before
// the fix SATT above 344.49 K failed with error 124 and SATP above 4901 kPa
// with 144, both returning T 521 K, P 7853 kPa (the bounds of the iterations,
// not a critical point). Now the error says the input is above the critical
// temperature (121) or the envelope's highest pressure (141) and the state
// returned is the last point of the envelope reached, next to the published
// critical point (344.49 K, 4901 kPa).
TEST_F(BlendSaturationNearCritical, R410aBeyondTheEnvelopeReturnsTheCriticalPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR410A);
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    for (double T : {344.6, 346.0, 360.0}) {
      const std::string where = "kph " + std::to_string(kph) + " T " + std::to_string(T);
      const SatPoint r = satt(T, z, kph);
      EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << where << ": " << r.herr;
      EXPECT_NEAR(r.P, 4901.0, 2.0) << where;
      EXPECT_EQ(r.Dl, r.Dv) << where;
    }
    for (double P : {4905.0, 4950.0, 5100.0}) {
      const std::string where = "kph " + std::to_string(kph) + " P " + std::to_string(P);
      double T = 0.0;
      const SatPoint r = satp(P, z, kph, T);
      EXPECT_EQ(r.ierr, kPressureAboveCritical) << where << ": " << r.herr;
      EXPECT_NEAR(T, 344.49, 0.02) << where;
      EXPECT_EQ(r.Dl, r.Dv) << where;
    }
  }
}

// Before the fix, points near the critical point came back with error 0 but
// phase fugacities 1e-5 to 2e-4 apart (R410A near 342-343.5 K, R407C at
// 355-360 K, where the bubble point at 360 K lies above the critical
// temperature of about 359.2 K), and so did points at given pressure (R410A
// from 4500 kPa up, R407C dew points at 4450-4600 kPa). Every call now gives
// an error or a point that holds to 1e-8.
TEST_F(BlendSaturationNearCritical, EveryPointReturnedHoldsOrIsAnError) {
  struct Range {
    const setup_test::ProjectBlend* blend;
    double T_from, T_to, step;
    double P_from, P_to, P_step;
  };
  const Range ranges[] = {{&setup_test::kR410A, 338.0, 346.0, 0.5, 4400.0, 5000.0, 50.0},
                          {&setup_test::kR407C, 350.0, 361.0, 1.0, 4300.0, 4800.0, 50.0}};
  for (const Range& range : ranges) {
    const CompVec z = setup_test::LoadProjectBlend(*range.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      const std::string kind = std::string(range.blend->name) + " kph " + std::to_string(kph);
      for (double T = range.T_from; T <= range.T_to; T += range.step) {
        const SatPoint r = satt(T, z, kph);
        if (r.ierr > 0) continue;
        expect_saturation_point(T, z, kph, r, kind + " T " + std::to_string(T));
      }
      for (double P = range.P_from; P <= range.P_to; P += range.P_step) {
        double T = 0.0;
        const SatPoint r = satp(P, z, kph, T);
        if (r.ierr > 0) continue;
        expect_saturation_point(T, z, kph, r, kind + " P " + std::to_string(P));
      }
    }
  }
}

// The published critical pressures of the project's blends, kPa.
struct PublishedCritical {
  const setup_test::ProjectBlend* blend;
  double P_critical;
};
const PublishedCritical kPublishedCritical[] = {
    {&setup_test::kR404A, 3730.0}, {&setup_test::kR407C, 4630.0}, {&setup_test::kR410A, 4901.0},
    {&setup_test::kR454B, 5270.0}, {&setup_test::kR507A, 3705.0}, {&setup_test::kR513A, 3770.0}};

double published_critical_pressure(const setup_test::ProjectBlend& blend) {
  for (const PublishedCritical& row : kPublishedCritical) {
    if (row.blend == &blend) return row.P_critical;
  }
  return 0.0;
}

// Next to the critical pressure the point at given pressure is reached from
// a first point a few kelvin below, straight or by steps along the envelope;
// either way it is the envelope's point at P: it holds, its temperature rises
// with P, and the walk at that temperature returns P. The pressures lie
// 1-6 % below the published critical pressures (R513A's envelope of this
// mixture model ends below 0.98 of its published 3770 kPa: left out).
TEST_F(BlendSaturationNearCritical, PointsAtGivenPressureNextToTheCriticalPointLieOnTheEnvelope) {
  for (const PublishedCritical& row : kPublishedCritical) {
    if (row.blend == &setup_test::kR513A) continue;
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    for (int kph : {kPhaseLiquid, kPhaseVapour}) {
      double T_before = 0.0;
      for (double factor : {0.94, 0.96, 0.98, 0.99}) {
        const double P = factor * row.P_critical;
        const std::string where = std::string(row.blend->name) +
                                  (kph == kPhaseLiquid ? " bubble point at " : " dew point at ") + std::to_string(P);
        double T = 0.0;
        const SatPoint r = satp(P, z, kph, T);
        expect_saturation_point(T, z, kph, r, where);
        EXPECT_GT(T, T_before) << where;
        T_before = T;
        const SatPoint back = satt(T, z, kph);
        ASSERT_LE(back.ierr, 0) << where << ": " << back.herr;
        EXPECT_NEAR(back.P / P, 1.0, 1e-8) << where;
      }
    }
  }
}

// A walk to a pressure above the envelope ends next to the critical point,
// and the top it keeps refuses the pressures above it from then on. The top
// lies next to the critical point: a point 10 mK below its temperature has
// the published critical pressure to 1 % (the mixture model's critical point
// differs from the published one by up to some 0.7 %). Ended short of the
// critical point, the top would refuse points that exist: the bubble and dew
// points at 0.997 of the published critical pressures, asked after such a
// walk, are reached and hold. The blends of narrow glide (R407C's dew line
// turns back in T short of its critical point; R513A's envelope of this
// mixture model ends below 0.98 of its published critical pressure).
TEST_F(BlendSaturationNearCritical, WalksAboveTheTopEndNextToTheCriticalPoint) {
  for (const PublishedCritical& row : kPublishedCritical) {
    if (row.blend == &setup_test::kR407C || row.blend == &setup_test::kR513A) continue;
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    for (int kph : {kPhaseVapour, kPhaseLiquid}) {
      const std::string where = std::string(row.blend->name) + (kph == kPhaseLiquid ? " bubble point" : " dew point");
      double T_top = 0.0;
      const SatPoint above = satp(1.03 * row.P_critical, z, kph, T_top);
      EXPECT_EQ(above.ierr, kPressureAboveCritical) << where << " above the top: " << above.herr;
      const SatPoint below_top = satt(T_top - 0.01, z, kph);
      expect_saturation_point(T_top - 0.01, z, kph, below_top, where + " below the top");
      EXPECT_NEAR(below_top.P / row.P_critical, 1.0, 0.01) << where;
      double T = 0.0;
      const SatPoint r = satp(0.997 * row.P_critical, z, kph, T);
      expect_saturation_point(T, z, kph, r, where);
      EXPECT_LT(T, T_top) << where;
    }
  }
}

// A dew point asked for a few kelvin above the critical point of a blend of
// narrow glide: the walk ends next to the critical point, whose pressure it
// returns with error 121.
TEST_F(BlendSaturationNearCritical, DewPointsAboveTheCriticalPointReturnItsPressure) {
  struct AboveCritical {
    const setup_test::ProjectBlend* blend;
    double T;  // K, a few kelvin above the critical temperature
  };
  const AboveCritical rows[] = {
      {&setup_test::kR404A, 348.86}, {&setup_test::kR507A, 347.39}, {&setup_test::kR410A, 351.95}};
  for (const AboveCritical& row : rows) {
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    const std::string where = std::string(row.blend->name) + " T " + std::to_string(row.T);
    const SatPoint r = satt(row.T, z, kPhaseVapour);
    EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << where << ": " << r.herr;
    EXPECT_NEAR(r.P / published_critical_pressure(*row.blend), 1.0, 0.005) << where;
    EXPECT_EQ(r.Dl, r.Dv) << where;
  }
}

// Above the envelope's highest pressure no bubble or dew point exists. A
// caller that flags start values by a negative T (here -7 K) but gives none
// (zero densities and compositions) got a bubble point with error 0 before
// the fix: T 300 K, an incipient vapour of no composition and phase
// fugacities that are not equal (R410A at 5039 kPa: Dl 14.87, Dv 2.02).
// Each call now gives an error (141, or 144 where the envelope turns back in
// T), or a point that holds. The pressures lie 2 % and more above the
// published critical pressures.
TEST_F(BlendSaturationNearCritical, NoPointAboveTheEnvelopeWhateverTheStart) {
  for (const PublishedCritical& row : kPublishedCritical) {
    const CompVec z = setup_test::LoadProjectBlend(*row.blend);
    for (double factor : {1.02, 1.028, 1.1, 1.5}) {
      for (int kph : {kPhaseLiquid, kPhaseVapour}) {
        for (bool flagged : {false, true}) {
          const double P = factor * row.P_critical;
          const std::string where = std::string(row.blend->name) + " kph " + std::to_string(kph) + " P " +
                                    std::to_string(P) + (flagged ? " flagged start" : "");
          double T = flagged ? -7.0 : 0.0;
          const SatPoint r = satp(P, z, kph, T);
          EXPECT_TRUE(r.ierr == kPressureAboveCritical || r.ierr == kSaturationAtPNotConverged) << where << ": ierr " << r.ierr << " T " << T;
          EXPECT_EQ(r.Dl, r.Dv) << where;
          if (row.blend == &setup_test::kR410A) {
            EXPECT_EQ(r.ierr, kPressureAboveCritical) << where;
            EXPECT_NEAR(T, 344.49, 0.02) << where;
          }
        }
      }
    }
  }
}

// SATTP called directly (as the density flash does) near the critical point:
// before the fix its Newton iteration took 10-25 ms there before its fall-back
// found the point, and beyond the critical temperature (R507A 344 K) it
// failed with 124 and a "critical point" at 5477 kPa. It gives the same
// points as SATT, and 121 beyond.
TEST_F(BlendSaturationNearCritical, R507aPointsOfTheMixtureSolverNearTheCriticalPoint) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR507A);
  for (int kph : {kPhaseLiquid, kPhaseVapour}) {
    for (double T : {338.0, 340.0, 342.504, 343.5}) {
      const std::string where = "kph " + std::to_string(kph) + " T " + std::to_string(T);
      SatPoint r;
      double t = T, D = 0.0, q = 0.0;
      SATTP(t, r.P, z, kph, kSattpNoStart, D, r.Dl, r.Dv, r.x, r.y, q, r.ierr, r.herr);
      expect_saturation_point(T, z, kph, r, where);
      EXPECT_EQ(q, kph == kPhaseLiquid ? 0.0 : 1.0) << where;
      const SatPoint other = satt(T, z, kph);
      ASSERT_LE(other.ierr, 0) << where << ": " << other.herr;
      EXPECT_NEAR(other.P / r.P, 1.0, 1e-9) << where;
    }
    SatPoint r;
    double t = 344.0, D = 0.0, q = 0.0;
    SATTP(t, r.P, z, kph, kSattpNoStart, D, r.Dl, r.Dv, r.x, r.y, q, r.ierr, r.herr);
    EXPECT_EQ(r.ierr, kTemperatureAboveCritical) << "kph " << kph << ": " << r.herr;
  }
}

// At the lowest temperatures of the blends the liquid is so stiff that a
// density 1e-12 off moves its pressure by 1e-6. Before the fix the liquid of
// the points returned was up to 3e-4 off in pressure (R410A dew point at
// 0.1227 kPa) and 8e-5 (its bubble point at 0.1266 kPa); both phases now hold
// the pressure to 1e-8 at given pressure (and to 1e-7 at given temperature).
// The R508B dew point at 2.6 kPa had fugacities 1.8e-6 apart (T 7e-6 K off,
// the round trip through SATT missed); they are now equal to 1e-8.
TEST_F(BlendSaturationNearCritical, LiquidsAtTheLowestTemperaturesHoldThePressure) {
  struct LowPoint {
    const setup_test::ProjectBlend* blend;
    int kph;
    double P;
  };
  // R508B: R23/R116 46/54 % by mass, a wide-boiling blend.
  static const setup_test::ProjectBlend kR508B{"R508B", {"R23.FLD", "R116.FLD"}, {0.6267510067007035, 0.3732489932992965}};
  const LowPoint points[] = {{&setup_test::kR410A, kPhaseLiquid, 0.126574817},
                             {&setup_test::kR410A, kPhaseVapour, 0.1226697059},
                             {&setup_test::kR410A, kPhaseVapour, 1.601479603},
                             {&setup_test::kR404A, kPhaseLiquid, 0.9137707363},
                             {&setup_test::kR407C, kPhaseLiquid, 0.2682340517},
                             {&setup_test::kR513A, kPhaseLiquid, 0.2002287643},
                             {&kR508B, kPhaseVapour, 2.604284961}};
  for (const LowPoint& pt : points) {
    const CompVec z = setup_test::LoadProjectBlend(*pt.blend);
    const std::string where = std::string(pt.blend->name) + " kph " + std::to_string(pt.kph) + " P " +
                              std::to_string(pt.P);
    double T = 0.0;
    const SatPoint r = satp(pt.P, z, pt.kph, T);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    double Pl = 0.0, Pv = 0.0;
    PRESTD(T, r.Dl, r.x, Pl);
    PRESTD(T, r.Dv, r.y, Pv);
    EXPECT_NEAR(Pl / pt.P, 1.0, 1e-8) << where;
    EXPECT_NEAR(Pv / pt.P, 1.0, 1e-8) << where;
    CompVec fl{}, fv{};
    int ierr = 0;
    std::string herr;
    FUGX(T, r.Dl, r.x, fl, ierr, herr);
    FUGX(T, r.Dv, r.y, fv, ierr, herr);
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-8) << where;
    const SatPoint at_t = satt(T, z, pt.kph);
    ASSERT_LE(at_t.ierr, 0) << where << ": " << at_t.herr;
    // The pressure of so stiff a liquid from the same T, D and x differs by
    // some 2e-8 between calls, with the evaluations made before it.
    PRESTD(T, at_t.Dl, at_t.x, Pl);
    EXPECT_NEAR(Pl / at_t.P, 1.0, 1e-7) << where << " SATT";
    EXPECT_NEAR(at_t.P / pt.P, 1.0, 1e-6) << where << " SATT";
  }
}

// Bubble and dew points of mixture-file blends far below their components'
// triple points (the sweep's states), at given pressure and at given
// temperature. Where the mixture solver's point fails its checks SATP and SATT
// take their own substitution's point, which stopped with fugacities 3e-7 to
// 1e-5 apart (R500 at 0.00037 kPa: T 4e-5 K off the exact point), or 31
// times apart (R516A at 125.6 K), with error 0. Each is now the exact point
// next to it or an error.
TEST_F(BlendSaturationNearCritical, SubstitutionPointsFarBelowTheTriplePointsAreFinishedOrRefused) {
  struct FarPoint {
    const char* blend;
    bool temperature_given;
    int kph;
    double value;  // T [K] or P [kPa]
  };
  const FarPoint points[] = {
      {"R500", false, kPhaseVapour, 0.0003703880598}, {"R500", false, kPhaseLiquid, 0.0009240894773},
      {"R500", false, kPhaseVapour, 0.06626793067},   {"R516A", false, kPhaseLiquid, 0.0008412700662},
      {"R408A", false, kPhaseLiquid, 0.01357586242},  {"R516A", true, kPhaseVapour, 125.6179096}};
  SETHPATH(PROJECT_DATA_DIR);
  for (const FarPoint& pt : points) {
    CompVec z{};
    int err = 0;
    SETMIXTURE(pt.blend, z, err);
    ASSERT_LE(err, 0) << pt.blend;
    const std::string where = std::string(pt.blend) + " kph " + std::to_string(pt.kph) +
                              (pt.temperature_given ? " T " : " P ") + std::to_string(pt.value);
    double T = pt.value;
    const SatPoint r = pt.temperature_given ? satt(T, z, pt.kph) : satp(pt.value, z, pt.kph, T);
    if (r.ierr > 0) continue;
    CompVec fl{}, fv{};
    int ierr = 0;
    std::string herr;
    FUGX(T, r.Dl, r.x, fl, ierr, herr);
    FUGX(T, r.Dv, r.y, fv, ierr, herr);
    for (std::size_t i = 1; i < z.size() && z[i] > 0.0; ++i) EXPECT_NEAR(fl[i] / fv[i], 1.0, 1e-10) << where;
    double Pv = 0.0;
    PRESTD(T, r.Dv, r.y, Pv);
    EXPECT_NEAR(Pv / r.P, 1.0, 1e-10) << where;
  }
}

}  // namespace
}  // namespace valmeko
