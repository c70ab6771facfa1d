#pragma once
// The refrigerant of the look-up table, completed once its fluid files are set up.
#include <string>

namespace condenser {

// Mole fractions and mixture molar mass from the table's mass fractions
// (REFCOMP), the components' molar masses, and the critical point of the
// mixture (HOSTCRIT). The error pair is that of the critical-point search.
void complete_table_refrigerant(int& ierr, std::string& herr);

}  // namespace condenser
