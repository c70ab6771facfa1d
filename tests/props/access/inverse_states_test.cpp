// States the simulation asks for in forms the library's flashes do not take
// directly (pressure and enthalpy completed with both phases, pressure and
// quality, temperature and pressure with the phase split, temperature and
// entropy), for a pure refrigerant and for a mixture with a temperature glide,
// checked against the library's own flashes and against identities of the
// two-phase state (lever rule, mass balance, round trips).
#include "library/error_sentinel.h"
#include "props/access/inverse_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "platform/console.h"
#include "props/access/library_wrappers.h"
#include "props/access/sample_table.h"
#include "sim_services/case_failure.h"
#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

struct Refrigerant {
  const char* name;
  int nc;
  const char* fluids[2];
  double mass_fractions[2];
};

void PrintTo(const Refrigerant& r, std::ostream* os) { *os << r.name; }

// The library's flash at T and P, and its saturated states at P or T and a molar quality.
struct Flash {
  double T = 0, P = 0, D = 0, Dl = 0, Dv = 0, q = 0, h = 0, s = 0;
  CompVec x{}, y{};
};

Flash tp_flash(double T, double P) {
  Flash f;
  f.T = T;
  f.P = P;
  double e = 0, cv = 0, cp = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::TPFLSH(T, P, REFCOMP.XMOLE, f.D, f.Dl, f.Dv, f.x, f.y, f.q, e, f.h, f.s, cv, cp, w, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return f;
}

Flash pq_flash(double P, double q) {
  Flash f;
  f.P = P;
  f.q = q;
  double e = 0, cv = 0, cp = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::PQFLSH(P, q, REFCOMP.XMOLE, valmeko::kQualityMolar, f.T, f.D, f.Dl, f.Dv, f.x, f.y, e, f.h, f.s, cv, cp, w,
                  ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return f;
}

Flash tq_flash(double T, double q) {
  Flash f;
  f.T = T;
  f.q = q;
  double e = 0, cv = 0, cp = 0, w = 0;
  int ierr = 0;
  std::string herr;
  valmeko::TQFLSH(T, q, REFCOMP.XMOLE, valmeko::kQualityMolar, f.P, f.D, f.Dl, f.Dv, f.x, f.y, e, f.h, f.s, cv, cp, w,
                  ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return f;
}

// Runs body with the console captured; true when the case failed. `console`
// receives the console output, then the failure's lines (what the program
// would print).
bool stops(const std::function<void()>& body, std::string* console = nullptr) {
  std::istringstream in;
  std::ostringstream out;
  bool stopped = false;
  {
    platform::ConsoleRedirect redirect(in, out);
    try {
      body();
    } catch (const CaseFailure& failure) {
      stopped = true;
      for (const std::string& line : failure.lines) out << line << '\n';
    }
  }
  if (console != nullptr) *console = out.str();
  return stopped;
}

class InverseStates : public ::testing::TestWithParam<Refrigerant> {
 protected:
  void SetUp() override {
    const Refrigerant& r = GetParam();
    HOSTNC = HostNc{};
    HOSTNC.NC = r.nc;
    REFCOMP = RefComp{};
    for (int k = 1; k <= r.nc; ++k) {
      HOSTNC.ICOMP[k] = k;
      TABLEGRID.TABFLD[k] = r.fluids[k - 1];
      REFCOMP.XMASS[k] = r.mass_fractions[k - 1];
    }
    testing::load_table_refrigerant();
    z_ = REFCOMP.XMOLE;
    set_diagnostic_stream(&diag_);
  }
  void TearDown() override {
    set_diagnostic_stream(nullptr);
    HOSTNC = HostNc{};
    HOSTCRIT = HostCrit{};
  }
  bool mixture() const { return GetParam().nc > 1; }

  static constexpr double kP = 1000.0;  // kPa
  CompVec z_{};
  std::ostringstream diag_;
};

TEST_P(InverseStates, TemperatureSearchSolvesTwoPhaseEnthalpies) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  if (mixture()) {
    EXPECT_GT(dew.T - bubble.T, 3.0) << "a mixture with a glide";
  }
  for (double share : {0.05, 0.3, 0.8}) {
    SCOPED_TRACE(share);
    const double h = bubble.h + share * (dew.h - bubble.h);
    double P = kP, q = 0, T = 0, v = 0, vl = 0, vv = 0, cv = 0, cp = 0;
    CompVec x{}, y{};
    int ierr = 0;
    PHTBIS(P, h, q, T, v, vl, vv, x, y, cv, cp, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_GT(q, 0.0);
    ASSERT_LT(q, 1.0);
    EXPECT_GT(T, bubble.T - 1e-9);
    EXPECT_LT(T, dew.T + 1e-9);
    // The state at P and the returned quality has the returned temperature and the given enthalpy.
    const Flash check = pq_flash(kP, q);
    EXPECT_NEAR(check.T, T, 1e-4);
    EXPECT_NEAR(check.h, h, 0.1);
    EXPECT_NEAR(v, vl + q * (vv - vl), 1e-12 * v);
    EXPECT_NEAR(vl, 1.0 / check.Dl, 1e-5 * vl);
    EXPECT_NEAR(vv, 1.0 / check.Dv, 1e-5 * vv);
    // Mass balance of every component over the two phases.
    for (int k = 1; k <= GetParam().nc; ++k) EXPECT_NEAR((1.0 - q) * x[k] + q * y[k], z_[k], 1e-6) << k;
  }
}

TEST_P(InverseStates, TemperatureSearchInOnePhase) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  for (double T0 : {bubble.T - 30.0, dew.T + 30.0}) {
    SCOPED_TRACE(T0);
    const Flash state = tp_flash(T0, kP);
    double P = kP, q = 0, T = 0, v = 0, vl = 0, vv = 0, cv = 0, cp = 0;
    CompVec x{}, y{};
    int ierr = 0;
    PHTBIS(P, state.h, q, T, v, vl, vv, x, y, cv, cp, ierr);
    // The search ends within 0.05 J/mol: a few 1e-4 K.
    EXPECT_NEAR(T, T0, 1e-3);
    EXPECT_NEAR(v, 1.0 / state.D, 1e-4 * v);
    EXPECT_EQ(P, kP);
  }
}

TEST_P(InverseStates, PressureEnthalpyFlashCompletesBothPhases) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  const struct {
    const char* what;
    double h;
  } cases[] = {{"liquid", bubble.h - 3000.0}, {"two-phase", 0.5 * (bubble.h + dew.h)}, {"vapour", dew.h + 3000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double T = 0, q = 0, vl = 0, vv = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    TABLEHDR.IERRPH = valmeko::kErrorNotSet;
    PHFLW(c.h, kP, z_, T, q, x, y, vl, vv, hl, hv);
    EXPECT_EQ(TABLEHDR.IERRPH, 0);
    const Flash at_t = tp_flash(T, kP);
    if (q > 0.0 && q < 1.0) {
      // Phase enthalpies at the flash temperature combine to the given enthalpy.
      EXPECT_NEAR(hl + q * (hv - hl), c.h, 1e-2);
      if (!mixture()) {
        EXPECT_NEAR(T, bubble.T, 1e-6);
        EXPECT_NEAR(q, 0.5, 1e-6);
      }
      for (int k = 1; k <= GetParam().nc; ++k) EXPECT_NEAR((1.0 - q) * x[k] + q * y[k], z_[k], 1e-8) << k;
      continue;
    }
    EXPECT_NEAR(at_t.h, c.h, 1e-3);  // the flash's temperature has the given enthalpy
    if (q < 0.0) {
      // A liquid: its own volume, and the incipient vapour of the bubble point.
      EXPECT_NEAR(vl, 1.0 / at_t.D, 1e-8 * vl);
      EXPECT_NEAR(vv, 1.0 / bubble.Dv, 1e-6 * vv);
      for (int k = 1; k <= GetParam().nc; ++k) EXPECT_NEAR(y[k], bubble.y[k], 1e-6) << k;
    } else {
      // A vapour: its own volume, and the incipient liquid of the dew point.
      EXPECT_NEAR(vv, 1.0 / at_t.D, 1e-8 * vv);
      EXPECT_NEAR(vl, 1.0 / dew.Dl, 1e-6 * vl);
      for (int k = 1; k <= GetParam().nc; ++k) EXPECT_NEAR(x[k], dew.x[k], 1e-6) << k;
    }
  }
}

TEST_P(InverseStates, StateAtPressureAndQuality) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  const struct {
    double q;
    const Flash* exact;  // the saturated state returned as it stands
  } cases[] = {{0.0005, &bubble}, {0.9995, &dew}, {0.2, nullptr}, {0.5, nullptr}, {0.9, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    double h = 0, T = 0, v = 0, vl = 0, vv = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    PXQIN(kP, c.q, z_, h, T, x, y, v, vl, vv, hl, hv);
    const Flash ref = c.exact != nullptr ? *c.exact : pq_flash(kP, c.q);
    EXPECT_NEAR(T, ref.T, 1e-4);
    // The search stops within 1e-4 in quality: a few J/mol.
    EXPECT_NEAR(h, ref.h, c.exact != nullptr ? 1e-6 : 1e-4 * (dew.h - bubble.h));
    EXPECT_NEAR(hl, bubble.h, 1e-6);
    if (c.q > 0.999) {
      EXPECT_NEAR(hv, dew.h, 1e-6);
    }
    if (c.exact == nullptr) {
      EXPECT_NEAR(v, vl + c.q * (vv - vl), 1e-12 * v);
    }
  }
  EXPECT_TRUE(diag_.str().empty()) << diag_.str();
}

TEST_P(InverseStates, StateAtTemperatureAndPressure) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  const struct {
    const char* what;
    double T, q;
  } single[] = {{"liquid", bubble.T - 20.0, -1e-5}, {"at the bubble point", bubble.T, -1e-5},
                {"vapour", dew.T + 20.0, 1.00001}, {"at the dew point", dew.T, 1.00001}};
  for (const auto& c : single) {
    SCOPED_TRACE(c.what);
    if (!mixture() && c.T == dew.T) continue;  // the bubble point of a pure fluid
    double q = 0, v = 0, vl = 0, vv = 0, h = 0, hl = 0, hv = 0;
    CompVec x{}, y{};
    TPIN(c.T, kP, z_, q, x, y, v, vl, vv, h, hl, hv);
    EXPECT_EQ(q, c.q);
    const Flash ref = tp_flash(c.T, kP);
    if (q < 0.0) {
      EXPECT_NEAR(hl, ref.h, 1e-3);
      EXPECT_NEAR(vl, 1.0 / (ref.q < 0.0 || ref.q > 1.0 ? ref.D : ref.Dl), 1e-8 * vl);
    } else {
      EXPECT_NEAR(hv, ref.h, 1e-3);
      EXPECT_NEAR(vv, 1.0 / (ref.q < 0.0 || ref.q > 1.0 ? ref.D : ref.Dv), 1e-8 * vv);
    }
  }
  if (!mixture()) return;
  // Inside the glide: the quality whose state at P has the given temperature.
  const double T = 0.5 * (bubble.T + dew.T);
  double q = 0, v = 0, vl = 0, vv = 0, h = 0, hl = 0, hv = 0;
  CompVec x{}, y{};
  std::string console;
  EXPECT_FALSE(stops([&] { TPIN(T, kP, z_, q, x, y, v, vl, vv, h, hl, hv); }, &console));
  EXPECT_TRUE(console.empty()) << console;
  const Flash ref = tp_flash(T, kP);
  EXPECT_NEAR(q, ref.q, 1e-3);
  EXPECT_NEAR(pq_flash(kP, q).T, T, 1e-3);
  EXPECT_NEAR(h, ref.h, 5.0);
}

TEST_P(InverseStates, PhaseAtTemperatureAndPressure) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  double Tc = 0, Pc = 0, vc = 0;
  CRITW(z_, Tc, Pc, vc);
  const struct {
    const char* what;
    double T;
    int iphase;
  } cases[] = {{"liquid", bubble.T - 10.0, kSubcooled},
               {"vapour", dew.T + 10.0, kSuperheated},
               {"above the critical temperature", Tc + 5.0, kSupercritical},
               {"between bubble and dew points", 0.5 * (bubble.T + dew.T), kTwoPhase}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int iphase = 99;
    double q = 0, vl = 0, vv = 0;
    CompVec x{}, y{};
    std::string console;
    EXPECT_FALSE(stops([&] { TPPHASE(c.T, kP, z_, iphase, q, x, y, vl, vv); }, &console));
    EXPECT_TRUE(console.empty()) << console;
    EXPECT_EQ(iphase, c.iphase);
    const Flash ref = tp_flash(c.T, kP);
    switch (iphase) {
      case kSubcooled:
        EXPECT_EQ(q, -1.0);
        EXPECT_NEAR(vl, 1.0 / ref.D, 1e-8 * vl);
        break;
      case kSuperheated:
        EXPECT_EQ(q, 1.0);
        EXPECT_NEAR(vv, 1.0 / ref.D, 1e-8 * vv);
        break;
      case kSupercritical:
        EXPECT_EQ(q, 1.0);
        EXPECT_EQ(vl, vv);
        break;
      default:
        if (!mixture()) {
          EXPECT_EQ(q, 0.5);  // bubble and dew temperatures equal
          break;
        }
        // The refined tie line through z at T: the flash's phases and quality.
        EXPECT_NEAR(q, ref.q, 2e-3);
        for (int k = 1; k <= 2; ++k) {
          EXPECT_NEAR(x[k], ref.x[k], 1e-3) << k;
          EXPECT_NEAR(y[k], ref.y[k], 1e-3) << k;
        }
    }
  }
}

