// The ideal-gas part: cp0 of the project's fluids against their published
// ideal-gas equations, the integrals and derivatives of both forms against
// finite differences, reference-state constants, mixtures, caches and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ideal_gas_fixture.h"
#include "library/eos/cp0_params.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/services/arithmetic.h"
#include "library/setup/setup_hooks.h"

namespace valmeko::testing {
namespace {

// A published ideal-gas Helmholtz energy, alpha0 = ln(delta) + a1 + a2 tau +
// a ln(tau) + sum n tau^t + sum n ln(1 - exp(-t tau)) + sum n ln(1 - exp(-v/T))
// + the integrated cp0/R terms c T^t and a constant, from which
// cp0/R = 1 - tau^2 d2alpha0/dtau2 follows term by term.
struct Pair {
  double n, t;
};
struct PublishedIdealGas {
  const char* file;
  double tred;                      // K
  double log_tau;                   // a of a ln(tau)
  std::vector<Pair> power{};          // n tau^t
  std::vector<Pair> planck{};         // n ln(1 - exp(-t tau))
  std::vector<Pair> planck_in_t{};    // n ln(1 - exp(-v/T)), t = v in K
  std::vector<Pair> cp0_poly{};       // cp0/R gains c T^t (T in K)
  double cp0_constant = 0.0;        // cp0/R gains this

