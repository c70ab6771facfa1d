// A small coil at fixed refrigerant flows low enough that the refrigerant is
// cooled down to the air: the second law in every tube, the heat balances of
// the tubes and of the coil, and the trends with the flow; and the three tube
// sections under air warmer than the refrigerant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "coil/coil_solver.h"
#include "coil/tube_sections.h"
#include "coil_fixture.h"
#include "correlations/moist_air.h"
#include "library/flash/tp_flash.h"
#include "library/setup/setup.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

using testing::kSlot;

constexpr double kAirIn = 303.15;     // K
constexpr double kPressureIn = 1400;  // kPa
constexpr double kTempIn = 353.15;    // K
constexpr double kAirPressure = 101.325;
constexpr double kHumidity = 0.4;
// Temperatures may differ from a bound by the outlet iteration's tolerance.
constexpr double kTemperatureSlack = 0.01;  // K

// Three rows of four tubes (7.94 mm tubes at 22 mm by 19.05 mm pitches, 500 mm
// long, plain fins at 1.6 mm pitch), one circuit against the air:
// 9 -> 12, 8 -> 5, 1 -> 4; uniform air, two segments per tube.
void load_small_coil() {
  testing::reset_coil_blocks();
  testing::set_rows(4, 4, 4);
  testing::set_connections("2 3 4 0 1 5 6 7 10 11\n12 8\n");
  auto& g = COILGEO;
  g.DI[kSlot] = 7.30 / 1000;
  g.DO[kSlot] = 7.94 / 1000;
  g.PT[kSlot] = 22.0 / 1000;
  g.PR[kSlot] = 19.05 / 1000;
  g.TLEN[kSlot] = 800.0 / 1000;
  g.HFACE[kSlot] = (110.0 - 6) / 1000;
  g.YOFF[kSlot] = (25.0 - 3) / 1000;
  g.DEQ[kSlot] = 2 * std::sqrt(22.0 * 19.05 / 3.141590118408203) / 1000;
  g.FPITCH[kSlot] = 1.6 / 1000;
  g.FTHK[kSlot] = 0.10 / 1000;
  g.KFIN[kSlot] = 0.237;
  g.KTUBE[kSlot] = 0.386;
  g.ISURF[kSlot] = 1;
  g.IFIN[kSlot] = 1;
  g.NROW[kSlot] = 3;
  g.NTUBE[kSlot] = 12;
  g.AIRM[kSlot] = 0.2;
  auto& p = AIRPROF;
  p.NPROF[kSlot] = 2;
  p.HPROF[kSlot][1] = 0.0;
  p.HPROF[kSlot][2] = g.HFACE[kSlot];
  p.VPROF[kSlot][1] = p.VPROF[kSlot][2] = 1.0;
  CIRINI(kSlot);
  DISTR4(kSlot);
  EDGEFAC(kSlot);
  HXMULT.HMULTA[kSlot] = HXMULT.HMULTR[kSlot] = HXMULT.DPMULT[kSlot] = 1.0;
  COILOPT.NSEG[kSlot] = 2;
  COILOPT.IAIRC[kSlot] = 0;
}

// Specific enthalpy (kJ/kg) of R134a at (T, P) from the library's flash.
double enthalpy_tp(double T, double P) {
  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::TPFLSH(T, P, REFCOMP.XMOLE, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  return h / REFCOMP.WMIX;
}

// Enthalpy rise (kJ/kg) of moist air of humidity ratio W from t1 to t2: its
// specific heat integrated by Simpson's rule.
double moist_air_enthalpy_rise(double t1, double t2, double W) {
  constexpr int kIntervals = 8;
  const double step = (t2 - t1) / kIntervals;
  double sum = 0;
  for (int j = 0; j <= kIntervals; ++j) {
    double rh = 0, w = W, cp = 0, R = 0, mu = 0, k = 0;
    AIRPRP(kHumidityRatioAlone, t1 + j * step, kAirPressure, rh, w, cp, R, mu, k);
    sum += cp * (j == 0 || j == kIntervals ? 1 : j % 2 == 1 ? 4 : 2);
  }
  return sum * step / 3.0;
}

struct CoilRun {
  double rmass = 0, Q = 0, T_out = 0, P_out = 0, h_out = 0;
};

// R134a from the property library (no look-up table) into the small coil.
class LowFlowCoil : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    load_small_coil();
    COILGEO.IWARN = 1;
    testing::use_library_r134a();
    if (HasFatalFailure()) return;
    h_in_ = enthalpy_tp(kTempIn, kPressureIn);
    set_diagnostic_stream(&diag_);
  }
  void TearDown() override {
    set_diagnostic_stream(nullptr);
    TempFolderTest::TearDown();
  }

  // One coil run at fixed flow rmass (kg/s), from the tube-count flow shares.
  CoilRun solve(double rmass) {
    CIRINI(kSlot);
    CoilRun run;
    run.rmass = rmass;
    double x = 0;
    HXCOIL(kSlot, rmass, h_in_, kPressureIn, kAirIn, kAirPressure, kHumidity, run.T_out, run.P_out, run.h_out, x);
    run.Q = COILRES.QCOIL;
    return run;
  }

  std::ostringstream diag_;
  double h_in_ = 0;
};

