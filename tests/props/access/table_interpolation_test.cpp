// Table lookups on a table whose node values follow known functions: values
// inside the table come back from those functions, the bracket logic avoids
// empty nodes, and requests the table cannot answer go to the library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "library/error_sentinel.h"
#include "library/saturation/phase_codes.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "platform/console.h"
#include "platform/temp_folder.h"
#include "props/access/library_wrappers.h"
#include "props/access/property_access.h"
#include "props/access/run_quietly.h"
#include "props/access/synthetic_table.h"
#include "props/access/table_lookup.h"
#include "props/access/table_rows.h"
#include "sim_services/case_failure.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

using testing::SyntheticTable;

class TableInterpolationTest : public platform_test::TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    valmeko::FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/R134A.FLD";
    int ierr = 0;
    std::string herr;
    valmeko::SETUP(1, files, "", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
  }
  void SetUp() override {
    TempFolderTest::SetUp();
    SyntheticTable::install();
    z_[1] = 1.0;
    RUNMODE.IRUN = 0;
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    HOSTCRIT = HostCrit{};
    TempFolderTest::TearDown();
  }
  // Linear interpolation between the rows around P, as the table does.
  static double between_rows(double P, const std::function<double(double)>& row_value) {
    const int f = static_cast<int>((P - SyntheticTable::kPlow) / SyntheticTable::kDp) + 1;
    const double p0 = SyntheticTable::row_pressure(f), p1 = SyntheticTable::row_pressure(f + 1);
    const double g = (P - p0) / (p1 - p0);
    return row_value(p0) + (row_value(p1) - row_value(p0)) * g;
  }
  // Enthalpy of the grid of row pressure p at temperature T (inverse of the node temperature).
  static double grid_enthalpy(double p, double T) { return (T - 200.0 - 0.001 * p) / (0.002 + 1e-8 * p); }
  CompVec z_{};
};

TEST_F(TableInterpolationTest, RowLocationAtTheTableEdges) {
  const double pch = 4059.0;
  EXPECT_TRUE(table_admits(500.0));
  EXPECT_TRUE(table_admits(2500.0));
  EXPECT_FALSE(table_admits(499.999));
  EXPECT_FALSE(table_admits(2500.001));
  EXPECT_EQ(lower_row(500.0, pch, true), 1);
  EXPECT_EQ(lower_row(1499.9, pch, true), 2);
  EXPECT_EQ(lower_row(2500.0, pch, true), 4);  // the last row: f = NP - 1 and g = 1
  EXPECT_DOUBLE_EQ(pressure_fraction(4, 2500.0), 1.0);
  TABLEHDR.IUSETB = 0;
  EXPECT_FALSE(table_admits(1000.0));
}

// While the scan index lives the row pair of the last pressure is kept: a
// look-up with another critical pressure (one between P and the upper row,
// where the library must answer, or one below P) or at another pressure in
// between, and the table switched off, must each get what they get alone.
TEST_F(TableInterpolationTest, KeptRowPairAnswersOnlyItsPressureAndCriticalPressure) {
  struct Placed {
    bool found = false;
    int f = -1;
    double g = -1.0;
  };
  auto place = [](double P, double pch) {
    RowPair rows;
    rows.pch = pch;
    Placed p;
    p.found = place_rows(P, rows);
    if (p.found) {
      p.f = rows.f;
      p.g = rows.g;
    }
    return p;
  };
  const double upper_row = SyntheticTable::row_pressure(3);
  struct Request {
    double P, pch;
  };
  const std::vector<Request> requests = {{1250.0, 4059.0}, {1250.0, upper_row - 1.0}, {1250.0, 4059.0},
                                         {1250.0, 1000.0}, {1250.0, 4059.0}, {2300.0, 4059.0},
                                         {1250.0, 4059.0}, {2500.0, 4059.0}, {500.0, 4059.0}};
  std::vector<Placed> alone;
  for (const Request& r : requests) alone.push_back(place(r.P, r.pch));
  EXPECT_FALSE(alone[1].found);  // P below pch, the upper row above it
  const TableScanIndex index;
  for (std::size_t n = 0; n < requests.size(); ++n) {
    const Placed p = place(requests[n].P, requests[n].pch);
    EXPECT_EQ(p.found, alone[n].found) << n;
    EXPECT_EQ(p.f, alone[n].f) << n;
    EXPECT_EQ(p.g, alone[n].g) << n;
  }
  TABLEHDR.IUSETB = 0;
  EXPECT_FALSE(place(500.0, 4059.0).found);
}

