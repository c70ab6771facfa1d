#pragma once
// Global data blocks of the coil model, shared with the simulation driver. The
// coil description (COILGEO) and the tube-side correlation inputs (HTCPRM) are
// read below the coil model too and live in the layers that read them; this
// header brings them in with the rest.
//
// Index conventions: the coil slot k (1 or 2; this program fills and uses slot
// 2) comes first; tubes are numbered 1..NTUBE row by row, row 1 being the row
// the air meets first and tubes counted from the bottom upward within a row.
// Per-tube refrigerant and air states carry the tube end e after the slot:
// e = 1 tube inlet (air entry), e = 2 tube outlet (air exit), so PREF[k][e][i].
//
// Units: m, kPa, K, kJ/kg, kg/s, kW, kW/(m K), kW/(m2 K).
#include <array>

#include "correlations/htc_parameters.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"
#include "sim_services/coil_geometry.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// [k][e][i], e = 1 inlet / air entry, e = 2 outlet / air exit.
using PerTubeEnd = platform::OneBased<platform::OneBased2<double, 2, kMaxTubes>, kCoilSlots>;

// AIRPROF: face-velocity profile of each slot, prepared by the reader so that
// the first point lies at 0 and the last at HFACE, heights increasing.
struct AirProf {
  PerSlot<int> NPROF{};                                              // number of points
  platform::OneBased2<double, kCoilSlots, kMaxProfilePoints> HPROF{};  // heights above the face bottom, m
  platform::OneBased2<double, kCoilSlots, kMaxProfilePoints> VPROF{};  // face velocity (only ratios matter)
};
extern thread_local constinit AirProf AIRPROF;

// HXMULT: correction multipliers of each slot (1 means none).
struct HxMult {
  PerSlot<double> HMULTA{};  // on the air-side heat-transfer coefficient
  PerSlot<double> HMULTR{};  // on the refrigerant heat-transfer coefficient
  PerSlot<double> DPMULT{};  // on the refrigerant pressure drop
};
extern thread_local constinit HxMult HXMULT;

// CIRCUIT: refrigerant circuit structure, written by CIRINI; FRAC is rewritten
// by the flow balancing after every pass of the coil solver. Reached as
// CIRCUIT->field: a coil fills one slot and a few of the upstream-tube rows,
// so the block is mapped as it is used rather than at every thread start.
struct Circuit {
  platform::OneBased2<int, kCoilSlots, kMaxMerges> MRGTUB{};  // merge tubes, increasing
  platform::OneBased2<int, kCoilSlots, kMaxMerges> MRGCNT{};  // tubes flowing into each merge
  PerSlot<int> NMRG{};
  platform::OneBased2<int, kCoilSlots, kMaxInlets> INLTUB{};  // circuit inlet tubes, increasing
  PerSlot<int> NINL{};
  PerTube<int> ROW{};      // row of each tube
  PerTube<double> FRAC{};  // share of the coil's refrigerant flow through each tube
  // Upstream tubes: LINK[k][i][1] the tube flowing into ordinary tube i (-1 at
  // a circuit inlet); for a merge slots 1..MRGCNT; empty slots 0.
  platform::OneBased<platform::OneBased2<int, kMaxTubes, kMaxBranches>, kCoilSlots> LINK{};
  platform::OneBased2<int, kCoilSlots, kMaxOutlets> OUTTUB{};  // coil outlet tubes, increasing
  PerSlot<int> NOUT{};
};
extern thread_local constinit platform::LazyBlock<Circuit> CIRCUIT;

// Per-tube refrigerant states at tube inlet and outlet, written by the coil
// solver on every pass.
struct TubeT { PerTubeEnd TREF{}; };  // temperature, K
struct TubeP { PerTubeEnd PREF{}; };  // pressure, kPa
struct TubeH { PerTubeEnd HREF{}; };  // specific enthalpy, kJ/kg (inlet slot of a merge: merge accumulator)
struct TubeX { PerTubeEnd XREF{}; };  // quality (outlet: mass quality)
extern thread_local constinit TubeT TUBET;
extern thread_local constinit TubeP TUBEP;
extern thread_local constinit TubeH TUBEH;
extern thread_local constinit TubeX TUBEX;

