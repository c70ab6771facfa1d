#pragma once
// Helpers shared by the saturation routines (not for other subsystems).
#include <string>

#include "library/eos/gas_constant.h"
#include "library/flash/flash_flags.h"
#include "library/flash/iteration_history.h"
#include "library/setup/compositions.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

inline constexpr int kSatIterationFailed = 151;  // "Iteration failed to converge."
inline constexpr int kNoMessage = 999;           // failure code without a message text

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
  ITERPRED(code, 0, 0, st, x);
  return x;
}

// Starts a fresh history.
inline void ResetHistory(IterState& st) {
  double unused = 0.0;
  st.iter = 0;
  ITERPRED(iterpred::kReset, 0, 0, st, unused);
}

}  // namespace valmeko