TEST_F(TableInterpolationTest, PressureEnthalpyStateFollowsTheNodeFunctions) {
  // Enthalpies well inside the two-phase band (0.05 < q < 0.95) and outside it.
  const double pressures[] = {500.0, 730.0, 1250.0, 2011.0, 2500.0};
  const double enthalpies[] = {12000.0, 26000.0, 31500.0, 44000.0};
  for (double P : pressures) {
    for (double H : enthalpies) {
      SCOPED_TRACE(std::to_string(P) + " kPa, " + std::to_string(H) + " J/mol");
      double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0;
      CompVec X{}, Y{};
      HPINTB(P, H, z_, T, Q, X, Y, VL, VV, HL, HV);
      const double q = SyntheticTable::quality(P, H);
      if (q > 0.05 && q < 0.95) {
        // The node temperature is bilinear in P and h: the interpolation reproduces it.
        EXPECT_NEAR(T, SyntheticTable::temperature(P, H), 1e-9);
      }
      EXPECT_NEAR(HL, SyntheticTable::hl(P), 1e-9);
      EXPECT_NEAR(HV, SyntheticTable::hv(P), 1e-9);
      EXPECT_NEAR(Q, std::clamp(q, 0.0, 1.0), 1e-12);
      EXPECT_NEAR(X[1] + X[2] + X[3] + X[4] + X[5] + X[6], 1.0, 1e-12);
    }
  }
}

TEST_F(TableInterpolationTest, EmptyNodesWidenTheEnthalpySpan) {
  const double P = 1250.0, H = 31500.0;  // columns 6 and 7 of rows 2 and 3
  TABLEGRID.QTAB[6][2] = kFailedCell;
  TABLEGRID.QTAB[7][3] = kFailedCell;
  double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
  HPINTB(P, H, z_, T, Q, X, Y, VL, VV, HL, HV);
  // Linear in h along a row, so the wider span gives the same value.
  EXPECT_NEAR(T, SyntheticTable::temperature(P, H), 1e-9);
}

TEST_F(TableInterpolationTest, EnthalpyWidenedOffTheGridGoesToTheLibrary) {
  for (int j = 1; j <= 4; ++j) TABLEGRID.QTAB[j][2] = kFailedCell;
  double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
  TABLEHDR.IERRPH = 0;
  HPINTB(1250.0, 22000.0, z_, T, Q, X, Y, VL, VV, HL, HV);
  // The library's pressure-enthalpy flash answered: a subcooled liquid whose
  // enthalpy at (T, P) is the one asked for, far from the table's 245.5 K.
  EXPECT_EQ(TABLEHDR.IERRPH, 0);
  EXPECT_GT(std::abs(T - SyntheticTable::temperature(1250.0, 22000.0)), 10.0);
  double h = 0, s = 0, cv = 0, cp = 0, w = 0, P = 1250.0;
  TPPRPW(valmeko::kPhaseLiquid, T, P, z_, h, s, cv, cp, w);
  EXPECT_NEAR(h, 22000.0, 1e-6);
}

