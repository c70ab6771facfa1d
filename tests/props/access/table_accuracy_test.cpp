// Look-up tables against the property library: at the nodes of the sample
// cases' tables the table gives back what the library computed there; between
// the nodes, at random states inside the tables (fixed seed), the interpolated
// states of HPINTB, TPINTB and PXQTB stay close to the same routines answered
// by the library (table switch 0); and a state at T and P turns back into T
// through its enthalpy, from the table and from the library. The same
// comparison on a finer table, built with rows uniform in ln P, holds the
// targets that the sample tables miss at their low-pressure end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/temp_folder.h"
#include "props/access/lookup_table_file.h"
#include "props/access/property_access.h"
#include "props/access/sample_table.h"
#include "props/access/table_builder.h"
#include "props/access/table_read.h"
#include "props/access/table_rows.h"

namespace condenser {
namespace {

struct HpState {
  double T = 0, Q = 0, VL = 0, VV = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
  // Molar volume of the state: the liquid's, the vapour's or their mixture's.
  double volume() const { return Q <= 0.0 ? VL : Q >= 1.0 ? VV : (1.0 - Q) * VL + Q * VV; }
};

struct TpState {
  double Q = 0, V = 0, VL = 0, VV = 0, H = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
};

struct PxqState {
  double H = 0, T = 0, V = 0, VL = 0, VV = 0, HL = 0, HV = 0;
  CompVec X{}, Y{};
};

// Runs `body` with the table switch set to `use_table` (1 table, 0 library).
template <class Body>
void with_switch(int use_table, Body&& body) {
  const int saved = TABLEHDR.IUSETB;
  TABLEHDR.IUSETB = use_table;
  body();
  TABLEHDR.IUSETB = saved;
}

HpState hp(double P, double H, int use_table) {
  HpState s;
  with_switch(use_table, [&] { HPINTB(P, H, REFCOMP.XMOLE, s.T, s.Q, s.X, s.Y, s.VL, s.VV, s.HL, s.HV); });
  return s;
}

TpState tp(double T, double P, int use_table) {
  TpState s;
  with_switch(use_table, [&] { TPINTB(T, P, REFCOMP.XMOLE, s.Q, s.X, s.Y, s.V, s.VL, s.VV, s.H, s.HL, s.HV); });
  return s;
}

PxqState pxq(double P, double q, int use_table) {
  PxqState s;
  with_switch(use_table, [&] { PXQTB(P, q, REFCOMP.XMOLE, s.H, s.T, s.X, s.Y, s.V, s.VL, s.VV, s.HL, s.HV); });
  return s;
}

// Saturated liquid and vapour enthalpies at P from the library.
void library_saturation_enthalpies(double P, double& hl, double& hv) {
  with_switch(0, [&] {
    CompVec x = REFCOMP.XMOLE, y = REFCOMP.XMOLE;
    double T = 0, vl = 0, vv = 0;
    BBLPTH(P, x, y, T, hl, vl, vv, true);
    x = REFCOMP.XMOLE;
    BBLPTH(P, x, y, T, hv, vl, vv, false);
  });
}

double relative(double a, double b) { return std::abs(a / b - 1.0); }

// Saturated liquid and vapour enthalpies of the table's rows, from the library.
struct RowSaturation {
  platform::OneBased<double, kMaxTableRows> hl{}, hv{};
  RowSaturation() {
    for (int i = 1; i <= TABLEHDR.NP; ++i) library_saturation_enthalpies(TABLEGRID.PTAB[i], hl[i], hv[i]);
  }
  // True when the bubble or dew line crosses enthalpy H between rows f and
  // f + 1: the state is two-phase in one row and single-phase in the other.
  bool crossing(int f, double H) const {
    auto between = [H](double a, double b) { return std::min(a, b) < H && H < std::max(a, b); };
    return between(hl[f], hl[f + 1]) || between(hv[f], hv[f + 1]);
  }
};

// Uniform numbers in [0, 1) from a fixed seed, the same on every platform.
class Draw {
 public:
  double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::mt19937_64 engine_{20261214};
};

// The rows bracketing P and the enthalpy and temperature ranges both rows' grids cover.
struct RowRange {
  int f = 0;
  double h_lo = 0, h_hi = 0, t_lo = 0, t_hi = 0;
};

RowRange row_range(double P) {
  const TableHdr& hdr = TABLEHDR;
  const TableGrid& t = TABLEGRID;
  RowRange r;
  r.f = lower_row(P, REFCOMP.PCH, false);
  const int f = r.f, nh = hdr.NH;
  r.h_lo = std::max(t.HTAB[1][f], t.HTAB[1][f + 1]);
  r.h_hi = std::min(t.HTAB[nh][f], t.HTAB[nh][f + 1]);
  r.t_lo = std::max(t.TTAB[1][f], t.TTAB[1][f + 1]);
  r.t_hi = std::min(t.TTAB[nh][f], t.TTAB[nh][f + 1]);
  return r;
}

// Bounds on the differences between a table's states and the library's.
struct Tolerances {
  double (*vapour_volume)(double P);           // relative, vapour and two-phase volumes
  double (*saturation_temperature)(double P);  // K, two-phase states of HPINTB and PXQTB
  double (*saturation_enthalpy)(double P);     // J/mol, PXQTB
  double vapour_round_trip;                    // K, T -> h -> T from the table in the vapour
};

// What a table must give between its nodes: temperature within 0.1 K, volume
// within 1 %, enthalpy within 20 J/mol, and a temperature turned into an
// enthalpy and back within 0.01 K in single phase.
constexpr double kTemperatureBound = 0.1;   // K
constexpr double kVolumeBound = 0.01;       // relative
constexpr double kEnthalpyBound = 20.0;     // J/mol
constexpr double kRoundTripBound = 0.01;    // K

constexpr Tolerances kTableTargets{[](double) { return kVolumeBound; }, [](double) { return kTemperatureBound; },
                                   [](double) { return kEnthalpyBound; }, kRoundTripBound};

// HPINTB between nodes at `states` random (P, h) inside the table.
void check_pressure_enthalpy_states(const std::string& name, int states, const Tolerances& tol) {
  const TableHdr& hdr = TABLEHDR;
  const RowSaturation saturation;
  Draw draw;
  double worst[3] = {0, 0, 0}, worst_near = 0, worst_v[3] = {0, 0, 0}, worst_near_v = 0;
  int count[3] = {0, 0, 0};
  for (int n = 0; n < states; ++n) {
    const double P = draw.between(hdr.PLOW, hdr.PHIGH);
    const RowRange r = row_range(P);
    const double H = draw.between(r.h_lo, r.h_hi);
    SCOPED_TRACE("P " + std::to_string(P) + " kPa, h " + std::to_string(H) + " J/mol");
    const HpState a = hp(P, H, 1), b = hp(P, H, 0);
    const int phase = b.Q <= 0.0 ? 0 : b.Q >= 1.0 ? 2 : 1;
    ++count[phase];
    const double dt = std::abs(a.T - b.T);
    // Phase volumes: the mixture's volume at a low quality hangs on the quality.
    const double dv = phase == 0 ? relative(a.VL, b.VL)
                      : phase == 2 ? relative(a.VV, b.VV)
                                   : std::max(relative(a.VL, b.VL), relative(a.VV, b.VV));
    // The quality follows from the saturation enthalpies, linear in P between
    // rows; they bend most towards the critical point.
    EXPECT_NEAR(a.Q, std::clamp(b.Q, 0.0, 1.0), 5e-3);
    // Where a saturation line crosses h between the rows (two-phase in one
    // row, single-phase in the other) the bend in P lies between the rows:
    // the same bounds hold there.
    if (saturation.crossing(r.f, H)) {
      worst_near = std::max(worst_near, dt);
      worst_near_v = std::max(worst_near_v, dv);
    } else {
      worst[phase] = std::max(worst[phase], dt);
      worst_v[phase] = std::max(worst_v[phase], dv);
    }
    EXPECT_LT(dv, phase == 0 ? kVolumeBound : tol.vapour_volume(P));
    EXPECT_LT(dt, phase == 1 ? tol.saturation_temperature(P) : kTemperatureBound);
  }
  std::printf(
      "%s HPINTB: %d liquid, %d two-phase, %d vapour states: worst |dT| %.3g, %.3g, %.3g K, dv/v %.3g, %.3g, %.3g; "
      "where the saturation line crosses between rows |dT| %.3g K, dv/v %.3g\n",
      name.c_str(), count[0], count[1], count[2], worst[0], worst[1], worst[2], worst_v[0], worst_v[1], worst_v[2],
      worst_near, worst_near_v);
  EXPECT_GT(count[0], 0);
  EXPECT_GT(count[1], 0);
  EXPECT_GT(count[2], 0);
}

// TPINTB between nodes at `states` random single-phase (T, P) inside the table.
void check_temperature_pressure_states(const std::string& name, int states, const Tolerances& tol) {
  const TableHdr& hdr = TABLEHDR;
  Draw draw;
  double worst_h[2] = {0, 0}, worst_v[2] = {0, 0};
  int count[2] = {0, 0};
  for (int n = 0; n < states; ++n) {
    const double P = draw.between(hdr.PLOW, hdr.PHIGH);
    const RowRange r = row_range(P);
    const double T = draw.between(r.t_lo, r.t_hi);
    SCOPED_TRACE("T " + std::to_string(T) + " K, P " + std::to_string(P) + " kPa");
    const TpState a = tp(T, P, 1), b = tp(T, P, 0);
    // The library path marks a liquid -1e-5 and a vapour 1.00001; a two-phase
    // state of a mixture lies within its glide and is left out.
    if (b.Q > 0.0 && b.Q < 1.0) continue;
    const int phase = b.Q < 0.0 ? 0 : 1;
    ++count[phase];
    const double dh = std::abs(a.H - b.H);
    const double dv = phase == 0 ? relative(a.VL, b.VL) : relative(a.VV, b.VV);
    worst_h[phase] = std::max(worst_h[phase], dh);
    worst_v[phase] = std::max(worst_v[phase], dv);
    EXPECT_LT(dh, kEnthalpyBound);
    EXPECT_LT(dv, phase == 0 ? kVolumeBound : tol.vapour_volume(P));
    EXPECT_EQ(a.Q < 0.0, phase == 0) << a.Q;
  }
  std::printf("%s TPINTB: %d liquid, %d vapour states: worst |dh| %.3g, %.3g J/mol; dv/v %.3g, %.3g\n",
              name.c_str(), count[0], count[1], worst_h[0], worst_h[1], worst_v[0], worst_v[1]);
  EXPECT_GT(count[0], 0);
  EXPECT_GT(count[1], 0);
}

// PXQTB between nodes at `states` random (P, q) inside the table.
void check_pressure_quality_states(const std::string& name, int states, const Tolerances& tol) {
  const TableHdr& hdr = TABLEHDR;
  Draw draw;
  double worst_t = 0, worst_h = 0, worst_v = 0;
  for (int n = 0; n < states; ++n) {
    const double P = draw.between(hdr.PLOW, hdr.PHIGH);
    const double q = draw.between(0.01, 0.99);
    SCOPED_TRACE("P " + std::to_string(P) + " kPa, q " + std::to_string(q));
    const PxqState a = pxq(P, q, 1), b = pxq(P, q, 0);
    const double dt = std::abs(a.T - b.T), dh = std::abs(a.H - b.H), dv = relative(a.V, b.V);
    worst_t = std::max(worst_t, dt);
    worst_h = std::max(worst_h, dh);
    worst_v = std::max(worst_v, dv);
    EXPECT_LT(dt, tol.saturation_temperature(P));
    EXPECT_LT(dh, tol.saturation_enthalpy(P));
    EXPECT_LT(dv, tol.vapour_volume(P));
  }
  std::printf("%s PXQTB: %d states: worst |dT| %.3g K, |dh| %.3g J/mol, dv/v %.3g\n", name.c_str(), states, worst_t,
              worst_h, worst_v);
}

// T -> h (TPINTB) -> T (HPINTB) at `states` random (T, P) inside the table,
// from the table and from the library.
void check_temperature_round_trip(const std::string& name, int states, const Tolerances& tol) {
  const TableHdr& hdr = TABLEHDR;
  const RowSaturation saturation;
  Draw draw;
  // [switch][liquid, vapour, near a saturation crossing between rows]
  double worst[2][3] = {{0, 0, 0}, {0, 0, 0}};
  int checked = 0;
  for (int n = 0; n < states; ++n) {
    const double P = draw.between(hdr.PLOW, hdr.PHIGH);
    const RowRange r = row_range(P);
    const double T = draw.between(r.t_lo, r.t_hi);
    for (int use_table : {1, 0}) {
      SCOPED_TRACE("T " + std::to_string(T) + " K, P " + std::to_string(P) + " kPa, switch " +
                   std::to_string(use_table));
      const TpState s = tp(T, P, use_table);
      if (s.Q > 0.0 && s.Q < 1.0) continue;
      const HpState back = hp(P, s.H, use_table);
      const double dt = std::abs(back.T - T);
      ++checked;
      if (use_table == 0) {
        worst[0][s.Q < 0.0 ? 0 : 1] = std::max(worst[0][s.Q < 0.0 ? 0 : 1], dt);
        EXPECT_LT(dt, 1e-5);
        continue;
      }
      // From the table, temperature is interpolated between rows at fixed h,
      // enthalpy at fixed T: inverse within a row, apart by the curvature
      // between rows, which is least in the liquid.
      const int kind = saturation.crossing(r.f, s.H) ? 2 : s.Q < 0.0 ? 0 : 1;
      worst[1][kind] = std::max(worst[1][kind], dt);
      EXPECT_LT(dt, kind == 1 ? tol.vapour_round_trip : kRoundTripBound);
    }
  }
  std::printf(
      "%s round trip T -> h -> T: table liquid %.3g K, vapour %.3g K, near a crossing %.3g K; library %.3g K, %.3g K\n",
      name.c_str(), worst[1][0], worst[1][1], worst[1][2], worst[0][0], worst[0][1]);
  EXPECT_GT(checked, states);
}

struct SampleCase {
  const char* name;
  int states;  // random states per routine
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class SampleTableAccuracy : public ::testing::TestWithParam<SampleCase> {
 protected:
  void SetUp() override {
    testing::load_sample_table(GetParam().name);
    ASSERT_EQ(TABLEHDR.IUSETB, 1);
    double Tc = 0, vc = 0;
    CRITW(REFCOMP.XMOLE, Tc, pc_, vc);
    ASSERT_LT(TABLEHDR.PHIGH, pc_) << "the sample tables lie below the critical pressure";
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    HOSTCRIT = HostCrit{};
  }
  double pc_ = 0.0;
};

// Vapour volumes go as 1/P, which the table interpolates linearly between rows
// 100 kPa apart: at the low end of the table (300 to 400 kPa) that alone is
// 2 % off; from 500 kPa on it is within 1 %.
double vapour_volume_tolerance(double P) { return P < 500.0 ? 0.025 : kVolumeBound; }

// The saturation temperature and enthalpies, interpolated linearly in P
// between rows, bend most at the low end: 0.22 K and 26 J/mol between 300 and
// 400 kPa for R134a.
double saturation_temperature_tolerance(double P) { return P < 600.0 ? 0.25 : kTemperatureBound; }
double saturation_enthalpy_tolerance(double P) { return P < 600.0 ? 30.0 : kEnthalpyBound; }

// The sample tables' rows, 100 kPa apart, are too coarse for the targets at
// the low end (and, in the vapour, for the round trip); the bounds there are
// those above, 0.1 K for the vapour round trip.
constexpr Tolerances kSampleTolerances{vapour_volume_tolerance, saturation_temperature_tolerance,
                                       saturation_enthalpy_tolerance, 0.1};

TEST_P(SampleTableAccuracy, NodesGiveTheLibraryStateBack) {
  const TableHdr& hdr = TABLEHDR;
  const TableGrid& t = TABLEGRID;
  double worst_t = 0, worst_h = 0, worst_v = 0;
  for (int i = 1; i <= hdr.NP; ++i) {
    const double P = t.PTAB[i];
    for (int j = 1; j <= hdr.NH + 2; ++j) {
      if (empty_node(j, i)) continue;
      SCOPED_TRACE("node " + std::to_string(j) + " of row " + std::to_string(i));
      const double H = t.HTAB[j][i], q = t.QTAB[j][i];
      const HpState a = hp(P, H, 1), b = hp(P, H, 0);
      worst_t = std::max(worst_t, std::abs(a.T - b.T));
      EXPECT_NEAR(a.T, b.T, 1e-6);
      EXPECT_NEAR(a.T, t.TTAB[j][i], 1e-8);
      if (j > hdr.NH || (q >= 0.0 && q <= 1.0)) continue;
      // Single-phase grid node: the state at its temperature has its enthalpy,
      // to the library's own flash and density tolerances (1e-7 K in
      // temperature, a few 1e-9 in volume).
      const TpState c = tp(t.TTAB[j][i], P, 1), d = tp(t.TTAB[j][i], P, 0);
      const double vc = q < 0.0 ? c.VL : c.VV, vd = q < 0.0 ? d.VL : d.VV;
      worst_h = std::max(worst_h, std::abs(c.H - d.H));
      worst_v = std::max(worst_v, relative(vc, vd));
      EXPECT_NEAR(c.H, H, 1e-3);
      EXPECT_NEAR(d.H, H, 1e-3);
      EXPECT_NEAR(vc, vd, 1e-8 * vd);
    }
  }
  std::printf("%s nodes: worst |dT| %.3g K, |dh| %.3g J/mol, dv/v %.3g\n", GetParam().name, worst_t, worst_h, worst_v);
}

TEST_P(SampleTableAccuracy, PressureEnthalpyStatesBetweenNodes) {
  check_pressure_enthalpy_states(GetParam().name, GetParam().states, kSampleTolerances);
}

TEST_P(SampleTableAccuracy, TemperaturePressureStatesBetweenNodes) {
  check_temperature_pressure_states(GetParam().name, GetParam().states, kSampleTolerances);
}

TEST_P(SampleTableAccuracy, StatesBetweenTheSaturationTemperaturesOfTwoRows) {
  // At a T between the saturation temperatures of the two rows around P, one
  // row holds a vapour and the other a liquid, and the table hands the state
  // to the library's flash. Just above and just below the saturation
  // temperature at P the state is a vapour and a liquid, whatever quality an
  // interpolation between the two rows would suggest.
  const TableHdr& hdr = TABLEHDR;
  for (double P : {hdr.PLOW + 0.37 * hdr.DPTAB, 0.5 * (hdr.PLOW + hdr.PHIGH) + 0.61 * hdr.DPTAB}) {
    double t_sat = 0;
    with_switch(0, [&] {
      CompVec x = REFCOMP.XMOLE, y{};
      double vl = 0, vv = 0;
      int ierr = 0;
      BBLPTB(P, x, y, t_sat, vl, vv, true, ierr);
    });
    CompVec x = REFCOMP.XMOLE, y = REFCOMP.XMOLE;
    double t_dew = 0, vl = 0, vv = 0;
    int ierr = 0;
    with_switch(0, [&] { BBLPTB(P, x, y, t_dew, vl, vv, false, ierr); });
    for (double T : {t_sat - 0.3, t_dew + 0.05}) {
      SCOPED_TRACE("T " + std::to_string(T) + " K, P " + std::to_string(P) + " kPa");
      const TpState a = tp(T, P, 1), b = tp(T, P, 0);
      EXPECT_EQ(a.Q < 0.0, T < t_sat);
      EXPECT_EQ(a.Q > 1.0, T > t_dew);
      EXPECT_NEAR(a.H, b.H, 1.0);
    }
  }
}

TEST_P(SampleTableAccuracy, PressureQualityStatesBetweenNodes) {
  check_pressure_quality_states(GetParam().name, GetParam().states / 4, kSampleTolerances);
}

TEST_P(SampleTableAccuracy, TemperatureComesBackThroughTheEnthalpy) {
  check_temperature_round_trip(GetParam().name, GetParam().states / 4, kSampleTolerances);
}

INSTANTIATE_TEST_SUITE_P(SampleTables, SampleTableAccuracy,
                         ::testing::Values(SampleCase{"r134a", 1000}, SampleCase{"r410a", 1000}),
                         [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// Tables built over the sample tables' range, 300 to 3000 kPa, on the dialog's
// fine enthalpy grid, with rows fine enough to meet the targets everywhere
// between their nodes. Rows uniform in ln P lie closest at the low end, where
// 1/P (the vapour volume) and the saturation line bend most. The round trip
// T -> h -> T in the vapour asks more: TPINTB cuts both rows at the same T,
// which lies at enthalpies dh = (dh/dP)_T dP apart, and HPINTB reads both rows
// at one h in between; where 1/cp changes between the rows or across a grid
// column within that span the two do not undo each other, by about
// g (1 - g) dh d(1/cp). That is largest near the dew line at the high end,
// where rows uniform in ln P are widest: such a table of R134a needs 150 rows
// (46 kPa apart at 3000 kPa; 120 rows give 0.013 K), while rows uniform in P
// do with 80 (34 kPa apart).
struct BuiltCase {
  const char* name;
  int nc;
  const char* fluids[2];
  double mass_fractions[2];
  int log_spacing;  // ILOGP
  int rows;
};

void PrintTo(const BuiltCase& c, std::ostream* os) { *os << c.name; }

constexpr double kLowestPressure = 300.0, kHighestPressure = 3000.0;  // kPa
constexpr int kFineGrid = 48;  // enthalpy columns of the dialog's fine grid

class BuiltTableAccuracy : public platform_test::TempFolderTest, public ::testing::WithParamInterface<BuiltCase> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    const BuiltCase& c = GetParam();
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    HOSTNC.NC = c.nc;
    REFCOMP = RefComp{};
    for (int k = 1; k <= c.nc; ++k) {
      HOSTNC.ICOMP[k] = k;
      TABLEGRID.TABFLD[k] = platform::fixed(c.fluids[k - 1], kTableFluidNameLength);
      REFCOMP.XMASS[k] = c.mass_fractions[k - 1];
    }
    TABLEGRID.TITLE = std::string(c.name) + " fine look-up table";
    TABLEGRID.TABFILE = platform::fixed(kBuiltTableFile, kTableFileNameLength);
    testing::load_table_refrigerant();
    const auto start = std::chrono::steady_clock::now();
    build(c.log_spacing, c.rows);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %d rows, %d enthalpy columns, built in %.1f s\n", c.name, TABLEHDR.NP, TABLEHDR.NH,
                took.count());
    // Read back from its file, as the simulation uses a table.
    TABLEHDR = TableHdr{};
    testing::read_table(1);
    TABLEHDR.IUSETB = 1;
  }
  void TearDown() override {
    TABLEHDR = TableHdr{};
    HOSTNC = HostNc{};
    HOSTCRIT = HostCrit{};
    TempFolderTest::TearDown();
  }

