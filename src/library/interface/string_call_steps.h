#pragma once
// The steps of the string-driven call that set up the fluids and write its
// debug logs; shared by string_call.cpp and its helpers only.
#include <array>
#include <string>

#include "library/interface/call_cache.h"
#include "library/interface/property_list.h"
#include "library/interface/unit_systems.h"
#include "library/setup/compositions.h"

namespace valmeko::string_call {

struct ErrorSlot {
  int ierr = 0;
  std::string herr;
};

// Error slots in their merge order.
enum Slot : std::size_t {
  kFlash = 1, kFlashCheck, kBulk, kFluids, kLiquid, kVapour, kCommand2, kSpecialIn, kSpecialOut, kCommand1, kOwn
};
inline constexpr std::size_t kSlots = 11;

struct Call {
  std::string hfld;
  int iunits = kUnitsDefault, imass = kMoleFractions, iflag = 0;
  std::array<ErrorSlot, kSlots + 1> slot{};
  double dl = 0.0, dv = 0.0;  // phase densities of the flash
  UnitTexts hunits;
  ListInts dims{};
};

// Steps 4 to 9: mass-basis memory, fluid string, composition, set-up, splines
// (error slot kFluids). z is the caller's composition.
void SetUpFluids(Call& c, CompVec& z);

// Debug records of a call: its inputs to "input.dat", its results to "output.dat".
void LogInput(const Call& c, double a, double b, const CompVec& z);
void LogOutput(int ierr, int iunitcode, const ListValues& results, const CompVec& x, double q,
               const std::string& hunit, const std::string& herr);

}  // namespace valmeko::string_call