TEST_F(TableInterpolationTest, VolumesHeatCapacityAndTransportAtTemperature) {
  struct Case {
    double P, T;
  };
  for (const Case c : {Case{600.0, 260.0}, Case{1250.0, 280.0}, Case{2300.0, 285.0}}) {
    SCOPED_TRACE(std::to_string(c.P) + " kPa, " + std::to_string(c.T) + " K");
    double VL = 0, VV = 0, CP = 0, V = 0, ETA = 0, TCX = 0;
    TPVOLTB(c.P, c.T, z_, VL, VV);
    EXPECT_NEAR(VL, SyntheticTable::vl(c.P, c.T), 1e-12);
    EXPECT_NEAR(VV, SyntheticTable::vv(c.P, c.T), 1e-11);
    TPVOL2TB(c.P, c.T, z_, VL, VV, CP);
    EXPECT_NEAR(CP, SyntheticTable::cp(c.P, c.T), 1e-10);
    V = SyntheticTable::vl(c.P, c.T);
    TRNPTB(HOSTNC.ICOMP, c.T, c.P, V, z_, ETA, TCX, kLiquidPhase);
    EXPECT_NEAR(ETA, SyntheticTable::eta_l(c.P, c.T), 1e-16);
    EXPECT_NEAR(TCX, SyntheticTable::tcx_l(c.P, c.T), 1e-16);
    TRNPTB(HOSTNC.ICOMP, c.T, c.P, V, z_, ETA, TCX, kVapourPhase);
    EXPECT_NEAR(ETA, SyntheticTable::eta_v(c.P, c.T), 1e-17);
    EXPECT_NEAR(TCX, SyntheticTable::tcx_v(c.P, c.T), 1e-17);
  }
}

// While the table index lives, the transport look-up after a volume look-up at
// the same state takes that look-up's brackets: every answer must be the one
// the transport look-up gives alone. The probes include a temperature at the
// first node of a row (bracketed there from column 1, not from column 2), a
// row with an empty second node, temperatures off the grid (the library
// answers) and a volume look-up at another state just before.
TEST_F(TableInterpolationTest, TransportAfterAVolumeLookUpAsAlone) {
  TABLEGRID.QTAB[2][4] = kEmptyNode;
  struct Probe {
    double P, T;
  };
  std::vector<Probe> probes;
  for (const double P : {SyntheticTable::row_pressure(2), 1250.0, 2300.0}) {
    const int f = static_cast<int>((P - SyntheticTable::kPlow) / SyntheticTable::kDp) + 1;
    for (const int row : {f, f + 1}) {
      for (const int j : {1, 2, 3}) {
        const double t = TABLEGRID.TTAB[j][row];
        probes.insert(probes.end(), {{P, t}, {P, t + 0.37}, {P, t - 1e-9}});
      }
    }
    probes.insert(probes.end(), {{P, 100.0}, {P, 285.0}});
  }
  struct Answer {
    double eta = 0, tcx = 0;
  };
  auto transport = [&](const Probe& p, int kph) {
    Answer a;
    TRNPTB(HOSTNC.ICOMP, p.T, p.P, SyntheticTable::vv(p.P, p.T), z_, a.eta, a.tcx, kph);
    return a;
  };
  std::vector<Answer> alone;
  for (const Probe& p : probes)
    for (const int kph : {kLiquidPhase, kVapourPhase}) alone.push_back(transport(p, kph));
  const TableScanIndex index;
  for (const std::size_t shift : {0, 1}) {
    std::size_t k = 0;
    for (std::size_t n = 0; n < probes.size(); ++n) {
      const Probe& p = probes[n];
      const Probe& before = probes[(n + shift) % probes.size()];
      for (const int kph : {kLiquidPhase, kVapourPhase}) {
        SCOPED_TRACE(::testing::Message() << p.P << " kPa, " << p.T << " K, phase " << kph << ", shift " << shift);
        double v = 0.0;
        branch_volume_tp(before.P, before.T, z_, kph == kLiquidPhase, v);
        const Answer a = transport(p, kph);
        EXPECT_EQ(a.eta, alone[k].eta);
        EXPECT_EQ(a.tcx, alone[k].tcx);
        ++k;
      }
    }
  }
}

