#pragma once
// Reverse-Polish equations of fluid files: small stack programs that give a
// component's viscosity, thermal conductivity or critical enhancement (the
// transport models "VS7", "TC7" and "TK7").
//
// RPNEQN reads an equation block from an open fluid file (set-up: iflag -1
// viscosity sets 1..5, -2 conductivity sets 6..9, -3 critical enhancement set
// 10, 1..5 the single set 10 + iflag), storing the commands in RPNSTORE and the
// coefficient rows in RPNCOEF, and returns 0. Its evaluation form (iflag 0)
// runs equation set `iset` of component icomp at T (K) and D (mol/dm3) and
// returns its value; sets 2..5 run set 1 first and sets 7..9 set 6 first, so
// those can fix reducing values and registers for the second pass.
//
// Every failure is kEquationTextError "[RPNEQN error 691] Error in setup of
// reverse Polish notation equations:  " with the detail of the fault. Besides
// the faults of the file, a program is stopped with an error when a command
// finds fewer values on the stack than it takes ("Stack underflow."), when it
// would hold more than 99 ("Stack overflow."), when a jump moves the
// coefficient position outside the table ("Coefficient row out of range.") and
// when a pass runs a million commands ("Endless loop."); the plain JUMP takes
// the label number from the top of the stack and removes it. Counts of
// coefficient rows above 299 or below 0 and register or label numbers outside
// 0..99 are refused when the block is read ("Unknown input:  " and the word).
#include <array>
#include <cstdint>
#include <string>

#include "library/limits.h"
#include "library/services/arithmetic.h"
#include "platform/files.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr int kRpnSets = 15;         // equation sets per component
inline constexpr int kRpnCommands = 250;    // commands per set
inline constexpr int kRpnRows = 299;        // coefficient rows over all blocks read since the store was emptied
inline constexpr int kRpnCoefficients = 12; // numbers per coefficient row
inline constexpr int kRpnStackDepth = 99;   // values the stack holds
inline constexpr int kRpnRegisters = 100;   // registers V0..V99 and C0..C99

// Commands of one equation set. During set-up `first_row` holds the number of
// rows the set needs, until the coefficient rows are read.
struct RpnSet {
  std::int32_t ncommands = 0;
  std::int32_t first_row = 0;
  platform::OneBased<std::int32_t, kRpnCommands> opcode{};
  platform::OneBased<std::int32_t, kRpnCommands> count{};  // coefficient rows the command consumes
};

// RPNSTORE: the stored equations (slots 1..41) and the highest coefficient row used.
struct RpnStore {
  platform::OneBased2<RpnSet, kComponentSlots, kRpnSets> set{};
  std::int32_t rows_used = 0;
};
extern thread_local constinit platform::LazyBlock<RpnStore> RPNSTORE;

// One coefficient row: c[1..12] and the integer l.
struct RpnRow {
  platform::OneBased<double, kRpnCoefficients> c{};
  std::int32_t l = 0;
};

// RPNCOEF: coefficient rows per slot, numbered by the store's global row
// numbering; overwritten when a row number is read again, never emptied.
struct RpnCoef {
  platform::OneBased2<RpnRow, kComponentSlots, kRpnRows> row{};
};
extern thread_local constinit platform::LazyBlock<RpnCoef> RPNCOEF;

// The registers V0..V99 and C0..C99: they start at 0 and keep their values for
// the whole run, across calls, components and sets.
struct RpnRegisters {
  std::array<double, kRpnRegisters> v{};
  std::array<double, kRpnRegisters> c{};
};
extern thread_local constinit RpnRegisters RPNREGISTERS;

// Set-up: reads the equation block of slot icomp (1..41) from `unit` (iflag
// -3..-1 or 1..5; T, D, x and eta are not used). iflag 0 has no set to
// evaluate in this form and is refused.
double RPNEQN(int iflag, int icomp, platform::LineReader& unit, double T, double D, const CompVec& x, double eta,
              int& ierr, std::string& herr);

// Evaluation (iflag 0): the value of equation set iset (1..15) of slot icomp at
// T and D. x (used by CV, CP, SND) is the pure composition of icomp; eta is the
// value of the command ETA. T <= 0, D < 0 or an empty set give 0 without error.
double RPNEQN(int iflag, int icomp, int iset, double T, double D, const CompVec& x, double eta, int& ierr,
              std::string& herr);

}  // namespace valmeko
