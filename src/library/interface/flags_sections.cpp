/*
 * These functions carry out the FLAGS groups that reach into the loaded models. Each applies its
 * change when the value or the reset flag asks for it, and those with a result then report from
 * shared state, so a query follows the same path without the change. A reset takes precedence over
 * the value. Changes to gas constants or ideal-gas form also reset the caches that depend on them.
 */
#include "library/interface/flags_sections.h"

#include <cmath>

#include "library/eos/cp0_params.h"
#include "library/interface/flags.h"
#include "library/interface/unit_factors.h"
#include "library/mixture/aga8.h"
#include "library/services/lib_flags.h"
#include "library/setup/reset.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

constexpr int kMaxGasConstantValue = 10;
enum GasConstantChoice { kLoadTime = 0, kStandard = 1, kFileValues = 2 };

// Copies one of three stored sets over the working constants. The stored sets are not altered, so
// the choices can follow each other in any order.
void set_gas_constants(GasConstantChoice choice) {
  FldConst& f = FLDCONST;
  Cp0Parms& p = CP0PARMS;
  for (std::size_t s = 1; s <= kComponentSlots; ++s) {
    f.reos[s] = choice == kLoadTime ? f.reossav[s] : choice == kStandard ? kStandardGasConstant : f.rfldeos[s];
  }
  for (std::size_t k = 1; k <= kMaxComponents; ++k) {
    p.credCp0[k] = choice == kLoadTime ? p.credcp0def[k] : choice == kStandard ? p.credcp0std[k] : p.credcp0fil[k];
  }
  ResetIdealGasCaches();
}

}  // namespace

int flags_gas_constant(int v, bool reset_all) {
  if (reset_all || (v >= 0 && v <= kMaxGasConstantValue)) {
    RESETL(kResetCaches);
    GASCONST.rxgas = kStandardGasConstant;
    // Both switches start as true and the branches below clear them. Value 1 thus reports 1, value
    // 2 clears both and reports 2, and value 0 with rownfile set clears only runiform and reports
    // 0.
    LIBFLAGS.rstandard = LIBFLAGS.runiform = true;
    if (reset_all || v == kLoadTime) {
      if (LIBFLAGS.rownfile) LIBFLAGS.runiform = false;
      set_gas_constants(kLoadTime);
    } else if (v == kStandard) {
      set_gas_constants(kStandard);
    } else if (v == kFileValues) {
      LIBFLAGS.rstandard = LIBFLAGS.runiform = false;
      set_gas_constants(kFileValues);
    }
  }
  if (LIBFLAGS.rstandard && LIBFLAGS.runiform) return 1;
  return !LIBFLAGS.rstandard && !LIBFLAGS.runiform ? 2 : 0;
}

int flags_aga8(int v, bool reset_all, int& ierr, std::string& herr) {
  const bool on = (LIBFLAGS.aga8 & 1) != 0;
  // Testing the current state first makes a repeated request harmless: AGASWP runs only when the
  // model is on, SETAGA only when it is off.
  if ((reset_all || v == 0) && on) {
    LIBFLAGS.aga8request = -1;
    AGASWP();
  } else if (!reset_all && v == 1 && !on) {
    LIBFLAGS.aga8request = 1;
    // With nothing loaded the request waits for the next set-up.
    if (FLDCONST.nc < 1) return 1;
    SETAGA(ierr, herr);
  }
  // The bit is read again, since the calls above may have changed it after it was copied to on.
  return (LIBFLAGS.aga8 & 1) != 0 ? 1 : 0;
}

int flags_gerg(int v, bool reset_all, int& ierr, std::string& herr) {
  if (reset_all || v == 0) GERG08(0, 0, ierr, herr);
  if (!reset_all && v == 1) GERG08(0, 1, ierr, herr);
  return LIBFLAGS.gergstate;
}

int flags_calorie(int v, bool reset_all) {
  if (reset_all || v == 0) CALFACS.CALFAC = kThermochemicalCalorie;
  if (!reset_all && v == 1) CALFACS.CALFAC = kTableCalorie;
  // Recomputed on queries too, which is how a first query fills BTUFAC. The two calories differ by
  // 0.0028, far more than the tolerance below.
  CALFACS.BTUFAC = CALFACS.CALFAC * kBtuPerCalorie;
  return std::abs(CALFACS.CALFAC - kTableCalorie) < 1e-10 ? 1 : 0;
}

void flags_switch_ideal_gas_form(int form) {
  for (int k = 1; k <= FLDCONST.nc && k <= static_cast<int>(kMaxComponents); ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    const int terms = form == kIdealGasHeatCapacityForm ? HeatCapacityTermCount(s) : HelmholtzTermCount(s);
    // A component without terms of this form keeps its present one and causes no reset.
    if (terms < 1) continue;
    SetIdealGasForm(s, form);
    RESETL(kResetCaches);
  }
}

}  // namespace valmeko
