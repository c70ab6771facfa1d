#pragma once
// Blocks of the whole-system variant (compressor, indoor coil, outdoor coil,
// expansion device, refrigerant lines) whose output side the result writers
// carry. Nothing in the condenser program fills them.
#include <string>

#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

inline constexpr int kStateWords = 8;    // words per cycle state point
inline constexpr int kStatePoints = 10;  // cycle state points 1..10
inline constexpr int kSystemFiles = 6;   // compressor, indoor coil, outdoor coil, expansion, lines, conditions

// Words of a state point.
enum StateWord : int { kStateP = 1, kStateT = 2, kStateH = 3, kStateQ = 4, kStateS = 5 };

using StatePoint = platform::OneBased<double, kStateWords>;  // kPa, C, kJ/kg, -, kJ/(kg K), 3 unused

// INDRES: results of the indoor coil (an evaporator) of the whole-system variant.
struct IndRes {
  double TRIN = 0.0, TROUT = 0.0;  // refrigerant inlet and outlet temperature, K
  double PRIN = 0.0, PROUT = 0.0;  // pressures, kPa
  double X1 = 0.0, X2 = 0.0;       // qualities
  double QTOT = 0.0, QSEN = 0.0, QLAT = 0.0;  // slab heat rates: total, sensible, latent, kW
  double TSUP = 0.0;                          // outlet superheat, K
  double FCORR = 0.0;                         // air flow-rate correction multiplier
  double TAFAN = 0.0;                         // air temperature after the fan, K
  double PAIR = 0.0;                          // air pressure, kPa
  int NROW = 0;                               // tube rows
  platform::OneBased<double, kMaxRows + 1> TAROW{};  // air temperature at row boundary r - 1, K
  platform::OneBased<double, kMaxRows + 1> WAROW{};  // humidity ratio at row boundary r - 1
  platform::OneBased2<double, kCoilSlots, kMaxTubes> HREF{};   // refrigerant enthalpy per tube, kJ/kg
  platform::OneBased2<double, kCoilSlots, kMaxTubes> TUBEV{};  // per-tube value of the indoor coil
  platform::OneBased2<double, 2, kMaxTubes> TAIRT{};           // air temperature at tube entry (1) and exit (2), K
  StatePoint STATE1{};                                         // cycle state point 1
};
extern thread_local constinit IndRes INDRES;

// SYSSTATE: cycle state points 2..10, the system title, the six data-file
// names and the titles of the files that are not coil descriptions (the coil
// titles are those of COILGEO slots 1 and 2).
struct SysState {
  platform::OneBased<StatePoint, kStatePoints> STATE{};  // point 1 unused: INDRES.STATE1
  std::string TITLE;                                      // 50 characters
  platform::OneBased<std::string, kSystemFiles> FILES{};  // 30 characters each
  platform::OneBased<std::string, kSystemFiles> TITLES{};  // 50 characters; entries 2 and 3 unused
};
extern thread_local SysState SYSSTATE;

}  // namespace condenser
