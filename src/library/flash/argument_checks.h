#pragma once
// The arguments check at the entry of every public property routine: a call
// made with no fluid set up (no SETUP yet, or the last one failed), a value no
// state can have (not a number, infinite, a non-positive temperature, a
// negative pressure or density) and a composition that is not one (fractions
// not summing to 1, a negative fraction) are refused with an error of their
// own instead of being iterated on.
//
// Only calls from outside the library are checked (nesting counter of
// FLASHFLAGS at 0): the library's own inner calls pass arguments it has
// already checked, and the check then costs one comparison.
#include <initializer_list>
#include <string>
#include <string_view>

#include "library/services/flash_flags.h"
#include "library/setup/compositions.h"

namespace valmeko {

// What an argument must be besides finite.
enum class InputRule {
  kFinite,       // any finite number (energies, enthalpies, entropies, qualities)
  kNonNegative,  // pressure and density, where 0 is the zero-density limit
  kPositive,     // temperature
};

struct Input {
  const char* name;  // as in the message: "T", "P", "D", "h", ...
  double value;
  InputRule rule;
};

inline Input Temperature(double T) { return {"T", T, InputRule::kPositive}; }
inline Input Pressure(double P) { return {"P", P, InputRule::kNonNegative}; }
inline Input Density(double D) { return {"D", D, InputRule::kNonNegative}; }
inline Input Finite(const char* name, double v) { return {name, v, InputRule::kFinite}; }
// Where the routine has no state at zero (a saturation pressure, a pressure
// with a caloric property), 0 is refused as well.
inline Input PositivePressure(double P) { return {"P", P, InputRule::kPositive}; }

// The input named by a letter of a flash code (T, P, D, E, H, S, Q).
inline Input ByLetter(char letter, double v) {
  switch (letter) {
    case 'T':
      return Temperature(v);
    case 'P':
      return Pressure(v);
    case 'D':
      return Density(v);
    case 'E':
      return Finite("e", v);
    case 'H':
      return Finite("h", v);
    case 'S':
      return Finite("s", v);
    case 'Q':
      return Finite("q", v);
    default:
      return Finite("input", v);
  }
}

// Records the refusal of a call made with no fluid set up, else of the first
// bad input or of the composition z (for two or more components loaded and no
// forced pure component), with the routine's tag; returns false then. ierr and
// herr are written only on a refusal: kNoFluidSetUp, kInputNotFinite,
// kInputNotPositive, kCompositionSumNotOne (also for a fraction that is not
// finite) or kNegativeMoleFraction.
bool CheckedInputs(std::string_view tag, std::initializer_list<Input> inputs, const CompVec& z, int& ierr,
                   std::string& herr);

inline bool InputsUsable(std::string_view tag, std::initializer_list<Input> inputs, const CompVec& z, int& ierr,
                         std::string& herr) {
  return !AtOuterLevel() || CheckedInputs(tag, inputs, z, ierr, herr);
}

}  // namespace valmeko