// TUBEAIR: air temperature (K) and humidity ratio (kg/kg) at the entry and
// exit of each tube.
struct TubeAir {
  PerTubeEnd TAIRT{};
  PerTubeEnd WAIRT{};
};
extern thread_local constinit TubeAir TUBEAIR;

// TUBEQ: per-tube results of the coil solver.
struct TubeQ {
  platform::OneBased<double, kMaxTubes> SREF{};        // outlet specific entropy, kJ/(kg K)
  platform::OneBased2<double, 2, kMaxTubes> HINTB{};   // row 1: inlet specific enthalpy, kJ/kg
  platform::OneBased<double, kMaxTubes> QTUBE{};       // heat released in the tube, kW
};
extern thread_local constinit TubeQ TUBEQ;

// COILRES: coil-level results of one coil simulation.
struct CoilRes {
  int ISTAT = 0;      // 1 running or converged, -1 not converged in 20 passes
  double QMISS = 0;   // kW: change of the slab's heat between the last two passes when ISTAT is -1
  double RMASS = 0;   // refrigerant mass flow of one slab, kg/s
  double TRIN = 0;    // refrigerant inlet temperature, K
  double PRIN = 0;    // inlet pressure, kPa
  double HRIN = 0;    // inlet enthalpy, kJ/kg
  double X1 = 0;      // inlet mass quality (the driver's work storage between calls)
  double TROUT = 0;   // outlet temperature, K
  double PROUT = 0;   // outlet pressure, kPa
  double HROUT = 0;   // outlet enthalpy, kJ/kg
  double X2 = 0;      // outlet mass quality (the driver's work storage between calls)
  double TSUP = 0;    // inlet superheat, K
  double TSUB = 0;    // outlet subcooling, K
  // Air temperatures by row boundary, K: TAROW[j][r], j = 1..2, r = 0..kMaxRows.
  platform::OneBased<std::array<double, kMaxRows + 1>, 2> TAROW{};
  double QCOIL = 0;   // capacity of one slab, kW
  double TAFAN = 0;   // air temperature after the fan, K
  double FCORR = 0;   // air mass-flow correction factor
};
extern thread_local constinit CoilRes COILRES;

// CURCOIL: geometry of the current coil as the tube sections read it (one
// tube), stored by SETCURCOIL at the coil solver's entry.
struct CurCoil {
  double AIC = 0;     // inner surface of one tube, m2
  double AMC = 0;     // mean wall surface, m2
  double APC = 0;     // bare outer tube surface between the fins, m2
  double AOC = 0;     // total outer surface (bare tube + fins), m2
  double DIC = 0;     // tube inner diameter, m
  double TLC = 0;     // tube length, m
  int ISURC = 0;      // tube inside-surface kind
  double HFIC = 0;    // inside fouling conductance, kW/(m2 K)
  double HWALLC = 0;  // tube-wall conductance, kW/(m2 K)
  double HCONTC = 0;  // tube-to-fin contact conductance, kW/(m2 K)
  double HFOC = 0;    // outside surface-layer conductance, kW/(m2 K)
  double HAIRC = 0;   // effective air-side coefficient of the tube being solved, kW/(m2 K)
};
extern thread_local constinit CurCoil CURCOIL;

// AIRDIST: air-side distribution, written once per run by DISTR4 (and the
// edge factors by EDGEFAC).
struct AirDist {
  PerTube<int> IUP1{};       // first tube of the row in front whose air enters the tube
  PerTube<int> IUP2{};       // a further such tube, 0 when none
  PerTube<double> FUP1{};    // share of IUP1's air entering the tube
  PerTube<double> FUP2{};    // share of IUP2's air entering the tube
  PerTube<double> AIRFR{};   // share of the coil's air flow passing the tube
  PerTube<double> EDGEF{};   // edge factor on the superheated section's conductance
};
extern thread_local constinit AirDist AIRDIST;

}  // namespace condenser
