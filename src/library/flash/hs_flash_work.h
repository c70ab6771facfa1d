#pragma once
// The enthalpy-entropy flash's state while it searches, and what its pure
// fluid's and its blend's searches share: the single-phase flash at the given
// h and s, the bracket a search on the pressure learns, and the test that a
// state holds the given h and s.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "library/flash/density_solver.h"
#include "library/flash/quality_code_values.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace hsfl {

// Relative width at which a bracket of the pressure has closed.
inline constexpr double kPressureResolution = 1e-10;

// Bounds of the saturation dome: the critical point of a pure fluid, the
// envelope's maximum temperature and pressure of a mixture.
struct Bounds {
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
};

struct HsWork {
  double h = 0.0, s = 0.0;
  const CompVec* z = nullptr;
  bool energy = false;
  bool pure = false;
  double T = 300.0, P = 0.0, D = 1e-6, Dl = 0.0, Dv = 0.0, q = kQualitySupercritical;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// The single-phase flash at the work's h (or e) and s. kguess kNoStartValues:
// from T alone; kStartValuesGiven: from the start values T and D.
void single_phase(HsWork& w, int kguess = kNoStartValues);

// Along an isentrope h and e rise with the pressure (dh = dP / D): what the
// passes of the search have learnt is a bracket of the pressure, from the
// passes whose value fell below or above h and from the pressures at which the
// pressure-entropy flash found no state (below a pure fluid's triple-point
// pressure, say), which lie on the side away from the passes that did.
struct PressureBracket {
  double below = 0.0, above = std::numeric_limits<double>::infinity();

  void learn(double P, bool value_above) { value_above ? above = std::min(above, P) : below = std::max(below, P); }
  void exclude(double P, double P_good) { P < P_good ? below = std::max(below, P) : above = std::min(above, P); }
  bool inside(double P) const { return P > below && P < above; }
  // A pressure inside the bracket, the middle of a wide one on the logarithm
  // of the pressure; twice the highest pressure below h while none lies above.
  double middle() const {
    if (!(above < std::numeric_limits<double>::infinity())) return 2.0 * below;
    if (!(below > 0.0)) return 0.5 * above;
    return above < 4.0 * below ? 0.5 * (below + above) : std::sqrt(below * above);
  }
  bool resolved() const { return above - below <= kPressureResolution * above; }
};

// A pressure-entropy flash that found no state at P: an error, or an entropy
// below the vapour's at a pressure under the triple point's (no liquid there).
bool no_state(int ierr);

// A state of enthalpy h and entropy s holds the given ones to tolerance (of
// max(|h|, R T) and max(|s|, R)).
bool reproduces(const HsWork& w, double h, double s, double tolerance);

}  // namespace hsfl
}  // namespace valmeko