 private:
  // The dialog sets the range and the fine enthalpy grid with its limits; the
  // rows, more than it offers, are set here.
  static void build(int log_spacing, int rows) {
    std::istringstream in(std::to_string(kLowestPressure) + "\n" + std::to_string(kHighestPressure) + "\n10\nN\n");
    std::ostringstream out;
    platform::ConsoleRedirect redirect(in, out);
    LUTCFG2(0);
    TableHdr& h = TABLEHDR;
    h.NP = rows;
    h.ILOGP = log_spacing;
    h.DPTAB = log_spacing != 0 ? std::log(h.PHIGH / h.PLOW) / (rows - 1) : (h.PHIGH - h.PLOW) / (rows - 1);
    LUTBLD();
  }
};

TEST_P(BuiltTableAccuracy, MeetsTheTargetsBetweenNodes) {
  const TableHdr& hdr = TABLEHDR;
  const std::string name = GetParam().name;
  ASSERT_EQ(hdr.ILOGP, GetParam().log_spacing);
  ASSERT_EQ(hdr.NP, GetParam().rows);
  ASSERT_EQ(hdr.NH, kFineGrid);
  // The rows as spaced, and a pressure just above each row found between it
  // and the next.
  for (int i = 1; i < hdr.NP; ++i) {
    const double P = hdr.ILOGP != 0 ? hdr.PLOW * std::exp((i - 1) * hdr.DPTAB) : hdr.PLOW + (i - 1) * hdr.DPTAB;
    EXPECT_NEAR(TABLEGRID.PTAB[i], P, 1e-12 * P) << i;
    EXPECT_EQ(lower_row(P * (1.0 + 1e-9), REFCOMP.PCH, false), i);
  }
  const int states = 1000;
  check_pressure_enthalpy_states(name, states, kTableTargets);
  check_temperature_pressure_states(name, states, kTableTargets);
  check_pressure_quality_states(name, states / 4, kTableTargets);
  check_temperature_round_trip(name, states / 4, kTableTargets);
}

INSTANTIATE_TEST_SUITE_P(
    Refrigerants, BuiltTableAccuracy,
    ::testing::Values(BuiltCase{"R134a_150_rows_in_ln_P", 1, {"R134A", ""}, {1.0, 0.0}, 1, 150},
                      BuiltCase{"R134a_80_rows_in_P", 1, {"R134A", ""}, {1.0, 0.0}, 0, 80},
                      BuiltCase{"R410A_100_rows_in_ln_P", 2, {"R32", "R125"}, {0.5, 0.5}, 1, 100}),
    [](const ::testing::TestParamInfo<BuiltCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace condenser