// The tube's air was taken 0.1 K below its refrigerant once the refrigerant
// had cooled down to the air, so the refrigerant and the air leaving the tubes
// fell below the entering air (coil solver); every tube now meets its true air.
// At each low flow: no refrigerant or air temperature below the entering air,
// heat from the warmer side to the colder in every tube, each tube's heat the
// same on the refrigerant and the air side, the tubes' heats adding up to the
// coil's, and the coil's heat below what cooling the refrigerant to the air
// would give. With the flow, the heat rises and the outlet warms.
TEST_F(LowFlowCoil, SecondLawAndBalancesAtLowFlows) {
  double rh = kHumidity, W = 0, cp = 0, R = 0, mu = 0, k = 0;
  AIRPRP(kRelativeHumidityGiven, kAirIn, kAirPressure, rh, W, cp, R, mu, k);
  std::vector<CoilRun> runs;
  for (const double rmass : {0.003, 0.004, 0.006, 0.008}) {
    SCOPED_TRACE(rmass);
    const CoilRun run = solve(rmass);
    EXPECT_EQ(COILRES.ISTAT, 1) << diag_.str();
    EXPECT_GE(run.T_out, kAirIn - kTemperatureSlack);
    double Q_tubes = 0;
    for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
      SCOPED_TRACE(i);
      const double T_ref_in = TUBET.TREF[kSlot][1][i], T_ref_out = TUBET.TREF[kSlot][2][i];
      const double T_air_in = TUBEAIR.TAIRT[kSlot][1][i], T_air_out = TUBEAIR.TAIRT[kSlot][2][i];
      const double Q = TUBEQ.QTUBE[i];
      for (const double T : {T_ref_in, T_ref_out, T_air_in, T_air_out}) EXPECT_GE(T, kAirIn - kTemperatureSlack);
      // The air moves towards the refrigerant entering the tube, never past it.
      const double gap = T_ref_in - T_air_in;
      EXPECT_GE((T_air_out - T_air_in) * gap, -kTemperatureSlack * std::abs(gap));
      EXPECT_LE(std::abs(T_air_out - T_air_in), std::abs(gap) + kTemperatureSlack);
      const double m_ref = rmass * CIRCUIT->FRAC[kSlot][i];
      const double Q_ref = m_ref * (TUBEH.HREF[kSlot][1][i] - TUBEH.HREF[kSlot][2][i]);
      const double Q_air = AIRDIST.AIRFR[kSlot][i] * COILGEO.AIRM[kSlot] * moist_air_enthalpy_rise(T_air_in, T_air_out, W);
      EXPECT_NEAR(Q_ref, Q, 1e-3 * std::abs(Q) + 1e-7);
      EXPECT_NEAR(Q_air, Q, 1e-3 * std::abs(Q) + 1e-7);
      Q_tubes += Q;
    }
    EXPECT_NEAR(Q_tubes, run.Q, 1e-3 * run.Q);
    const double Q_to_air_temperature = rmass * (h_in_ - enthalpy_tp(kAirIn, run.P_out));
    EXPECT_LE(run.Q, Q_to_air_temperature * (1 + 1e-4));
    runs.push_back(run);
  }
  // At the lowest flow the liquid leaves at the air temperature.
  EXPECT_LT(runs.front().T_out, kAirIn + 0.1);
  for (std::size_t j = 1; j < runs.size(); ++j) {
    EXPECT_GT(runs[j].Q, runs[j - 1].Q) << runs[j].rmass;
    EXPECT_GE(runs[j].T_out, runs[j - 1].T_out - kTemperatureSlack) << runs[j].rmass;
  }
}