  double cp0_over_r(double T) const {
    const double tau = tred / T;
    double cp = 1.0 + log_tau + cp0_constant;
    for (const Pair& p : power) cp += -p.n * p.t * (p.t - 1.0) * std::pow(tau, p.t);
    for (const Pair& p : planck) {
      const double x = p.t * tau;
      cp += p.n * x * x * std::exp(-x) / std::pow(1.0 - std::exp(-x), 2);
    }
    for (const Pair& p : planck_in_t) {
      const double x = p.t / T;
      cp += p.n * x * x * std::exp(-x) / std::pow(1.0 - std::exp(-x), 2);
    }
    for (const Pair& p : cp0_poly) cp += p.n * std::pow(T, p.t);
    return cp;
  }
};

// The published ideal-gas parts of the project's fluids.
const std::vector<PublishedIdealGas>& Published() {
  static const std::vector<PublishedIdealGas> fluids = {
      {"ISOBUTAN.FLD", 407.81, 3.05956619, {},
       {{4.94641014, 0.951277902}, {4.09475197, 2.387895885}, {15.6632824, 4.346904269}, {9.73918122, 10.36885864}}},
      {"NITROGEN.FLD", 126.192, 2.5, {{-0.0001934819, -1}, {-1.247742e-05, -2}, {6.678326e-08, -3}}, {},
       {{1.012941, 3364.011}}},
      {"R1234YF.FLD", 367.85, 3.0, {},
       {{8.65, 1.3918716868288703}, {9.75, 4.268044039690091}, {2.11, 12.233247247519369}}},
      {"R1234ZEE.FLD", 382.513, 3.0, {}, {{9.3575, 1.34113088966911}, {10.717, 5.15538034001459}}},
      {"R125.FLD", 339.173, -1.0, {{-49.8651, -0.1}}, {{2.303, 0.92578}, {5.086, 2.22895}, {7.3, 5.03283}}},
      {"R134A.FLD", 374.18, -1.629789, {{-9.723916, -0.5}, {-3.92717, -0.75}}},
      {"R143A.FLD", 345.857, -1.0, {}, {{4.4402, 5.178440800677737}, {3.7515, 2.379596191489546}}, {},
       {{1.0578, 0.33}}},
      {"R22.FLD", 369.295, -1.0, {},
       {{1, 11.78545471777306}, {1, 5.240144329059424}, {1, 5.111575732138263}, {1, 4.589509308276581},
        {1, 4.34795618678834}, {1, 3.147982615524174}, {1, 2.322026780757931}, {1, 1.640223615266927},
        {1, 1.437630674663887}},
       {}, {{0.000120662553, 1}}, 4.00526140446},
      {"R32.FLD", 351.255, 3.004486, {},
       {{1.160761, 2.2718538}, {2.645151, 11.914421}, {5.794987, 5.1415638}, {1.129475, 32.768217}}},
      {"PROPANE.FLD", 369.89, 3.0, {},
       {{3.043, 1.062478}, {5.874, 3.344237}, {9.337, 5.363757}, {7.922, 11.762957}}},
  };
  return fluids;
}

constexpr double kTemperatures[] = {150.0, 233.15, 300.0, 420.0, 600.0};

// Fourth-order central difference of f at x with step h.
double Derivative(const std::function<double(double)>& f, double x, double h) {
  return (8.0 * (f(x + h) - f(x - h)) - (f(x + 2.0 * h) - f(x - 2.0 * h))) / (12.0 * h);
}

class IdealGasPartTest : public IdealGasTest {
 protected:
  // Component k in the heat-capacity form from `model` of `path`.
  void LoadHeatCapacity(int k, const std::string& path, const std::string& model) {
    const SectionResult r = ReadIdealGasSection(path, model, k, kReadHeatCapacityForm);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    SetIdealGasForm(static_cast<std::size_t>(k), kIdealGasHeatCapacityForm);
  }
  // Component 2: the published Helmholtz form of R1234yf; component 1 its heat-capacity form.
  void LoadR1234yfBothForms() {
    FLDCONST.nc = 2;
    LoadHeatCapacity(1, ProjectFluid("R1234YF.FLD"), "CPP");
    const SectionResult r = ReadIdealGasSection(EosFixture("idg_forms.fld"), "PH1", 2, kReadHelmholtzForm);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    SetIdealGasForm(2, kIdealGasHelmholtzForm);
    REDPARS.tzred[2] = 367.85;
    REDPARS.rhoz[2] = 4.18;
  }
};

TEST_F(IdealGasPartTest, HeatCapacityMatchesThePublishedIdealGasParts) {
  for (const PublishedIdealGas& f : Published()) {
    SCOPED_TRACE(f.file);
    SetUp();
    LoadHeatCapacity(1, ProjectFluid(f.file), "CPP");
    const double multiplier = CP0PARMS.credCp0[1];
    for (double T : kTemperatures) {
      const double expected = f.cp0_over_r(T);
      EXPECT_NEAR(CP0CMP(1, T) / multiplier, expected, 2e-14 * expected) << "T = " << T;
    }
  }
}

// H and S are the integrals of cp0 and cp0/T from T0, Tdcp is T dcp0/dT.
TEST_F(IdealGasPartTest, HeatCapacityIntegralsAndDerivative) {
  struct Case {
    std::string path, model;
  };
  std::vector<Case> cases;
  for (const PublishedIdealGas& f : Published()) cases.push_back({ProjectFluid(f.file), "CPP"});
  cases.push_back({EosFixture("idg_forms.fld"), "CP1"});  // cosh and sinh terms
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.model);
    SetUp();
    REFSTATE.tref[1] = 250.0;
    LoadHeatCapacity(1, c.path, c.model);
    auto part = [](double T, int which) {
      double r[4];
      CP0SUM(1, T, r[0], r[1], r[2], r[3]);
      return r[which];
    };
    double cp0 = 0.0, h = 0.0, s = 0.0, tdcp = 0.0;
    CP0SUM(1, 250.0, cp0, h, s, tdcp);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
    for (double T : {180.0, 300.0, 450.0}) {
      CP0SUM(1, T, cp0, h, s, tdcp);
      const double step = 1e-3 * T;
      EXPECT_NEAR(Derivative([&](double t) { return part(t, 1); }, T, step), cp0, 1e-9 * cp0) << T;
      EXPECT_NEAR(Derivative([&](double t) { return part(t, 2); }, T, step), cp0 / T, 1e-9 * cp0 / T) << T;
      EXPECT_NEAR(T * Derivative([&](double t) { return part(t, 0); }, T, step), tdcp, 1e-9 * cp0) << T;
    }
  }
}

