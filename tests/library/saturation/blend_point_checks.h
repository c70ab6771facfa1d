#pragma once
// A blend's bubble or dew point as SATT or SATP answer it, and what the tests
// of the envelope's stores check of it: the same bits as another answer, and a
// true saturation point.
#include <gtest/gtest.h>

#include <string>

#include "library/eos/pressure.h"
#include "library/properties/fugacities.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::testing {

struct BlendPoint {
  double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

inline BlendPoint SattPoint(double T, const CompVec& z, int kph) {
  BlendPoint r;
  r.T = T;
  SATT(T, z, kph, r.P, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

inline BlendPoint SatpPoint(double P, const CompVec& z, int kph) {
  BlendPoint r;
  r.P = P;
  SATP(P, z, kph, r.T, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
  return r;
}

// The pressure, kPa, that the message of error 141 names ("Pc = ... MPa"); 0
// when it names none.
inline double NamedTopPressure(const std::string& herr) {
  const std::size_t at = herr.find("Pc = ");
  return at == std::string::npos ? 0.0 : 1000.0 * std::stod(herr.substr(at + 5));
}

// Bit for bit: the solver's last digits, not only its tolerance.
inline void ExpectSameBits(const BlendPoint& a, const BlendPoint& b, const std::string& where) {
  EXPECT_EQ(a.ierr, b.ierr) << where;
  EXPECT_EQ(a.herr, b.herr) << where;
  EXPECT_EQ(a.T, b.T) << where;
  EXPECT_EQ(a.P, b.P) << where;
  EXPECT_EQ(a.Dl, b.Dl) << where;
  EXPECT_EQ(a.Dv, b.Dv) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_EQ(a.x[i], b.x[i]) << where << " x" << i;
    EXPECT_EQ(a.y[i], b.y[i]) << where << " y" << i;
  }
}

// Two phases at T: each phase's pressure P to pressure_tolerance (relative)
// and their fugacities equal to fugacity_tolerance.
inline void ExpectPhasesAtPressure(double T, double P, double Dl, double Dv, const CompVec& x, const CompVec& y,
                                   const std::string& where, double pressure_tolerance,
                                   double fugacity_tolerance) {
  double Pl = 0.0, Pv = 0.0;
  PRESTD(T, Dl, x, Pl);
  PRESTD(T, Dv, y, Pv);
  EXPECT_NEAR(Pl / P, 1.0, pressure_tolerance) << where;
  EXPECT_NEAR(Pv / P, 1.0, pressure_tolerance) << where;
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(T, Dl, x, fl, ierr, herr);
  FUGX(T, Dv, y, fv, ierr, herr);
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_NEAR(fl[i] / fv[i], 1.0, fugacity_tolerance) << where << " component " << i;
  }
}

// Equal fugacities, the feed's phase at z and both phases at P: a point of
// the envelope of z (kph 1 bubble, 2 dew point), the fugacities equal to
// fugacity_tolerance.
inline void ExpectSaturationPoint(const CompVec& z, int kph, const BlendPoint& r, const std::string& where,
                                  double fugacity_tolerance = 1e-8) {
  ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
  EXPECT_GT(r.Dl, r.Dv) << where;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    EXPECT_NEAR(kph == kPhaseLiquid ? r.x[i] : r.y[i], z[i], 1e-12) << where << " component " << i;
  }
  ExpectPhasesAtPressure(r.T, r.P, r.Dl, r.Dv, r.x, r.y, where, 1e-8, fugacity_tolerance);
}

}  // namespace valmeko::testing
