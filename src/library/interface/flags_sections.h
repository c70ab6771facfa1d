#pragma once
// The switch groups of FLAGS that touch the loaded models: the gas constant,
// AGA8, GERG-2008, the calorie and the ideal-gas form of every component.
#include <string>

namespace valmeko {

// Gas-constant part: value 0 (or a reset) the load-time constants, 1 the
// standard constant everywhere, 2 each fluid file's own, 3..10 only the
// switches; result 1 standard, 2 file values, else 0.
int flags_gas_constant(int v, bool reset_all);
// AGA8 part: 0 (or a reset) off, 1 on; result 1 when on.
int flags_aga8(int v, bool reset_all, int& ierr, std::string& herr);
// GERG-2008 part: 0 (or a reset) asks for off, 1 for on; result the GERG state.
int flags_gerg(int v, bool reset_all, int& ierr, std::string& herr);
// Calorie part: 0 (or a reset) 4.184 J, 1 4.1868 J; result 1 for 4.1868 J.
int flags_calorie(int v, bool reset_all);
// Every loaded component that has terms of the given ideal-gas form (101 or
// 102) is switched to it, each followed by a library reset at level 0.
void flags_switch_ideal_gas_form(int form);

}  // namespace valmeko