// tau^n d^n alpha0/dtau^n of both forms against differences of the next lower
// order, with reference-state constants in place.
TEST_F(IdealGasPartTest, TauDerivativesOfBothForms) {
  LoadR1234yfBothForms();
  REFSTATE.tref = {};
  REFSTATE.tref[1] = 233.15;
  REFSTATE.dref[1] = 12.5;
  for (int k : {1, 2}) {
    REFSTATE.href[static_cast<std::size_t>(k)] = 2.1e4;
    REFSTATE.sref[static_cast<std::size_t>(k)] = 95.0;
  }
  const double tred = 367.85;
  const double D = 3.2;
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    auto order = [&](int itau) { return [=](double tau) { return PHI0CK(k, itau, 0, tred / tau, D); }; };
    for (double T : {200.0, 300.0, 500.0}) {
      const double tau = tred / T;
      const double h = 1e-3 * tau;
      const double f0 = PHI0CK(k, 0, 0, T, D), f1 = PHI0CK(k, 1, 0, T, D);
      const double f2 = PHI0CK(k, 2, 0, T, D), f3 = PHI0CK(k, 3, 0, T, D);
      EXPECT_NEAR(tau * Derivative(order(0), tau, h), f1, 1e-9 * (1.0 + std::abs(f0)));
      EXPECT_NEAR(tau * Derivative(order(1), tau, h) - f1, f2, 1e-9 * (1.0 + std::abs(f1)));
      EXPECT_NEAR(tau * Derivative(order(2), tau, h) - 2.0 * f2, f3, 1e-9 * (1.0 + std::abs(f2)));
      // delta d alpha0/d delta from differences in density; only ln(delta) depends on it.
      const double dh = 1e-3 * D;
      const double ddelta = D * Derivative([&](double d) { return PHI0CK(k, 0, 0, T, d); }, D, dh);
      EXPECT_NEAR(ddelta, PHI0CK(k, 0, 1, T, D), 1e-10);
      EXPECT_EQ(PHI0CK(k, 0, 1, T, D), 1.0);
      EXPECT_EQ(PHI0CK(k, 0, 2, T, D), -1.0);
      EXPECT_EQ(PHI0CK(k, 0, 3, T, D), 2.0);
      EXPECT_EQ(PHI0CK(k, 1, 1, T, D), 0.0);
      EXPECT_EQ(PHI0CK(k, 2, 1, T, D), 0.0);
    }
  }
}

// The same published ideal gas in both forms gives the same cp0 and its
// derivative, and enthalpies that differ by a constant.
TEST_F(IdealGasPartTest, HelmholtzFormAgreesWithHeatCapacityForm) {
  LoadR1234yfBothForms();
  GASCONST.rxgas = CP0PARMS.credCp0[1];
  auto enthalpy = [](int k, double T) { return GASCONST.rxgas * T * (1.0 + PHI0CK(k, 1, 0, T, 1.0)); };
  const double offset = enthalpy(1, 250.0) - enthalpy(2, 250.0);
  for (double T : kTemperatures) {
    SCOPED_TRACE(T);
    const double cp0 = CP0CMP(1, T);
    EXPECT_NEAR(CP0CMP(2, T), cp0, 1e-13 * cp0);
    EXPECT_NEAR(CP0CMP(2, T), GASCONST.rxgas * (1.0 - PHI0HF(2, 2, 0, T, 1.0)), 1e-13 * cp0);
    EXPECT_NEAR(PHI0CK(2, 2, 0, T, 1.0), PHI0CK(1, 2, 0, T, 1.0), 1e-13 * cp0);
    EXPECT_NEAR(PHI0CK(2, 3, 0, T, 1.0), PHI0CK(1, 3, 0, T, 1.0), 1e-12 * cp0);
    EXPECT_NEAR(enthalpy(1, T) - enthalpy(2, T), offset, 1e-9 * std::abs(enthalpy(1, T)));
  }
}

