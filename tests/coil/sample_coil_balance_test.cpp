// The R134a sample coil of examples/r134a (3 rows of 12 tubes, 3 circuits),
// read and set up as the driver does and solved once per operating point on
// the real property library, with and without the look-up table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "coil/coil_solver.h"
#include "correlations/moist_air.h"
#include "driver/driver.h"
#include "driver/driver_test_support.h"
#include "driver/main_program.h"
#include "driver/operating_conditions.h"
#include "library/flash/quality_flash.h"
#include "library/flash/tp_flash.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

namespace fs = std::filesystem;

constexpr int kSlot = kDriverSlot;

// The sample case in a fresh working folder: its coil, operating conditions
// and look-up table, the project's fluid files, and the coil set up as the
// driver sets it up before its first coil run.
class SampleCoil : public testing::DriverFolderTest {
 protected:
  void SetUp() override {
    DriverFolderTest::SetUp();
    const fs::path sample = fs::path(PROJECT_SOURCE_DIR) / "examples" / "r134a";
    for (const char* folder : {"hx", "table"}) fs::copy(sample / folder, folder);
    for (const char* folder : {"diag", "results"}) fs::create_directory(folder);
    fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", "fluids");
    set_diagnostic_stream(&diag_);
  }
  void TearDown() override {
    set_diagnostic_stream(nullptr);
    DriverFolderTest::TearDown();
  }

  // Loads the case with the table switch (1 table, 0 library only).
  void load(int table_switch) {
    const auto outcome = testing::run_captured([table_switch] {
      RUNMODE.IRUN = 0;
      read_lookup_table();
      TABLEHDR.IUSETB = table_switch;
      load_refrigerant();
      read_run_inputs();
      COILGEO.IWARN = 1;
      CIRINI(kSlot);
      DISTR4(kSlot);
      EDGEFAC(kSlot);
      DOTPRD(REFCOMP.XMOLE, REFCOMP.WM, REFCOMP.WMIX);
    });
    ASSERT_FALSE(outcome.stopped) << outcome.console;
    T_in_ = OPCOND.VAL6 + 273.15;
    P_in_ = OPCOND.VAL5;
    CompVec x{}, y{};
    double q = 0, v = 0, vl = 0, vv = 0, h = 0, hl = 0, hv = 0;
    TPINTB(T_in_, P_in_, REFCOMP.XMOLE, q, x, y, v, vl, vv, h, hl, hv);
    h_in_ = h / REFCOMP.WMIX;
  }

  struct Outlet {
    double T = 0, P = 0, h = 0, x = 0;
  };

  // One coil run at the case's inlet state with flow rmass (kg/s) and air at tair (K).
  Outlet solve(double rmass, double tair) {
    Outlet out;
    diag_.str("");
    outcome_ = HXCOIL(kSlot, rmass, h_in_, P_in_, tair, OPCOND.PAIR, OPCOND.RHAIR, out.T, out.P, out.h, out.x);
    return out;
  }

  CoilOutcome outcome_;  // of the last solve

  std::ostringstream diag_;
  double T_in_ = 0, P_in_ = 0, h_in_ = 0;
};

// Molar enthalpy (J/mol) from the library's flashes: at (T, P), or on the
// saturation line at P with molar quality q when 0 < q < 1.
double library_enthalpy(double T, double P, double q, double& T_flash) {
  double D = 0, Dl = 0, Dv = 0, qf = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  T_flash = T;
  if (q > 0.0 && q < 1.0) {
    valmeko::PQFLSH(P, q, REFCOMP.XMOLE, valmeko::kQualityMolar, T_flash, D, Dl, Dv, x, y, e, h, s, cv, cp, w, ierr,
                    herr);
  } else {
    valmeko::TPFLSH(T, P, REFCOMP.XMOLE, D, Dl, Dv, x, y, qf, e, h, s, cv, cp, w, ierr, herr);
  }
  EXPECT_EQ(ierr, 0) << herr;
  return h;
}

