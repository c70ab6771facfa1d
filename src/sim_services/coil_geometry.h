#pragma once
// The coil description of the run, filled by the coil-description reader and
// read by the coil model, the correlations and, for its warning switch, the
// property access.
//
// Index conventions: the coil slot k (1 or 2; this program fills and uses slot
// 2) comes first; tubes are numbered 1..NTUBE row by row, row 1 being the row
// the air meets first and tubes counted from the bottom upward within a row.
//
// Units: m, kW/(m K), kg/s, W.
#include <string>

#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

template <class T>
using PerSlot = platform::OneBased<T, kCoilSlots>;
template <class T>
using PerTube = platform::OneBased2<T, kCoilSlots, kMaxTubes>;  // [k][i]

// COILGEO: the coil description, filled by the coil-description reader; the
// coil model only reads it, except FLOWFAC (set by the coil solver) and NROW,
// NTUBE (recomputed by CIRINI from NTROW).
struct CoilGeo {
  int IWARN = 0;  // 1: coil routines copy their warnings to the diagnostic file
  int IDIAG = 0;  // diagnostic level of the run

  PerSlot<std::string> TITLE{};  // coil title, 50 characters
  PerSlot<double> DI{};          // tube inner diameter, m
  PerSlot<double> DO{};          // tube outer diameter, m
  PerSlot<double> DEQ{};         // equivalent fin diameter, m
  PerSlot<double> PT{};          // tube pitch: centre distance of neighbouring tubes of a row, m
  PerSlot<double> PR{};          // row pitch: centre distance of neighbouring rows, m
  PerSlot<double> TLEN{};        // tube length = face width, m
  PerSlot<double> HFACE{};       // height of the face covered by the air-velocity profile, m
  PerSlot<double> YOFF{};        // height of the centre of the first tube of row 1 above the bottom of that face, m
  PerSlot<double> FPITCH{};      // fin pitch, m
  PerSlot<double> FTHK{};        // fin thickness, m
  PerSlot<double> KFIN{};        // fin conductivity, kW/(m K)
  PerSlot<double> KTUBE{};       // tube conductivity, kW/(m K)
  PerSlot<double> AIRM{};        // air mass flow of one slab, kg/s
  PerSlot<double> FANPWR{};      // fan power, W
  PerSlot<double> FLOWFAC{};     // flow factor on the tube flow shares; the coil solver sets 1

  PerSlot<int> NSECT{};  // slabs: identical coil sections sharing refrigerant and air
  PerSlot<int> NROW{};   // tube rows (at most kMaxRows)
  PerSlot<int> NTPR{};   // tubes per row (repeat count x tubes of row 1)
  PerSlot<int> IFIN{};   // air-side fin type 1..4
  platform::OneBased2<int, kCoilSlots, kMaxRows> NTROW{};  // tubes in each row
  PerTube<int> CONN{};   // next tube of each tube's circuit; kOutletHeader, kUnusedTube
  PerSlot<int> NREP{};   // repeat count (the reader sets 1)
  PerSlot<int> NTUBE{};  // tube count (at most kMaxTubes)
  PerSlot<int> ISURF{};  // tube inside-surface kind 1..3
};
extern thread_local CoilGeo COILGEO;

}  // namespace condenser