// h = H - h0 and s = S - s0 in both forms: the constants of the reference
// state shift enthalpy and entropy by exactly -h0 and -s0.
TEST_F(IdealGasPartTest, ReferenceConstantsShiftEnthalpyAndEntropyOfBothForms) {
  LoadR1234yfBothForms();
  GASCONST.rxgas = kStandardGasConstant;
  const double T = 310.0, D = 0.4;
  auto h_and_s = [&](int k) {
    const double a0 = PHI0CK(k, 0, 0, T, D), a1 = PHI0CK(k, 1, 0, T, D);
    return std::pair{GASCONST.rxgas * T * (1.0 + a1), GASCONST.rxgas * (a1 - a0)};
  };
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    const std::size_t i = static_cast<std::size_t>(k);
    REFSTATE.href[i] = REFSTATE.sref[i] = 0.0;
    const auto [h, s] = h_and_s(k);
    REFSTATE.href[i] = 3.3e4;
    REFSTATE.sref[i] = 140.0;
    const auto [h_ref, s_ref] = h_and_s(k);
    EXPECT_NEAR(h_ref, h - 3.3e4, 1e-9 * std::abs(h));
    EXPECT_NEAR(s_ref, s - 140.0, 1e-11 * 140.0);
  }
}

TEST_F(IdealGasPartTest, HeatCapacityFormAtTheReferenceTemperature) {
  FLDCONST.nc = 1;
  LoadHeatCapacity(1, ProjectFluid("R134A.FLD"), "CPP");
  const double T0 = 233.15, D0 = 14.0, h0 = 1.5e4, s0 = 80.0, D = 2.0;
  REFSTATE.tref[1] = T0;
  REFSTATE.dref[1] = D0;
  REFSTATE.href[1] = h0;
  REFSTATE.sref[1] = s0;
  const double R = GASCONST.rxgas;
  CompVec x{};
  x[1] = 1.0;
  EXPECT_NEAR(PHI0MX(0, 0, T0, D, x), -h0 / (R * T0) - 1.0 + std::log(D / D0) + s0 / R, 1e-13);
  EXPECT_NEAR(PHI0MX(1, 0, T0, D, x), -h0 / (R * T0) - 1.0, 1e-13);
}

// A new reference temperature is used at once, also at the last temperature;
// ResetIdealGasCaches empties every cache.
TEST_F(IdealGasPartTest, ReferenceChangeIsNotHiddenByTheCache) {
  LoadHeatCapacity(1, ProjectFluid("R32.FLD"), "CPP");
  REFSTATE.tref[1] = 250.0;
  const double before = PHI0CK(1, 1, 0, 300.0, 1.0);
  EXPECT_EQ(CP0PARMS.tcp0last[1], 300.0);
  REFSTATE.tref[1] = 273.15;
  const double after = PHI0CK(1, 1, 0, 300.0, 1.0);
  ResetIdealGasCaches();
  EXPECT_EQ(CP0PARMS.tcp0last[1], 0.0);
  EXPECT_EQ(CP0PARMS.hcp0last[1], 0.0);
  EXPECT_NE(after, before);
  EXPECT_EQ(PHI0CK(1, 1, 0, 300.0, 1.0), after);
  double cp0 = 0.0, h = 0.0, s = 0.0, tdcp = 0.0;
  CP0SUM(1, 300.0, cp0, h, s, tdcp);
  EXPECT_DOUBLE_EQ(after, h / (GASCONST.rxgas * 300.0) - 1.0);
}

