/*
 * Finds a unit's entry by a linear scan and runs a value through its terms; the entry's form is
 * not looked at here, so offsets and reciprocals are left to the caller.
 */
#include "library/interface/unit_factors.h"

#include <algorithm>

namespace valmeko {

const UnitFactor* find_unit_factor(int number) {
  const auto found = std::find_if(kUnitFactors.begin(), kUnitFactors.end(),
                                  [number](const UnitFactor& unit) { return unit.number == number; });
  return found == kUnitFactors.end() ? nullptr : &*found;
}

double apply_unit_factor(double value, const UnitFactor& unit, int sign, double wm, double calfac, double btufac) {
  for (const auto& term : unit.terms) {
    if (term.power == 0) continue;
    double factor = term.value;
    switch (term.kind) {
      case FactorKind::kConstant:
        break;
      case FactorKind::kMolarMass:
        factor = wm;
        break;
      case FactorKind::kCalorie:
        factor = calfac;
        break;
      case FactorKind::kBtu:
        factor = btufac;
        break;
    }
    // With sign +1, unit 305 multiplies by wm and divides by 1000; with sign -1 it does the
    // reverse.
    value = sign * term.power > 0 ? value * factor : value / factor;
  }
  return value;
}

}  // namespace valmeko
