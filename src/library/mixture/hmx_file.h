#pragma once
// The mixture-parameter file HMX.BNC: its pair section (binary pairs with their
// model lines, critical-line fits, Peng-Robinson, surface-tension and transport
// values) and its departure-model section, read once per run into BNCSTORE and
// MXMSTORE, and the set-up of the current mixture's pair tables from them.
#include <string>

#include "platform/files.h"

namespace valmeko {

// Loads HMX.BNC (unless both sections are already read), then fills the pair
// tables of the current mixture: file pairs, estimates of missing pairs,
// Peng-Robinson kij and the combined constants. Errors 101, 102, 112, 118 and
// 907 stop the loading; 117 / -117 (estimates) and 908 are passed on.
void SETHMX(const std::string& mixfile, int& ierr, std::string& herr);

// Pair section, from the open file: error 118 (a malformed or truncated section,
// more pairs than the store holds) or 907 (obsolete layout).
void RDBNC(platform::LineReader& unit, int& ierr, std::string& herr);

// Departure-model section: error 118 (structure, more models than the store
// holds) or 102 (a number, count or column index that cannot be read or stored).
void RDMIX(platform::LineReader& unit, int& ierr, std::string& herr);

}  // namespace valmeko