// The heat capacity alone leaves the integrals out of the cache; a later call
// that needs them, at the kept temperature or within the cache's reach of it,
// gets what a cache filled by the full sum gives, bit for bit. The integrals'
// reference-temperature parts follow a new reference temperature.
TEST_F(IdealGasPartTest, IntegralsFormedLaterMatchTheFullSum) {
  for (const char* fluid : {"R32.FLD", "R134A.FLD", "R125.FLD"}) {
    SCOPED_TRACE(fluid);
    SetUp();
    LoadHeatCapacity(1, ProjectFluid(fluid), "CPP");
    REFSTATE.tref[1] = 250.0;
    const double T = 321.0, near = T + 5e-13, D = 2.0;
    auto full = [&](int itau, double t) {
      ResetIdealGasCaches();
      PHI0CK(1, 0, 0, T, D);  // the full sum kept at T
      return PHI0CK(1, itau, 0, t, D);
    };
    const double a0 = full(0, near), a1 = full(1, near), a2 = full(2, T), a3 = full(3, T);
    ResetIdealGasCaches();
    EXPECT_EQ(PHI0CK(1, 2, 0, T, D), a2);
    EXPECT_EQ(CP0PARMS.intcp0last[1], 0);
    EXPECT_EQ(PHI0CK(1, 3, 0, T, D), a3);
    EXPECT_EQ(PHI0CK(1, 1, 0, near, D), a1);
    EXPECT_EQ(PHI0CK(1, 0, 0, near, D), a0);
    EXPECT_EQ(CP0PARMS.intcp0last[1], 1);
    double cp0 = 0.0, tdcp = 0.0, h = 0.0, s = 0.0, cp0_full = 0.0, tdcp_full = 0.0;
    HeatCapacityTerms(1, 400.0, cp0, tdcp);
    CP0SUM(1, 400.0, cp0_full, h, s, tdcp_full);
    EXPECT_EQ(cp0, cp0_full);
    EXPECT_EQ(tdcp, tdcp_full);
    // A new reference temperature: the integrals start there (zero at T0).
    REFSTATE.tref[1] = 273.15;
    CP0SUM(1, 273.15, cp0, h, s, tdcp);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
  }
}

// cp0 of a component is its sum at exactly T, whatever temperature the cache
// kept last: one within the cache's reach of T does not stand in for T.
TEST_F(IdealGasPartTest, ComponentHeatCapacityIsTheSumAtExactlyT) {
  LoadHeatCapacity(1, ProjectFluid("R32.FLD"), "CPP");
  const double T = 321.0, D = 2.0;
  double cp0 = 0.0, h = 0.0, s = 0.0, tdcp = 0.0;
  CP0SUM(1, T, cp0, h, s, tdcp);
  for (double kept : {T, T + 9e-13, T + 1.0}) {
    SCOPED_TRACE(kept - T);
    ResetIdealGasCaches();
    PHI0CK(1, 2, 0, kept, D);
    ASSERT_EQ(CP0PARMS.tcp0last[1], kept);
    if (kept != T) {
      EXPECT_NE(CP0PARMS.cp0last[1], cp0);
    }
    EXPECT_EQ(CP0CMP(1, T), cp0);
  }
}

TEST_F(IdealGasPartTest, CacheOffStoresNoLastTemperature) {
  LoadR1234yfBothForms();
  const double h1 = PHI0CK(1, 1, 0, 300.0, 1.0), h2 = PHI0CK(2, 1, 0, 300.0, 1.0);
  LIBFLAGS.lcache2 = false;
  ResetIdealGasCaches();
  EXPECT_EQ(PHI0CK(1, 1, 0, 300.0, 1.0), h1);
  EXPECT_EQ(PHI0CK(2, 1, 0, 300.0, 1.0), h2);
  EXPECT_EQ(CP0PARMS.tcp0last[1], 0.0);
  EXPECT_EQ(CP0PARMS.tph0last[2], 0.0);
}

