#pragma once
// State of the string-driven call between its steps and between calls
// (HLCACHE), its last-call cache (CALLCACHE) and the phase names of the
// quality codes (PHASETEXT).
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/interface/unit_systems.h"
#include "library/limits.h"
#include "library/services/arithmetic.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kListSlots = 200;   // output slots of a property list
inline constexpr double kUndefinedHere = -9999960.0;  // not defined at the state
inline constexpr double kNotRecognised = -9999970.0;  // keyword blank or not recognised
inline constexpr double kTextResult = -9999950.0;     // the result is a text

using InterfaceComp = platform::OneBased<double, kMaxComponents>;
using ListInts = platform::OneBased<std::int32_t, kListSlots>;
using ListValues = platform::OneBased<double, kListSlots>;

struct HlCache {
  // Property-list state (read and written by ALLPROPS).
  double QFLASH = kUnsetValue;  // quality of the call's flash on the caller's basis
  double QMOLEFL = 0.0, QMASSFL = 0.0;
  double PFLASH = 0.0, EFLASH = 0.0, HFLASH = 0.0, SFLASH = 0.0;  // two-phase bulk values
  std::int32_t listtextslot = 0;  // slot of the long text value, 0 none
  std::string LISTTEXT;           // the last long text value (255)
  ListInts LISTCODE{}, LISTCOMP{}, LISTPHASE{};
  std::int32_t NLIST = 0;
  bool LISTEXPAND = false;

  // Last-call cache: the inputs and the state of the last successful flash.
  double savea = 0.0, saveb = 0.0;
  InterfaceComp savez{};
  double savet = 0.0, savep = 0.0, saved = 0.0, savedl = 0.0, savedv = 0.0;
  InterfaceComp savex{}, savey{}, savex3{};
  double saveq = 0.0;
  std::int32_t saveierr = 0;
  std::int32_t savemass = kMoleFractions, saveflag = 0, saveoption = 0;
  std::string savecode;  // upper-cased input code (255)
  std::string saveherr;  // message (255)

  // Current call.
  InterfaceComp z{};  // composition in mole fractions
  double a = 0.0, b = 0.0;  // inputs in library units
  double T = 0.0, D = 0.0, P = 0.0;  // state in library units
  std::int32_t state = 0;   // state word of the call
  std::int32_t option = 0;  // flash option word
  std::string hin;   // upper-cased input code (255)
  std::string hout;  // upper-cased output string (255)
};
extern thread_local HlCache HLCACHE;

// CALLCACHE's modes.
inline constexpr int kCacheTestAndRestore = 1;  // restore the saved call when this one repeats it
inline constexpr int kCacheSave = 2;            // save the current call

// kCacheTestAndRestore: when the cache-valid flag of LIBFLAGS is set and the call repeats
// the saved one (unit system, mass switch, option word, flag, a', b' finite
// and within 1e-10, relatively below magnitude 1, input code, and for a
// mixture the composition alike), restores the saved state into HLCACHE and
// into x, y, x3, q, dl, dv and the error pair (the saved warning or 0), and
// leaves the flag at 1; otherwise clears the flag and changes nothing.
// kCacheSave: saves the current state with the given error pair, a warning or 0
// (only while components are loaded); a given error (code above 0) saves
// nothing. ierr comes back 0 except on a hit.
void CALLCACHE(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
               double& q, double& dl, double& dv, int& ierr, std::string& herr);
// Copies of CALLCACHE with the same behaviour.
void CALLCACHE0(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
                double& q, double& dl, double& dv, int& ierr, std::string& herr);
void CALLCACHE2(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
                double& q, double& dl, double& dv, int& ierr, std::string& herr);

// The name of the phase that the quality code q marks ("Two-phase",
// "Superheated gas", ...; "Error code missing: " and the integer part of q in
// 9 columns for a code that marks nothing).
void PHASETEXT(double q, std::string& text);

}  // namespace valmeko