// Enthalpy rise (kJ/kg of moist air) of air of humidity ratio W heated from
// t1 to t2 at pressure P: the integral of its specific heat by Simpson's rule,
// independent of where the coil sampled that specific heat.
double moist_air_enthalpy_rise(double t1, double t2, double P, double W) {
  constexpr int kIntervals = 8;
  const double step = (t2 - t1) / kIntervals;
  double sum = 0;
  for (int j = 0; j <= kIntervals; ++j) {
    double rh = 0, w = W, cp = 0, R = 0, mu = 0, k = 0;
    AIRPRP(kHumidityRatioAlone, t1 + j * step, P, rh, w, cp, R, mu, k);
    sum += cp * (j == 0 || j == kIntervals ? 1 : j % 2 == 1 ? 4 : 2);
  }
  return sum * step / 3.0;
}

std::vector<int> circuit_outlets() {
  std::vector<int> outlets;
  for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i)
    if (COILGEO.CONN[kSlot][i] == kOutletHeader) outlets.push_back(i);
  return outlets;
}

class SampleCoilBalance : public SampleCoil, public ::testing::WithParamInterface<int> {};

// The heat the refrigerant gives up (library enthalpies at the coil inlet and
// outlet), the sum of the tube heats and the heat the air takes up (each
// tube's air flow times its moist-air enthalpy rise) agree within 0.1 %; the
// circuits leave at one pressure; no air leaves warmer than the refrigerant
// entering its tube. At the sample flow the outlet is two-phase; at 60 % of it
// the liquid leaves subcooled.
TEST_P(SampleCoilBalance, HeatPressureAndAirTemperatureBalances) {
  load(GetParam());
  const double M_air = COILGEO.AIRM[kSlot];
  double rh = OPCOND.RHAIR, W = 0, cp = 0, R = 0, mu = 0, k = 0;
  AIRPRP(kRelativeHumidityGiven, OPCOND.TAIR, OPCOND.PAIR, rh, W, cp, R, mu, k);

  for (const double flow_share : {1.0, 0.6}) {
    SCOPED_TRACE(flow_share);
    CIRINI(kSlot);  // each operating point starts from the tube-count shares
    const double rmass = OPCOND.RMASS * flow_share;
    const Outlet out = solve(rmass, OPCOND.TAIR);
    ASSERT_EQ(COILRES.ISTAT, 1);
    EXPECT_EQ(diag_.str(), "");
    EXPECT_EQ(out.x > 0.0, flow_share == 1.0) << "outlet quality " << out.x;

    // Refrigerant side from the library, whichever source the coil used.
    double T_flash = 0;
    const double h_in = library_enthalpy(T_in_, P_in_, 1.0, T_flash) / REFCOMP.WMIX;
    const double h_out = library_enthalpy(out.T, out.P, out.x, T_flash) / REFCOMP.WMIX;
    if (out.x > 0.0) {
      EXPECT_NEAR(out.T, T_flash, 0.01) << "two-phase outlet off the saturation temperature";
    }
    const double Q_refrigerant = rmass * (h_in - h_out);

    double Q_tubes = 0, Q_air = 0;
    for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
      if (COILGEO.CONN[kSlot][i] == kUnusedTube) continue;
      const double t1 = TUBEAIR.TAIRT[kSlot][1][i], t2 = TUBEAIR.TAIRT[kSlot][2][i];
      const double Q_tube_air = AIRDIST.AIRFR[kSlot][i] * M_air * moist_air_enthalpy_rise(t1, t2, OPCOND.PAIR, W);
      EXPECT_NEAR(Q_tube_air, TUBEQ.QTUBE[i], 1e-3 * std::abs(TUBEQ.QTUBE[i]) + 1e-9) << "tube " << i;
      Q_tubes += TUBEQ.QTUBE[i];
      Q_air += Q_tube_air;
    }
    EXPECT_GT(Q_tubes, 0.0);
    EXPECT_NEAR(Q_tubes, Q_refrigerant, 1e-3 * Q_refrigerant);
    EXPECT_NEAR(COILRES.QCOIL, Q_refrigerant, 1e-3 * Q_refrigerant);
    EXPECT_NEAR(Q_air, Q_refrigerant, 1e-3 * Q_refrigerant);

    // One outlet per circuit, all at one pressure, and the coil outlet their mean.
    const std::vector<int> outlets = circuit_outlets();
    ASSERT_EQ(outlets.size(), 3u);
    double p_low = 1e30, p_high = -1e30, inlet_shares = 0;
    for (int i : outlets) {
      p_low = std::min(p_low, TUBEP.PREF[kSlot][2][i]);
      p_high = std::max(p_high, TUBEP.PREF[kSlot][2][i]);
    }
    for (int c = 1; c <= CIRCUIT->NINL[kSlot]; ++c) inlet_shares += CIRCUIT->FRAC[kSlot][CIRCUIT->INLTUB[kSlot][c]];
    EXPECT_LT(p_high - p_low, 0.5);
    EXPECT_NEAR(inlet_shares, 1.0, 1e-3);
    EXPECT_GE(out.P, p_low - 1e-9);
    EXPECT_LE(out.P, p_high + 1e-9);
    EXPECT_LT(p_high, P_in_);

    // Air: warmed by every tube, never above the refrigerant entering that tube
    // (so never above the coil's refrigerant inlet), and warmer behind every row.
    for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
      if (COILGEO.CONN[kSlot][i] == kUnusedTube) continue;
      const double t1 = TUBEAIR.TAIRT[kSlot][1][i], t2 = TUBEAIR.TAIRT[kSlot][2][i];
      EXPECT_GE(t1, OPCOND.TAIR) << "tube " << i;
      EXPECT_GT(t2, t1) << "tube " << i;
      EXPECT_LT(t2, TUBET.TREF[kSlot][1][i]) << "tube " << i;
      EXPECT_LT(t2, T_in_) << "tube " << i;
    }
    double behind_previous = OPCOND.TAIR;
    for (int r = 1; r <= COILGEO.NROW[kSlot]; ++r) {
      const double behind = COILRES.TAROW[2][static_cast<std::size_t>(r - 1)];
      EXPECT_GT(behind, behind_previous) << "row " << r;
      EXPECT_LT(behind, T_in_) << "row " << r;
      behind_previous = behind;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TableAndLibrary, SampleCoilBalance, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("Table") : std::string("LibraryOnly");
                         });