TEST_P(InverseStates, EntropyAtTemperatureGivesThePressureBack) {
  const Flash bubble = pq_flash(kP, 0.0), dew = pq_flash(kP, 1.0);
  HOSTCRIT.TCRIT = 0.0;
  {
    double Tc = 0, Pc = 0, vc = 0;
    CRITW(z_, Tc, Pc, vc);
    HOSTCRIT.TCRIT = Tc;
  }
  const struct {
    const char* what;
    double T;
  } one_phase[] = {{"liquid", bubble.T - 20.0}, {"vapour", dew.T + 20.0}};
  for (const auto& c : one_phase) {
    SCOPED_TRACE(c.what);
    const Flash ref = tp_flash(c.T, kP);
    double P = 0, h = 0, v = 0, q = 0, vl = 0, vv = 0, sl = 0, sv = 0;
    CompVec x{}, y{};
    STIN2(ref.s, c.T, z_, P, h, v, q, x, y, vl, vv, sl, sv);
    // A liquid's entropy hardly depends on pressure: the state found has the
    // entropy asked for and, to that, the enthalpy; a vapour gives P back.
    const Flash found = tp_flash(c.T, P);
    EXPECT_NEAR(found.s, ref.s, 2e-6);
    EXPECT_NEAR(h, ref.h, 0.1);
    if (ref.q > 1.0) {
      EXPECT_NEAR(P, kP, 0.01);
    }
  }
  // Two-phase at T: the saturation pressure (the bubble pressure of a pure
  // fluid), with the quality of the lever rule in entropy.
  const double T = mixture() ? 0.5 * (bubble.T + dew.T) : bubble.T;
  const Flash sat_liquid = tq_flash(T, 0.0), sat_vapour = tq_flash(T, 1.0);
  const double s = sat_liquid.s + 0.4 * (sat_vapour.s - sat_liquid.s);
  double P = 0, h = 0, v = 0, q = 0, vl = 0, vv = 0, sl = 0, sv = 0;
  CompVec x{}, y{};
  std::string console;
  EXPECT_FALSE(stops([&] { STIN2(s, T, z_, P, h, v, q, x, y, vl, vv, sl, sv); }, &console));
  EXPECT_TRUE(console.empty()) << console;
  if (mixture()) {
    const Flash found = tp_flash(T, P);
    EXPECT_NEAR(found.s, s, 1e-5);
    EXPECT_NEAR(found.h, h, 0.5);
    EXPECT_NEAR(found.q, q, 1e-4);
  } else {
    EXPECT_NEAR(P, sat_liquid.P, 1e-6 * P);
    EXPECT_NEAR(q, 0.4, 1e-9);
    EXPECT_NEAR(h, tq_flash(T, 0.4).h, 1e-3);
  }
  // Too close to the critical temperature the search cannot start: the case fails.
  EXPECT_TRUE(stops([&] { STIN2(s, HOSTCRIT.TCRIT - 5.0, z_, P, h, v, q, x, y, vl, vv, sl, sv); }, &console));
  EXPECT_NE(console.find("Error in calling STIN2"), std::string::npos) << console;
}

INSTANTIATE_TEST_SUITE_P(Refrigerants, InverseStates,
                         ::testing::Values(Refrigerant{"R134a", 1, {"R134A", ""}, {1.0, 0.0}},
                                           Refrigerant{"R32_R134a", 2, {"R32", "R134A"}, {0.3, 0.7}}),
                         [](const ::testing::TestParamInfo<Refrigerant>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace condenser
