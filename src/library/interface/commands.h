#pragma once
// VMCOMMAND: command words in the input code or output string of the
// string-driven call, carried out instead of a property calculation.
#include <string>

#include "library/interface/property_list.h"

namespace valmeko {

// VMCOMMAND's modes: the pass of the string-driven call it reads the command words in.
inline constexpr int kCommandsBeforeSetUp = 1;
inline constexpr int kCommandsAfterSetUp = 2;

// kCommandsBeforeSetUp: input code "PATH", "FLAGS",
// "SPLINENODES"; output string "DLL#", "UNITCONV_<type>", "UNITUSER[2]",
// "UNITNUMB", "UNITSTRING" and the other "UNIT..." words. kCommandsAfterSetUp:
// input code "SETREF", "EOSMAX", "SATSPLN", "SETREFOFF"; otherwise the
// pre-check pass of the property list on the output string. The result is the
// state word of HLCACHE (0 continue, 555, 801, 803, 808, 999).
void VMCOMMAND(const std::string& hfld, int iunits, int mode, double a, double b, ListValues& results,
               std::string& hunit, int& iunitcode, UnitTexts& hunits, int& ierr, std::string& herr);

}  // namespace valmeko
