#pragma once
// Per-component parameters of the Peng-Robinson model at one temperature,
// shared by the Helmholtz derivatives and the composition derivatives.
#include "library/eos/peng_robinson.h"

namespace valmeko::pr_detail {

// Weights of the co-volume and attraction at the critical point.
inline constexpr double kCoVolume = 0.0778;
inline constexpr double kAttraction = 0.45724;

struct ComponentParams {
  double b = 0.0;      // co-volume [dm3/mol]
  double kappa = 0.0;
  double ac = 0.0;     // attraction at the critical temperature [kPa dm6/mol2]
  double a = 0.0;      // attraction at T
  double da = 0.0;     // da/dT
  double d2a = 0.0;    // d2a/dT2
};

// Parameters of component i at T [K] with gas constant r.
ComponentParams component_params(std::size_t i, double T, double r);

// sqrt(a_i a_j) and its first and second temperature derivatives.
struct PairAttraction {
  double s, ds, d2s;
};
PairAttraction pair_attraction(const ComponentParams& p, const ComponentParams& q);

// kij of the ordered pair from the mixture set-up's Peng-Robinson table.
double pair_kij(std::size_t i, std::size_t j);

// Volume translation of composition x: component k's own for a pure fluid (k > 0), the
// mole-fraction mean for a mixture, 0 for the three-parameter form.
double translation(const CompVec& x, int k);

}  // namespace valmeko::pr_detail
