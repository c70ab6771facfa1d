#pragma once
// ALLPROPS: a list of property names evaluated at a state (temperature,
// density, composition) in a unit system, with a unit text and a dimension
// code per value; the list is kept in HLCACHE for the passes of the
// string-driven call (UNITTAB.LISTMODE: 0 direct, 1 pre-check, 2 bulk, 3 phase).
#include <string>

#include "library/interface/call_cache.h"
#include "library/interface/unit_systems.h"
#include "library/setup/compositions.h"

namespace valmeko {

inline constexpr std::size_t kUnitTextLength = 50;
using UnitTexts = platform::OneBased<std::string, kListSlots>;

// ALLPROPS's iFlag: what it returns beside the values.
inline constexpr int kListValuesOnly = 0;
inline constexpr int kListFirstUnit = -1;  // the unit text of the first value
inline constexpr int kListAllUnits = 1;    // the unit texts of all values
inline constexpr int kListLabelsOnly = 2;  // labels and unit texts only: nothing is computed

// Pass words of UNITTAB.LISTMODE.
inline constexpr int kListDirect = 0;
inline constexpr int kListPreCheck = 1;
inline constexpr int kListBulkPass = 2;
inline constexpr int kListPhasePass = 3;

// hOut: names separated by "," (else ";", else "|", else blanks), each
// optionally followed by a component number in parentheses and/or the phase
// suffix "LIQ" or "VAP". iUnits above kUnitsMolarSi: T and D are in that
// system, else in internal units; results are in system |iUnits|. iMass above
// kMoleFractions: z holds mass fractions. iFlag as below (a negative value
// other than kListFirstUnit as its magnitude).
void ALLPROPS(const std::string& hOut, int iUnits, int iMass, int iFlag, double T, double D, const CompVec& z,
              ListValues& Output, UnitTexts& hUnits, ListInts& iUnit, int& ierr, std::string& herr);

// ALLPROPS of iMass 0 and iFlag 0 with arrays of its own; Output(1) in value.
void ALLPROPS1(const std::string& hOut, int iUnits, double T, double D, const CompVec& z, double& value, int& ierr,
               std::string& herr);

}  // namespace valmeko
