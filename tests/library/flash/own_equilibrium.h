#pragma once
// How far a two-phase answer (or a saturated end) is from being a state of
// the library's own equations with the given inputs: the phases' pressures
// against the answer's, their fugacities (Gibbs energies for a pure fluid)
// against each other, the balance of z, and the bulk density and caloric
// value against the given ones. Each miss is relative as the flash hunt
// scales its outputs.
#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/pressure.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::flash_test {

struct TwoPhaseAnswer {
  double T = 0, P = 0, Dl = 0, Dv = 0, q = 0;
  CompVec x{}, y{};
};

// icode, the letter code of h, s or e, names the given caloric value b; D the
// given bulk density.
inline double OwnEquilibriumMiss(const TwoPhaseAnswer& a, const CompVec& z, double D, int icode, double b) {
  constexpr double R = 8.314462618;
  const int nc = FLDCONST.nc;
  double miss = 0.0;
  for (int i = 1; i <= nc; ++i) miss = std::max(miss, std::abs((1.0 - a.q) * a.x[i] + a.q * a.y[i] - z[i]));
  miss = std::max(miss, std::abs(1.0 / ((1.0 - a.q) / a.Dl + a.q / a.Dv) - D) / D);
  double vl = 0, vv = 0;
  HSEPRP(icode, a.T, a.Dl, a.x, vl);
  HSEPRP(icode, a.T, a.Dv, a.y, vv);
  const double scale = std::max(std::abs(b), icode == kLetterEntropy ? R : R * a.T);
  miss = std::max(miss, std::abs((1.0 - a.q) * vl + a.q * vv - b) / scale);
  double Pl = 0, Pv = 0;
  PRESTD(a.T, a.Dl, a.x, Pl);
  PRESTD(a.T, a.Dv, a.y, Pv);
  // A phase's pressure is resolved to its own density's scale (a liquid's
  // to some 1e-13 of D R T, well above a low vapour pressure).
  const double pl_scale = std::max(a.P, 1e-3 * a.Dl * R * a.T), pv_scale = std::max(a.P, 1e-3 * a.Dv * R * a.T);
  miss = std::max({miss, std::abs(Pl - a.P) / pl_scale, std::abs(Pv - a.P) / pv_scale});
  if (nc == 1) {
    double p = 0, e = 0, h = 0, s = 0, gl = 0, gv = 0;
    PEHSG(a.T, a.Dl, a.x, p, e, h, s, gl);
    PEHSG(a.T, a.Dv, a.y, p, e, h, s, gv);
    return std::max(miss, std::abs(gl - gv) / (R * a.T));
  }
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(a.T, a.Dl, a.x, fl, ierr, herr);
  FUGX(a.T, a.Dv, a.y, fv, ierr, herr);
  for (int i = 1; i <= nc; ++i) {
    if (a.x[i] > 0.0 && a.y[i] > 0.0) miss = std::max(miss, std::abs(std::log(fl[i] / fv[i])));
  }
  return miss;
}

}  // namespace valmeko::flash_test
