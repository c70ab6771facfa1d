#pragma once
// Blocks the simulation driver writes and the coil model and correlations
// read: the run options, the subcooling pass, the run mode, the driver's
// operating conditions and the diagnostic files kept open for the run.
#include <string>

#include "platform/files.h"
#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// Condensation correlations selectable by ICORR (the first line of the run
// options), from kCorrTraviss to kCorrFlowPattern; tools/check_code_names
// fails on a bare number compared with ICORR or switched on.
inline constexpr int kCorrTraviss = 1;      // Traviss type
inline constexpr int kCorrShah = 2;         // Shah type, the default
inline constexpr int kCorrFlowPattern = 3;  // flow-pattern map
inline constexpr int kMaxSegments = 99;  // segments per tube (a two-digit field)

// COILOPT: run options of "hx\cdset.txt"; only the slot-2 entries are written.
struct CoilOpt {
  platform::OneBased<int, kCoilSlots> IOPT4{};  // option 4 (read by nothing)
  platform::OneBased<int, kCoilSlots> IAIRC{};  // 1: scale the air mass flow for inlet temperature and pressure
  int ICORR = kCorrShah;                        // condensation correlation kCorrTraviss..kCorrFlowPattern
  platform::OneBased<int, kCoilSlots> NSEG{};   // segments per tube, 1..kMaxSegments
};
extern thread_local constinit CoilOpt COILOPT;

// SUBCLOOP: pass number of the subcooling loop (0 before the first pass).
struct SubcLoop {
  int ISUBIT = 0;
};
extern thread_local constinit SubcLoop SUBCLOOP;

// RUNMODE: 0 for the interactive program (error stops pause for the user).
struct RunMode {
  int IRUN = 0;
};
extern thread_local constinit RunMode RUNMODE;

// Modes of the operating conditions.
inline constexpr int kModeInletPT = 11;        // inlet pressure and temperature given
inline constexpr int kModeSatSuperheat = 12;   // inlet saturation temperature and superheat given

// OPCOND: the operating conditions as read from "hx\VESK.OPC" (values of the
// file, before the driver's conversions) and the converted driver values.
struct OpCond {
  int MODE = 0;
  double TAIR = 0.0;   // air inlet temperature, K
  double PAIR = 0.0;   // air pressure, kPa
  double RHAIR = 0.0;  // air relative humidity, 0..1
  double VAL5 = 0.0;   // line 5: inlet pressure, kPa (mode 11) or inlet saturation temperature, C (mode 12)
  double VAL6 = 0.0;   // line 6: inlet temperature, C (mode 11) or superheat, K (mode 12)
  double RMASS = 0.0;  // refrigerant mass flow of one slab, kg/s
  int ISUBC = 0;       // 1: iterate the flow rate for the target subcooling
  double TSUBT = 0.0;  // target subcooling, K (0 unless ISUBC is 1)
};
extern thread_local constinit OpCond OPCOND;

// DIAGFILES: "diag\diag.res" (opened by the main program for the whole run)
// and "diag\diag82.txt" (the subcooling-loop trace at diagnostic level 1).
struct DiagFiles {
  platform::LineWriter DIAGRES;
  platform::LineWriter DIAG82;
};
extern thread_local DiagFiles DIAGFILES;

}  // namespace condenser
