#pragma once
// Pieces shared by the saturation searches at given enthalpy, energy and
// entropy (not for other subsystems): bounds, the low end of the saturation
// line and the root search along the line by density.
#include <string>

#include "library/flash/iteration_history.h"
#include "library/saturation/saturation_internal.h"
#include "library/setup/compositions.h"

namespace valmeko {

struct CaloricSearch {
  const CompVec& z;
  int icomp = 0;  // pure component, 0 for a mixture
  double tmax = 0.0, pmax = 0.0, dmax = 0.0, tmin = 0.0;
  int limit = 20;  // iterations of a root search

  // Bounds and iteration limit; water_rule takes the triple point of
  // ordinary and heavy water as the lower temperature.
  CaloricSearch(const CompVec& comp, bool water_rule);
  bool pure() const { return icomp > 0; }
  bool pseudo_pure() const;
  int water_kind() const;  // kFluidWater, kFluidHeavyWater, else kNoFluidCode
};

// The two ends of the saturation line at low temperature: the saturated
// liquid (tl, dl) and vapour (tv, dv). Densities stay 0 when never found.
struct LowEnd {
  double tl = 0.0, dl = 0.0, tv = 0.0, dv = 0.0;
};

// Low end of a mixture or pseudo-pure fluid: bubble points at tl and dew
// points at tv, each repeated while it fails, moving its temperature up by
// step(t) after a failure; at most max_rounds rounds (0 no limit), and only
// while both temperatures stay below tmax.
LowEnd MixtureLowEnd(const CaloricSearch& c, int max_rounds, double (*bubble_step)(double t, double tmax),
                     double (*dew_step)(double t, double tmax));

// A root search by density along the saturation line: the point where the
// property (HSEPRP code) reaches target.
class DensityRootSearch {
 public:
  DensityRootSearch(const CaloricSearch& search, int property, double value, int kph, bool on_splines)
      : c(search), code(property), target(value), satd_kph(kph), splines(on_splines) {
    ResetHistory(st);
  }
  const CaloricSearch& c;
  int code;       // 5 energy, 8 enthalpy, 19 entropy
  double target;
  int satd_kph;   // phase flag handed to SATD
  bool splines;   // solve each point on the envelope splines
  bool critical_stop = false;  // accept a pure fluid stuck at the critical point inside the loop
  bool water_restart = false;  // water: restart on the second liquid root when the first runs too dense
  IterState st;

  struct Result {
    bool converged = false;
    int kr = 0;
    double t = 0.0, p = 0.0, d = 0.0;
  };
  // Runs from density d0 for at most limit iterations, after the caller has
  // entered its bracketing points. first is the iteration number of the first pass.
  Result Run(double d0, int first, int limit);
  // Enters a known point (d, value of the property there).
  void Enter(double d, double value);

 private:
  // The saturation state at density d and its residual f; false on failure.
  bool Evaluate(double d, Result& r, double& f);
  void Polish(double d0, double f0, double d, double f, Result& r);
  // The next density from the points (d0, f0) and (d, f), r the state at d,
  // given the history's prediction.
  double NextDensity(double d0, double f0, double d, double f, const Result& r, double predicted) const;
};

// Property code 5, 8 or 19 at (t, d).
double CaloricValue(int code, double t, double d, const CompVec& z);

}  // namespace valmeko
