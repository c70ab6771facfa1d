#pragma once
// The property library's flashes and saturation routines that the correlations
// and the driver call themselves, in the library's units (K, kPa, mol/L,
// J/mol), with the basis of a given quality and the quality codes the flashes
// return for a single-phase state.
// The layers above the property access reach the library only through these
// doors.
#include "library/flash/quality_code_values.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"

namespace condenser {

using valmeko::PHFL1;   // single-phase state at P and h
using valmeko::PQFLSH;  // two-phase state at P and quality
using valmeko::SATP;    // saturation at P
using valmeko::TPFLSH;  // state at T and P

using valmeko::kPhaseLiquid;  // SATP's bubble point
using valmeko::kPhaseVapour;  // SATP's dew point
using valmeko::kQualityMass;  // a given quality is a mass quality (PQFLSH)
using valmeko::kQualitySubcooled;
using valmeko::kQualitySuperheated;

}  // namespace condenser
