#pragma once
// FLAGS: the library's single entry for switches that change how later calls
// behave (message handling, gas constant, ideal-gas form, reference state,
// Peng-Robinson, AGA8 and GERG-2008, caches, debug logging, the calorie).
#include <string>

namespace valmeko {

// Joules per calorie and kilojoules per Btu, read by the unit conversions.
// Written only by FLAGS "CALORIE" (the set-up asks for it before any
// conversion); BTUFAC is always CALFAC * kBtuPerCalorie, 0 before the first request.
struct CalorieFactors {
  double CALFAC = 4.184;
  double BTUFAC = 0.0;
};
extern thread_local constinit CalorieFactors CALFACS;

inline constexpr double kThermochemicalCalorie = 4.184;  // J
inline constexpr double kTableCalorie = 4.1868;          // J, international steam table

// Keyword hflag (cut at its first NUL, letters a-z upper-cased, at most 255
// characters, trailing blanks ignored, leading blanks significant), value
// jflag, result kflag. A negative value queries most switches without
// changing them; a queried result passed back restores the setting.
// Unknown keyword: error kInvalidInput and kflag kFlagNotSet (both in
// library/services/message_numbers.h).
void FLAGS(const std::string& hflag, int jflag, int& kflag, int& ierr, std::string& herr);

// A jflag that queries a switch without changing it.
inline constexpr int kFlagQuery = -999;

}  // namespace valmeko
