// A whole coil solution per thread: R134a in one thread and R410A in another,
// each with its own fluid set-up, coil description and diagnostic stream,
// computed at the same time, give bit for bit what each gives alone. Each
// thread first runs TP and PH flashes over a grid, so that the coil meets the
// caches a caller's earlier property calls leave behind.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "coil/coil_solver.h"
#include "coil_fixture.h"
#include "library/flash/ph_flash.h"
#include "library/flash/tp_flash.h"
#include "library/setup/setup.h"
#include "platform/worker_thread.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {
namespace {

using testing::kSlot;

// Every number a thread produced, as bit patterns (so that NaN compares too).
using Record = std::vector<std::uint64_t>;
void keep(Record& r, double v) { r.push_back(std::bit_cast<std::uint64_t>(v)); }

struct Refrigerant {
  std::vector<const char*> files;
  std::vector<double> mass_fractions, molar_masses;  // g/mol
  double P_in, h_in;                                 // superheated vapour at the coil inlet, kPa and kJ/kg
};
// R410A: R32/R125 50/50 by mass.
const Refrigerant kR134a{{"R134A.FLD"}, {1.0}, {102.032}, 1500.0, 430.0};
const Refrigerant kR410A{{"R32.FLD", "R125.FLD"}, {0.5, 0.5}, {52.024, 120.0214}, 2500.0, 460.0};

// The fluid set up for the property library alone (no look-up table) and the
// composition blocks of the property access filled as the driver fills them.
valmeko::CompVec load(const Refrigerant& r) {
  const int nc = static_cast<int>(r.files.size());
  valmeko::FileNameList files{};
  for (int i = 1; i <= nc; ++i) files[i] = std::string(PROJECT_DATA_DIR) + "/fluids/" + r.files[i - 1];
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(nc, files, nc > 1 ? "HMX.BNC" : "", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  REFCOMP = RefComp{};
  HOSTNC = HostNc{};
  HOSTNC.NC = nc;
  double moles = 0.0;
  for (int i = 1; i <= nc; ++i) {
    HOSTNC.ICOMP[i] = i;
    REFCOMP.WM[i] = r.molar_masses[i - 1];
    REFCOMP.XMASS[i] = r.mass_fractions[i - 1];
    moles += REFCOMP.XMASS[i] / REFCOMP.WM[i];
  }
  valmeko::CompVec z{};
  for (int i = 1; i <= nc; ++i) z[i] = REFCOMP.XMOLE[i] = REFCOMP.XMASS[i] / REFCOMP.WM[i] / moles;
  REFCOMP.WMIX = 1.0 / moles;
  TABLEHDR = TableHdr{};
  TABLEHDR.IUSETB = 0;
  return z;
}

// TPFLSH over liquid, vapour and (for the blend) two-phase states, and PHFLSH back.
void flash_grid(const valmeko::CompVec& z, Record& r) {
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double T = 250.0 + 10.0 * i, P = 200.0 + 350.0 * j;
      double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, T_back = 0;
      valmeko::CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      valmeko::TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
      for (double v : {D, q, h, s, cp, w, static_cast<double>(ierr)}) keep(r, v);
      valmeko::PHFLSH(P, h, z, T_back, D, Dl, Dv, x, y, q, e, s, cv, cp, w, ierr, herr);
      for (double v : {T_back, D, q, x[1], y[1], static_cast<double>(ierr)}) keep(r, v);
    }
  }
}

// The three-row coil of the coil tests with its own air and the refrigerant
// entering as superheated vapour.
void solve_coil(const Refrigerant& ref, Record& r) {
  testing::prepare_three_row_coil_run();
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  double TOUT = 0, POUT = 0, HOUT = 0, XOUT = 0;
  HXCOIL(kSlot, 0.02, ref.h_in, ref.P_in, 308.15, 101.325, 0.4, TOUT, POUT, HOUT, XOUT);
  set_diagnostic_stream(nullptr);
  const CoilRes& c = COILRES;
  // Heat leaves the refrigerant and is what its enthalpy drop carries.
  EXPECT_GT(c.QCOIL, 0.0);
  EXPECT_NEAR(c.QCOIL, c.RMASS * (c.HRIN - c.HROUT), 1e-9 * c.QCOIL);
  for (double v : {TOUT, POUT, HOUT, XOUT, c.QCOIL, c.TSUB, c.TSUP, c.TRIN, static_cast<double>(c.ISTAT)}) keep(r, v);
  for (int i = 1; i <= COILGEO.NTUBE[kSlot]; ++i) {
    keep(r, TUBEP.PREF[kSlot][2][i]);
    keep(r, TUBEH.HREF[kSlot][2][i]);
    keep(r, TUBEAIR.TAIRT[kSlot][2][i]);
  }
  // The diagnostics of the run belong to this thread's coil.
  for (char ch : diag.str()) r.push_back(static_cast<unsigned char>(ch));
}

Record run(const Refrigerant& ref) {
  Record r;
  const valmeko::CompVec z = load(ref);
  flash_grid(z, r);
  solve_coil(ref, r);
  return r;
}

Record run_alone(const Refrigerant& ref) {
  Record r;
  platform::testing::WorkerThread t([&] { r = run(ref); });
  t.join();
  return r;
}

TEST(CoilThreads, TwoRefrigerantsAtOnceGiveWhatEachGivesAlone) {
  const Record r134a_alone = run_alone(kR134a);
  const Record r410a_alone = run_alone(kR410A);
  Record r134a_together, r410a_together;
  platform::testing::WorkerThread a([&] { r134a_together = run(kR134a); });
  platform::testing::WorkerThread b([&] { r410a_together = run(kR410A); });
  a.join();
  b.join();
  ASSERT_FALSE(r134a_alone.empty());
  EXPECT_NE(r134a_alone, r410a_alone);  // the two threads do see different refrigerants
  EXPECT_EQ(r134a_together, r134a_alone);
  EXPECT_EQ(r410a_together, r410a_alone);
}

}  // namespace
}  // namespace condenser
