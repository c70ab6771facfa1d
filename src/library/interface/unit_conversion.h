#pragma once
// Conversion between the library's internal units and the units of the unit
// systems of UNITTAB: one value by unit number or unit kind (UNITNUMCNV), and
// one property value by its dimension code with its printable unit text
// (UNITSYSCNV).
#include <string>

#include "library/limits.h"
#include "platform/one_based.h"

namespace valmeko {

using UnitComp = platform::OneBased<double, kMaxComponents>;

// value converted from internal units to the unit (isys > 0) or from the unit
// to internal units (isys <= 0). iunit: 100..1000 a unit number; 1..40 a unit
// kind (kUnitKind* of unit_tables.h), whose default unit in system |isys| is
// used (kUnitKindEnergyAlias reads kUnitKindEnergy); 0 or less
// kUnitKindTemperature. x gives the molar mass of the mass-based units. hunit: the
// unit's name (blank on error). Error 610 for |isys| > 40, iunit 41..99, a
// number above 1000 or a kind without a unit in the system; the value is then
// returned unchanged.
double UNITNUMCNV(double value, int isys, int iunit, const UnitComp& x, std::string& hunit, int& ierr,
                  std::string& herr);

// vin (internal units, dimension code idim of UNITTAB.idimcode) converted
// into system isys (0..40) as vout. The markers -9999970, -9999950 and
// -9999990 pass unchanged. iopt > 0 asks for the unit text: hunit is the
// label, " {", the unit and "}"; with icomp > 0 the label also gets "(icomp)"
// appended. Error 610 for |isys| > 40.
void UNITSYSCNV(int isys, int idim, int iopt, int icomp, const UnitComp& x, std::string& hlabel, double vin,
                double& vout, std::string& hunit, int& ierr, std::string& herr);

}  // namespace valmeko
