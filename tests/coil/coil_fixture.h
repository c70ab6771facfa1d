#pragma once
// Coil descriptions for the coil-model tests, stored the way the
// coil-description reader leaves them in slot 2.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "../library/properties/properties_fixture.h"
#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "library/setup/setup.h"
#include "props/access/host_blocks.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/driver_blocks.h"

namespace condenser::testing {

inline constexpr int kSlot = 2;

// Clears every coil block, as at the start of a run.
inline void reset_coil_blocks() {
  COILGEO = CoilGeo{};
  AIRPROF = AirProf{};
  CIRCUIT.reset();
  TUBEP = TubeP{};
  TUBEAIR = TubeAir{};
  AIRDIST = AirDist{};
  CURCOIL = CurCoil{};
}

// Fills CONN of the slot from the 13 lines of 10 values of a coil file
// (missing values are unused positions).
inline void set_connections(const std::string& table) {
  std::istringstream in(table);
  for (int i = 1; i <= kMaxTubes; ++i) {
    int value = kUnusedTube;
    if (!(in >> value)) value = kUnusedTube;
    COILGEO.CONN[kSlot][i] = value;
  }
}

// Rows of tubes; the rest of the geometry of the three-row coil below.
inline void set_rows(int r1, int r2 = 0, int r3 = 0, int r4 = 0, int r5 = 0) {
  const int rows[] = {r1, r2, r3, r4, r5};
  for (int r = 1; r <= kMaxRows; ++r) COILGEO.NTROW[kSlot][r] = rows[r - 1];
  COILGEO.NREP[kSlot] = 1;
  COILGEO.NSECT[kSlot] = 1;
  COILGEO.FLOWFAC[kSlot] = 1.0;
}

// The three-row coil of 12 tubes per row with three counter-cross-flow
// circuits of 12 tubes: 28 -> 25 -> 13 -> 16 -> 4 -> 1, 32 -> 29 -> 17 -> 20 ->
// 8 -> 5 and 36 -> 33 -> 21 -> 24 -> 12 -> 9.
// Coil file: "8.92, 9.52, 25.4, 22.0, 600.0, 323.5, 28.4" (mm) and
// "1.8, 0.115, 0.237, 0.386"; profile heights 28, 108, 188, 268 mm with
// velocities 1.7, 2.1, 2.3, 2.0.
inline void load_three_row_coil() {
  reset_coil_blocks();
  set_rows(12, 12, 12);
  set_connections(
      "0 1 2 3 0 5 6 7 0 9\n"
      "10 11 14 15 16 4 18 19 20 8\n"
      "22 23 24 12 13 25 26 27 17 29\n"
      "30 31 21 33 34 35 999 999 999 999\n");
  auto& g = COILGEO;
  g.DI[kSlot] = 8.92 / 1000;
  g.DO[kSlot] = 9.52 / 1000;
  g.PT[kSlot] = 25.4 / 1000;
  g.PR[kSlot] = 22.0 / 1000;
  g.TLEN[kSlot] = 600.0 / 1000;
  g.HFACE[kSlot] = (323.5 - 6) / 1000;  // 317.5 mm
  g.YOFF[kSlot] = (28.4 - 3) / 1000;    // 25.4 mm: first tube centre one pitch up
  g.DEQ[kSlot] = 2 * std::sqrt(25.4 * 22.0 / 3.141590118408203) / 1000;
  g.FPITCH[kSlot] = 1.8 / 1000;
  g.FTHK[kSlot] = 0.115 / 1000;
  g.KFIN[kSlot] = 0.237;
  g.KTUBE[kSlot] = 0.386;
  g.ISURF[kSlot] = 1;
  g.NROW[kSlot] = 3;
  g.NTUBE[kSlot] = 36;
  // Profile as prepared by the reader: heights less 3 mm, a point at 0 with
  // the first velocity and one at the face height with the last.
  auto& p = AIRPROF;
  p.NPROF[kSlot] = 6;
  const double heights[] = {0.0, 25.0, 105.0, 185.0, 265.0, 317.5};
  const double speeds[] = {1.7, 1.7, 2.1, 2.3, 2.0, 2.0};
  for (int j = 1; j <= 6; ++j) {
    p.HPROF[kSlot][j] = heights[j - 1] / 1000;
    p.VPROF[kSlot][j] = speeds[j - 1];
  }
}

// The three-row coil ready for a solution: circuits traced, air distributed
// and edge factors set, 0.35 kg/s of air, a 50 W fan, plain fins, unit
// multipliers and two segments per tube, air-side pressure drop not computed.
inline void prepare_three_row_coil_run() {
  load_three_row_coil();
  CIRINI(kSlot);
  DISTR4(kSlot);
  EDGEFAC(kSlot);
  COILGEO.AIRM[kSlot] = 0.35;
  COILGEO.FANPWR[kSlot] = 50.0;
  COILGEO.IFIN[kSlot] = 1;
  HXMULT.HMULTA[kSlot] = HXMULT.HMULTR[kSlot] = HXMULT.DPMULT[kSlot] = 1.0;
  COILOPT.NSEG[kSlot] = 2;
  COILOPT.IAIRC[kSlot] = 0;
}

// R134a from the property library itself (no look-up table) as the coil's refrigerant.
inline void use_library_r134a() {
  REFCOMP = RefComp{};
  REFCOMP.XMOLE[1] = REFCOMP.XMASS[1] = 1.0;
  REFCOMP.WM[1] = REFCOMP.WMIX = 102.032;
  HOSTNC = HostNc{};
  HOSTNC.NC = 1;
  HOSTNC.ICOMP[1] = 1;
  TABLEHDR = TableHdr{};
  TABLEHDR.IUSETB = 0;
  ASSERT_TRUE(valmeko::testing::LoadProjectFluid("R134A.FLD"));
}

}  // namespace condenser::testing