// Subcooled liquid: between grid nodes, and up to the saturated-liquid node
// where the grid node above T is two-phase (at 600 kPa and 243 K in both rows).
TEST_F(TableInterpolationTest, SubcooledLiquidVolumeAndHeatCapacity) {
  struct Case {
    double P, T;
  };
  for (const Case c : {Case{600.0, 240.0}, Case{1250.0, 240.0}, Case{2300.0, 240.0}, Case{600.0, 243.0}}) {
    SCOPED_TRACE(std::to_string(c.P) + " kPa, " + std::to_string(c.T) + " K");
    double V = 0, CP = 0;
    LIQTPTB(c.P, c.T, z_, V, CP);
    EXPECT_NEAR(V, SyntheticTable::vl(c.P, c.T), 1e-12);
    EXPECT_NEAR(CP, SyntheticTable::cp(c.P, c.T), 1e-10);
  }
}

TEST_F(TableInterpolationTest, TemperaturePressureStateAndItsQuality) {
  const double P = 1250.0, T = 290.0;
  HOSTCRIT.QLAST = 0.123;
  double Q = 0, V = 0, VL = 0, VV = 0, H = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
  TPINTB(T, P, z_, Q, X, Y, V, VL, VV, H, HL, HV);
  const double q = between_rows(P, [](double p) { return SyntheticTable::quality(p, grid_enthalpy(p, 290.0)); });
  EXPECT_NEAR(Q, q, 1e-12);
  EXPECT_NEAR(HOSTCRIT.QLAST, q, 1e-12);
  EXPECT_NEAR(H, between_rows(P, [](double p) { return grid_enthalpy(p, 290.0); }), 1e-8);
  EXPECT_NEAR(VL, SyntheticTable::vl(P, T), 1e-12);
  EXPECT_NEAR(V, (1 - Q) * VL + Q * VV, 1e-12);
}

TEST_F(TableInterpolationTest, QualityOfAnEarlierCallIsNotTakenForThisOne) {
  // Row 3 holds no node with values between its ends: the call finds no
  // bracket in its upper row, so the library answers and QLAST stays.
  for (int j = 2; j <= SyntheticTable::kGrid - 1; ++j) TABLEGRID.QTAB[j][3] = kFailedCell;
  HOSTCRIT.QLAST = 0.123;
  double Q = 0, V = 0, VL = 0, VV = 0, H = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
  TPINTB(290.0, 1250.0, z_, Q, X, Y, V, VL, VV, H, HL, HV);
  EXPECT_EQ(HOSTCRIT.QLAST, 0.123);
  EXPECT_NE(Q, 0.123);
}

TEST_F(TableInterpolationTest, StateAtPressureAndQuality) {
  for (double P : {500.0, 1250.0, 2400.0}) {
    for (double q : {0.1, 0.4, 0.85}) {
      SCOPED_TRACE(std::to_string(P) + " kPa, q " + std::to_string(q));
      double H = 0, T = 0, V = 0, VL = 0, VV = 0, HL = 0, HV = 0;
      CompVec X{}, Y{};
      PXQTB(P, q, z_, H, T, X, Y, V, VL, VV, HL, HV);
      // The node quality is linear in h and the saturation enthalpies linear in P.
      EXPECT_NEAR(H, SyntheticTable::hl(P) + q * (SyntheticTable::hv(P) - SyntheticTable::hl(P)), 1e-8);
      EXPECT_NEAR(HL, SyntheticTable::hl(P), 1e-9);
      EXPECT_NEAR(V, (1 - q) * VL + q * VV, 1e-12);
      // A pure refrigerant: the mass quality is the molar one, one lookup.
      double H2 = 0, T2 = 0;
      PXQWTB(P, q, z_, 0.0, H2, T2, X, Y, V, VL, VV, HL, HV);
      EXPECT_EQ(H2, H);
      EXPECT_EQ(T2, T);
    }
  }
}

