#pragma once
// Helpers shared by the saturation routines (not for other subsystems).
#include <string>

#include "library/eos/gas_constant.h"
#include "library/flash/iteration_history.h"
#include "library/saturation/phase_codes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Largest saturated-liquid densities of ordinary and heavy water [mol/dm3].
inline constexpr double kWaterMaxLiquidDensity = 55.504316178;
inline constexpr double kHeavyWaterMaxLiquidDensity = 55.215501986;

// The phase flags of SATT and SATP: 1 bubble point (liquid side), 2 dew point
// (vapour side), 3 melting line, 4 sublimation line. SATT also takes -1, -2
// and -3, the same lines without the final state check.
inline bool SattPhaseFlag(int kph) {
  return (kph >= -kPhaseMelting && kph <= kPhaseSublimation) && kph != kPhaseNotGiven;
}
inline bool SatpPhaseFlag(int kph) { return kph >= kPhaseLiquid && kph <= kPhaseSublimation; }

// Refuses a phase flag outside its routine's set with kWrongInputValue under
// the routine's tag ("[SATT error 159] Wrong input value for kph."), the
// outputs left as they were.
inline void RefusePhaseFlag(const std::string& tag, int& ierr, std::string& herr) {
  ERRSET(kWrongInputValue, 0, tag, "kph", 0.0, 0.0, 0.0, ierr, herr);
}

// While the AGA8 model is in force the saturation routines compute with the
// stored non-AGA mixture model; the guard puts "AGA" back on every way out.
class AgaModelSwap {
 public:
  AgaModelSwap() : active_(Aga8InForce()) {
    if (active_) SETMIXMOD(MIXMODEL.heosnonaga);
  }
  ~AgaModelSwap() { Restore(); }
  AgaModelSwap(const AgaModelSwap&) = delete;
  AgaModelSwap& operator=(const AgaModelSwap&) = delete;
  // Puts "AGA" back now; true when a swap was undone.
  bool Restore() {
    if (!active_) return false;
    active_ = false;
    SETMIXMOD("AGA");
    return true;
  }

 private:
  bool active_;
};

// Gibbs energy [J/mol] at (t, d).
double GibbsEnergy(double t, double d, const CompVec& z);

// Enters the point (x, f) of pass iter into the history of a scalar root
// search; with code 1234 also returns the predicted root, otherwise x.
inline double FeedHistory(IterState& st, int code, double x, double f, int iter) {
  st.xh[hist::kNewest] = x;
  st.fh[hist::kNewest] = f;
  st.iter = iter;
  ITERPRED(code, iterpred::kKeepPositive, iterpred::kStallLoose, st, x);
  return x;
}

// Starts a fresh history.
inline void ResetHistory(IterState& st) {
  double unused = 0.0;
  st.iter = 0;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, st, unused);
}

}  // namespace valmeko
