#pragma once
// The last start estimate (SATGUESS) of a blend at given T or P. A blend's
// bubble or dew point asks for the same estimate twice: the routine at given
// T or P decides from it whether the point lies next to the critical point,
// then the mixture solver it calls decides the same again. Each estimate costs
// two density solves (some 100,000 instructions); the second is the first's
// answer, bit for bit, since the estimate depends only on its inputs and the
// equation of state. Kept per thread, by the kind, the given variable and its
// exact bits, the composition, the set-up epoch (CONSTEPOCH), the mixture
// model, the gas-constant choice and whether envelope splines are in use;
// only the usual estimate (option 0) without error or message, only with the
// caches on. The density solver's Rackett estimates (option 11) are not kept:
// with the same answers, the evaluations they skip (not repeated in the
// per-thread history the later calls meet) moved flash results of the sweep
// by up to 20 times the flash tolerance.
#include <cstdint>

#include "library/setup/compositions.h"

namespace valmeko {

struct StartEstimateMemo {
  bool used = false;
  // Key.
  int kph = 0, ityp = 0, model = 0;
  bool standard_gas = false, splines = false;
  std::uint64_t epoch = 0;
  double given = 0.0;  // T [K] for ityp kGuessGivenT, P [kPa] for kGuessGivenP
  CompVec z{};
  // The estimate.
  double t = 0.0, p = 0.0, d = 0.0, h = 0.0, s = 0.0, d2 = 0.0;
  CompVec xinc{};
};
extern thread_local constinit StartEstimateMemo SATGUESSLAST;

// Forgets the kept estimate (a library reset).
void ResetStartEstimateMemo();

}  // namespace valmeko