// The cache switch turned off and on again between calls (as the library's
// own searches do, without a reset): a call at the last temperature kept
// before the switch gets its own results, not those formed while it was off.
TEST_F(IdealGasPartTest, CacheSwitchedOffBetweenCallsHandsNoOtherTemperaturesResults) {
  LoadR1234yfBothForms();
  const double T = 300.0, other = 250.0, D = 1.0;
  auto results = [&] {
    std::vector<double> r;
    for (int k : {1, 2}) {
      for (int itau = 0; itau <= 3; ++itau) r.push_back(PHI0CK(k, itau, 0, T, D));
      r.push_back(CP0CMP(k, T));
    }
    return r;
  };
  const std::vector<double> fresh = results();
  for (bool off_at_t : {false, true}) {
    SCOPED_TRACE(off_at_t ? "asked at T while off too" : "asked at T once on again");
    ResetIdealGasCaches();
    results();  // T is the last temperature of both forms
    LIBFLAGS.lcache2 = false;
    for (int k : {1, 2}) PHI0CK(k, 1, 0, other, D);
    if (off_at_t) {
      EXPECT_EQ(results(), fresh);
    }
    LIBFLAGS.lcache2 = true;
    EXPECT_EQ(results(), fresh);
  }
}

TEST_F(IdealGasPartTest, ZeroDensity) {
  LoadR1234yfBothForms();
  EXPECT_EQ(PHI0CK(1, 0, 0, 300.0, 0.0), kUndefinedAtZeroDensity);
  EXPECT_TRUE(std::isfinite(PHI0CK(1, 1, 0, 300.0, 0.0)));
  EXPECT_EQ(PHI0CK(1, 1, 0, 300.0, 0.0), PHI0CK(1, 1, 0, 300.0, 1.0));
  // The Helmholtz form takes ln of 1e-40/rhoz.
  const double at_one = PHI0HF(2, 0, 0, 300.0, 1.0);
  EXPECT_NEAR(PHI0HF(2, 0, 0, 300.0, 0.0), at_one + std::log(1e-40), 1e-12);
  for (double T : {100.0, 300.0, 900.0}) {
    for (double D : {0.0, 1e-3, 20.0}) EXPECT_EQ(PHI0HF(2, 0, 2, T, D), -1.0);
  }
}

TEST_F(IdealGasPartTest, MixtureSumAndItsLimits) {
  LoadR1234yfBothForms();
  const double T = 320.0, D = 1.5;
  const double a1 = PHI0CK(1, 0, 0, T, D), a2 = PHI0CK(2, 0, 0, T, D);
  const double t1 = PHI0CK(1, 1, 0, T, D), t2 = PHI0CK(2, 1, 0, T, D);
  CompVec x{};
  x[1] = 0.3;
  x[2] = 0.7;
  EXPECT_NEAR(PHI0MX(0, 0, T, D, x), 0.3 * a1 + 0.7 * a2 + 0.3 * std::log(0.3) + 0.7 * std::log(0.7), 1e-13);
  EXPECT_NEAR(PHI0MX(1, 0, T, D, x), 0.3 * t1 + 0.7 * t2, 1e-13);
  EXPECT_NEAR(CP0MIX(T, x), 0.3 * CP0CMP(1, T) + 0.7 * CP0CMP(2, T), 1e-12);
  x[1] = 0.5;
  x[2] = 1e-11;
  EXPECT_NEAR(PHI0MX(0, 0, T, D, x), 0.5 * a1 + 0.5 * std::log(0.5), 1e-13) << "1e-11 is left out";
  x[1] = 1.00000000005;
  x[2] = 0.0;
  EXPECT_NEAR(PHI0MX(0, 0, T, D, x), x[1] * a1 + x[1] * std::log(x[1]), 1e-13) << "slightly above 1 counts";
  x[1] = 1.0000000002;
  EXPECT_EQ(PHI0MX(0, 0, T, D, x), 0.0);
}

TEST_F(IdealGasPartTest, PlanckEinsteinTermLeftOutFarBelowItsTemperature) {
  LoadHeatCapacity(1, EosFixture("idg_forms.fld"), "CP4");  // one term, theta = 1000 K
  double cp0 = 1.0, h = 1.0, s = 1.0, tdcp = 1.0;
  CP0SUM(1, 1000.0 / 250.0, cp0, h, s, tdcp);
  EXPECT_EQ(cp0, 0.0);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(tdcp, 0.0);
  CP0SUM(1, 1000.0 / 199.0, cp0, h, s, tdcp);
  EXPECT_GT(cp0, 0.0);
}