TEST_F(TableInterpolationTest, SaturationAtPressureFromTheSaturationColumns) {
  const double P = 1730.0;
  CompVec X = z_, Y{};
  double T = 0, H = 0, VL = 0, VV = 0;
  BBLPTH(P, X, Y, T, H, VL, VV, true);
  EXPECT_NEAR(T, SyntheticTable::t_bubble(P), 1e-10);
  EXPECT_NEAR(H, SyntheticTable::hl(P), 1e-9);
  BBLPTH(P, X, Y, T, H, VL, VV, false);
  EXPECT_NEAR(T, SyntheticTable::t_dew(P), 1e-10);
  EXPECT_NEAR(H, SyntheticTable::hv(P), 1e-9);
  int ierr = valmeko::kErrorNotSet;
  BBLPTB(P, X, Y, T, VL, VV, true, ierr);
  EXPECT_NEAR(T, SyntheticTable::t_bubble(P), 1e-10);
  EXPECT_EQ(ierr, valmeko::kErrorNotSet);  // the table path leaves the code alone
}

TEST_F(TableInterpolationTest, EmptySaturationNodeSendsTheRequestToTheLibrary) {
  TABLEGRID.QTAB[SyntheticTable::kGrid + 1][3] = kFailedCell;
  CompVec X = z_, Y{};
  double T = 0, VL = 0, VV = 0;
  int ierr = 0;
  BBLPTB(1250.0, X, Y, T, VL, VV, true, ierr);
  // The library's bubble point, not the table's: its saturation at that
  // temperature gives the pressure back.
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(std::abs(T - SyntheticTable::t_bubble(1250.0)), 10.0);
  CompVec X2 = z_, Y2{};
  double P = 0, VL2 = 0, VV2 = 0;
  SATTW(T, X2, Y2, P, VL2, VV2, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(P, 1250.0, 1e-6);
  EXPECT_NEAR(VL, VL2, 1e-9 * VL2);
}

TEST_F(TableInterpolationTest, SaturationAtTemperatureBracketsTheRows) {
  const double T = SyntheticTable::t_bubble(1400.0);
  CompVec X = z_, Y{};
  double P = 0, VL = 0, VV = 0;
  int ierr = 0;
  BBLTTB(T, X, Y, P, VL, VV, true, ierr);
  EXPECT_NEAR(P, 1400.0, 1e-9);
  EXPECT_EQ(ierr, 0);
  // Below the first row's bubble temperature the library answers: the
  // refrigerant's own saturation pressure (the table would give 400 kPa), which
  // its saturation at pressure turns back into the temperature.
  const double T_low = SyntheticTable::t_bubble(400.0);
  BBLTTB(T_low, X, Y, P, VL, VV, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(P, 162.0, 3.0);  // R134A boils at about 164 kPa at 258.15 K
  CompVec X2 = z_, Y2{};
  double T2 = 0, VL2 = 0, VV2 = 0;
  SATPW(P, X2, Y2, T2, VL2, VV2, true, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(T2, T_low, 1e-8);
}

// The look-up hands the failure to its caller: it neither writes to the console,
// nor waits for the user, nor ends the process.
TEST_F(TableInterpolationTest, SaturatedStateAboveTheCriticalPressureFailsTheCase) {
  double Tc = 0, Pc = 0, vc = 0;
  CRITW(z_, Tc, Pc, vc);
  ASSERT_GT(Pc, 4000.0);
  CompVec X = z_, Y{};
  double T = 0, H = 0, VL = 0, VV = 0;
  EXPECT_FALSE(run_quietly([&] { BBLPTH(Pc + 0.5e-8, X, Y, T, H, VL, VV, true); }).failed);
  RUNMODE.IRUN = 0;
  const Outcome o = run_quietly([&] { BBLPTH(Pc + 2e-8, X, Y, T, H, VL, VV, true); });
  EXPECT_TRUE(o.failed);
  EXPECT_EQ(o.console, "");
  ASSERT_FALSE(o.failure.lines.empty());
  EXPECT_EQ(o.failure.lines.front(), " Error in calling BBLPTh, P>Pcrit");
  EXPECT_TRUE(o.failure.pause);
}

}  // namespace
}  // namespace condenser