// Little air for much refrigerant: the first guess of the air behind the rows,
// as if all the heat went into that air, lay far above the refrigerant's inlet
// temperature, and the tubes behind the first row heated the vapour beyond the
// property library's range (coil solver); the guess now stops at the inlet
// temperature. No refrigerant or air is ever hotter than the entering vapour.
TEST_F(LowFlowCoil, LittleAirHeatsNothingAboveTheInlet) {
  COILGEO.AIRM[kSlot] = 0.002;
  solve(0.006);
  EXPECT_EQ(COILRES.ISTAT, 1);
  EXPECT_EQ(diag_.str(), "");
  for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
    SCOPED_TRACE(i);
    for (const double T : {TUBET.TREF[kSlot][1][i], TUBET.TREF[kSlot][2][i], TUBEAIR.TAIRT[kSlot][1][i],
                           TUBEAIR.TAIRT[kSlot][2][i]}) {
      EXPECT_LE(T, kTempIn + kTemperatureSlack);
      EXPECT_GE(T, kAirIn - kTemperatureSlack);
    }
  }
}

// The three sections with the air entering a piece warmer than the
// refrigerant (the conductances of the coil's last tube): the liquid and the
// vapour take heat from the air and leave between their inlet and the air;
// the condensing piece exchanges no heat.
TEST_F(LowFlowCoil, AirWarmerThanTheRefrigerant) {
  solve(0.003);
  const double WR = 0.0015, CPA = 1.01, WA = 0.01;
  {
    SCOPED_TRACE("subcooled");
    const double T_air = 320.0;  // below the bubble point (52.4 C): the liquid stays liquid
    const double T_liq = 310.0, h_liq = enthalpy_tp(T_liq, kPressureIn);
    double cpl = 0, TOUT = 0, Q = 0, POUT = 0, HOUT = 0, XOUT = 0, TAO = 0;
    SUBCTB(kPressureIn, h_liq, T_liq, 0.0, cpl, WR, kPressureIn, TOUT, 1.0, 1.0, T_air, CPA, WA, 1.0, 1.0, Q, POUT,
           HOUT, XOUT, TAO);
    EXPECT_LT(Q, 0.0);
    EXPECT_NEAR(HOUT, h_liq - Q / WR, 1e-6);
    EXPECT_GT(TOUT, T_liq);
    EXPECT_LE(TOUT, T_air + kTemperatureSlack);
    EXPECT_LT(TAO, T_air);
    EXPECT_GE(TAO, T_liq);
  }
  {
    SCOPED_TRACE("superheated");
    const double T_air = 340.0;
    const double T_vap = 325.0, h_vap = enthalpy_tp(T_vap, 1000.0);  // 12.6 K above the dew point
    double Q = 0, POUT = 0, HOUT = 0, TOUT = 0, XOUT = 0, V = 0, F = 0, cpr = 0, hr = 0, ua = 0, eps = 0, cmin = 0;
    int iter = 0;
    SUPHT(kSlot, 1, 1000.0, h_vap, T_vap, 1.0, WR, 1000.0, T_vap, 1.0, 1.0, T_air, CPA, WA, 1.0, 1.0, Q, POUT, HOUT,
          TOUT, XOUT, V, F, cpr, hr, ua, eps, cmin, iter, 0, 1, 0);
    EXPECT_GT(Q, 0.0);  // heat gained by the vapour
    EXPECT_EQ(F, 1.0);
    EXPECT_GT(TOUT, T_vap);
    EXPECT_LE(TOUT, T_air + kTemperatureSlack);
    EXPECT_LE(Q, WA * CPA * (T_air - T_vap));
  }
  {
    SCOPED_TRACE("two-phase");
    // Saturated R134a at 1400 kPa (52.4 C) halfway condensed, and air at and above it.
    const double h_liq = enthalpy_tp(300.0, kPressureIn), h_vap = enthalpy_tp(kTempIn, kPressureIn);
    const double T_sat = 325.56;
    for (const double air : {T_sat, 340.0}) {
      double Q = 1, POUT = 0, HOUT = 0, TOUT = 0, XOUT = 0.5, F = 0;
      TUBE2P(1, kPressureIn, 0.5 * (h_liq + h_vap), T_sat, 0.5, WR, kPressureIn, T_sat, 1.0, 1.0, air, CPA, WA, 1.0,
             1.0, Q, POUT, HOUT, TOUT, XOUT, F);
      EXPECT_EQ(Q, 0.0) << air;
      EXPECT_EQ(HOUT, 0.5 * (h_liq + h_vap)) << air;
      EXPECT_EQ(F, 1.0) << air;
      EXPECT_LT(POUT, kPressureIn) << air;  // the friction drop stays
    }
  }
}

}  // namespace
}  // namespace condenser
