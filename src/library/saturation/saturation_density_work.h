#pragma once
// What the saturation at given density (SATD) carries through its steps, and
// the steps its files share: the equal-Gibbs search (the density's own phase
// against the other phase's root at the same pressure), the iteration along
// the line, water's two roots and the finish on D.
#include <cstddef>
#include <string>

#include "library/saturation/phase_codes.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace satd {

struct SatDResult {
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};

// The saturated state of one branch of a blend closest to the given density
// that the line iterations met, |ln(D/Dsat)| in f.
struct NearestOnBranch {
  bool found = false;
  double f = 0.0;
  SatDResult r;
};

struct SatDCall {
  double d;
  const CompVec& z;
  int kph;
  int icomp = 0;
  double tm = 0.0, pm = 0.0, dm = 0.0, tmin = 0.0;
  // The density at the top of the line, which parts the liquid branch from
  // the vapour branch (a pure fluid's may lie off Dm: LineTopDensity).
  double dtop = 0.0;
  int kr = kPhaseLiquid;
  // Water's liquid densities between the triple point's and the density
  // maximum's are saturated at two temperatures; kph kPhaseLiquidUnchecked
  // asks for the colder.
  bool water_band = false;
  bool lower_water_root = false;
  bool count_failures = false;  // the start lay far outside the envelope
  int failures = 0;
  NearestOnBranch nearest_bubble{}, nearest_dew{};
};

enum class Outcome { kConverged, kFailed, kOpen };

inline std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// Water's fluid code (kFluidWater, kFluidHeavyWater) when component icomp is
// water, else 0 (kNoFluidCode).
int water_kind(int icomp);

// A pure fluid's answer next to the top of its line put on D itself (Newton's
// iteration on the pair with D fixed); false (r unchanged) elsewhere or where
// that iteration fails.
bool onto_given_density(const SatDCall& c, SatDResult& r);

// Step D8: iteration along the saturation line (or the melting or
// sublimation line) from the start values in r.
Outcome along_line(SatDCall& c, SatDResult& r, int& ierr, std::string& herr);

// The warmer of water's two saturation temperatures of D, searched above the
// colder; the colder where the two lie within the first step.
Outcome warmer_water_root(SatDCall& c, SatDResult& r, int& ierr, std::string& herr);

// Water's liquid a little lighter than the triple point's liquid whose line
// iteration failed (o) or answered a liquid off D: searched anew from the
// triple point on the warm side of the density maximum; o where it is not
// such a liquid, kFailed (an error set) where the search fails too.
Outcome water_liquid_retry(SatDCall& c, Outcome o, SatDResult& r, int& ierr, std::string& herr);

// Step D6: temperature at which the given density and the other phase's root
// at the same pressure have equal Gibbs energies (secant steps).
Outcome equal_gibbs(const SatDCall& c, SatDResult& r, int& ierr, std::string& herr);

// A blend's answer o of the line iterations finished on D: followed along the
// envelope from the nearest saturated state they met where it missed D (or
// lay within the rounding of the critical point), else refused.
Outcome onto_density(SatDCall& c, Outcome o, SatDResult& r, int& ierr, std::string& herr);

}  // namespace satd
}  // namespace valmeko