// Evaluating a single component ignores a forced pure component of the composition routines.
TEST_F(IdealGasPartTest, SingleComponentIgnoresTheForcedPureComponent) {
  LoadR1234yfBothForms();
  const double a2 = PHI0CK(2, 0, 0, 300.0, 1.0), cp2 = CP0CMP(2, 300.0);
  LIBFLAGS.icomppure = 1;
  EXPECT_EQ(PHI0CK(2, 0, 0, 300.0, 1.0), a2);
  EXPECT_EQ(CP0CMP(2, 300.0), cp2);
}

TEST_F(IdealGasPartTest, IndexesOutsideTheStoreGiveZero) {
  LoadR1234yfBothForms();
  for (int k : {-1, 0, 21, 41}) {
    SCOPED_TRACE(k);
    double cp0 = 1.0, h = 1.0, s = 1.0, tdcp = 1.0;
    CP0SUM(k, 300.0, cp0, h, s, tdcp);
    EXPECT_EQ(cp0 + h + s + tdcp, 0.0);
    EXPECT_EQ(PHI0HF(k, 0, 0, 300.0, 1.0), 0.0);
    EXPECT_EQ(PHI0CK(k, 0, 0, 300.0, 1.0), 0.0);
    EXPECT_EQ(PHI0C1(k, 0, 0, 300.0, 1.0), 0.0);
    EXPECT_EQ(CP0CMP(k, 300.0), 0.0);
    SetIdealGasForm(static_cast<std::size_t>(k), kIdealGasHeatCapacityForm);
  }
  for (int k : {1, 2}) {
    EXPECT_EQ(PHI0CK(k, -1, 0, 300.0, 1.0), 0.0);
    EXPECT_EQ(PHI0CK(k, 0, -1, 300.0, 1.0), 0.0);
    EXPECT_EQ(PHI0CK(k, 4, 0, 300.0, 1.0), 0.0);
  }
  // Counts beyond the store (never written by the reader) are not summed.
  CP0PARMS.ncp0poly[1] = 25;
  double cp0 = 1.0, h = 1.0, s = 1.0, tdcp = 1.0;
  CP0SUM(1, 300.0, cp0, h, s, tdcp);
  EXPECT_EQ(cp0, 0.0);
  CP0PARMS.ncp0poly[1] = -15;
  CP0PARMS.ncp0exp[1] = 30;
  CP0SUM(1, 300.0, cp0, h, s, tdcp);
  EXPECT_EQ(cp0, 0.0);
  CP0PARMS.nph0pe[2] = 30;
  EXPECT_EQ(PHI0HF(2, 0, 0, 300.0, 1.0), 0.0);
  CP0PARMS.nph0log[2] = -30;
  EXPECT_EQ(PHI0HF(2, 0, 0, 300.0, 1.0), 0.0);
}

TEST_F(IdealGasPartTest, HeatCapacityBranchOfAnyComponent) {
  LoadR1234yfBothForms();
  EXPECT_EQ(PHI0C1(1, 2, 0, 300.0, 1.0), PHI0CK(1, 2, 0, 300.0, 1.0));
  EXPECT_EQ(PHI0C1(2, 2, 0, 300.0, 1.0), 0.0) << "no heat-capacity terms";
  EXPECT_EQ(PHI0C1(1, 0, 0, 0.0, 1.0), 0.0);
  EXPECT_EQ(PHI0C1(1, 0, 0, 300.0, -1.0), 0.0);
}

TEST(Logp, LogarithmOfPositiveValuesOnly) {
  EXPECT_EQ(LOGP(1.0), 0.0);
  EXPECT_DOUBLE_EQ(LOGP(std::exp(2.5)), 2.5);
  EXPECT_EQ(LOGP(0.0), 0.0);
  EXPECT_EQ(LOGP(-3.0), -3.0);
}

}  // namespace
}  // namespace valmeko::testing
