#pragma once
// PROPBYCODE: a list of property codes (the numbers of GETENUM) evaluated at
// one state (temperature, molar density, composition), in internal units.
#include <string>

#include "library/interface/call_cache.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Code word: the property code, plus 10000 times a component number for the
// per-component codes (421..456); its sign is ignored.
void DecodePropertyWord(int word, int& code, int& icomp);

// Evaluates codes(1..n) (at most 200) at T [K], D [mol/dm3] (a pressure in kPa
// for codes 304, 307, 309) and z into values(1..n). A code of 0, a code of 470
// and above, and a per-component code whose component is not loaded write
// nothing. A routine shared by several codes runs once per call. ierr/herr:
// the retained result: the first warning, replaced by an error, an error of
// 100 or less replaced by one above 100. herr is not blanked at entry.
void PROPBYCODE(int n, const ListInts& codes, int ignored, double T, double D, const CompVec& z,
                ListValues& values, int& ierr, std::string& herr);

}  // namespace valmeko