// Air hotter than the entering vapour. Every tube took its air at 0.1 K below
// its refrigerant, so the refrigerant drifted down from pass to pass, was
// cooled by air hotter than itself and the coil never converged (coil solver);
// the tubes now meet the true air. The vapour takes heat from the air and
// leaves between its inlet and the air, every tube's air cools towards the
// vapour in it, and the coil converges. The next run of a sound operating point
// starts with a clean status.
TEST_F(SampleCoil, AirHotterThanTheVapourHeatsIt) {
  load(1);
  const double hot_air = T_in_ + 10.0;
  const Outlet out = solve(OPCOND.RMASS, hot_air);
  EXPECT_EQ(COILRES.ISTAT, 1);
  EXPECT_EQ(outcome_.status, CoilStatus::kConverged);
  EXPECT_EQ(diag_.str(), "");
  EXPECT_LT(COILRES.QCOIL, 0.0);
  EXPECT_NEAR(COILRES.QCOIL, OPCOND.RMASS * (h_in_ - out.h), 1e-12);
  EXPECT_EQ(out.x, 1.0);
  EXPECT_GT(out.T, T_in_);
  EXPECT_LE(out.T, hot_air);
  for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
    if (COILGEO.CONN[kSlot][i] == kUnusedTube) continue;
    const double t1 = TUBEAIR.TAIRT[kSlot][1][i], t2 = TUBEAIR.TAIRT[kSlot][2][i];
    EXPECT_LE(t2, t1) << "tube " << i;
    EXPECT_LE(t1, hot_air) << "tube " << i;
    EXPECT_GE(t2, TUBET.TREF[kSlot][1][i]) << "tube " << i;
    EXPECT_LE(TUBEQ.QTUBE[i], 0.0) << "tube " << i;
  }

  CIRINI(kSlot);
  solve(OPCOND.RMASS, OPCOND.TAIR);
  EXPECT_EQ(COILRES.ISTAT, 1);
  EXPECT_EQ(outcome_.status, CoilStatus::kConverged);
  EXPECT_EQ(diag_.str(), "");
}

}  // namespace
}  // namespace condenser
