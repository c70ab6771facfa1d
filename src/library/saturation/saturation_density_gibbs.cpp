// The equal-Gibbs search of the saturation at given density: from a start
// temperature, secant steps on the difference of the Gibbs energies of the
// given density and the other phase's root at the same pressure, warming out
// of the two-phase region where the pressure there is negative.
#include "library/saturation/saturation_density_work.h"

#include <cmath>
#include <string>
#include <utility>

#include "library/auxiliary/ancillary.h"
#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/coexistence_newton.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace satd {
namespace {

constexpr double kSameDensity = 1e-7;  // the other-phase root fell onto the given density
// |ln(D/Dsat)| within which the coexisting pair at the answer's temperature
// must give D back (the line iteration's tolerance).
constexpr double kOnTheLine = 1e-7;

// Secant state of the equal-Gibbs search: the growth factors of the warm-up
// and back-off steps, the last slope and the last two temperatures.
struct GibbsSearch {
  static constexpr double kFirstGrowth = 1.0001;
  // The first secant step, wherever the warm-up has left it, takes a point
  // this far above its own temperature [K] as the previous one (with the
  // slope s0): a previous point left below, inside the two-phase region,
  // would send it back into the warm-up.
  static constexpr double kFirstOffset = 1e-5;
  double g1 = kFirstGrowth, g2 = kFirstGrowth, s0 = 0.001;
  double t = 0.0, tprev = 0.0;
  bool stepped = false;  // a secant step has been taken: tprev and s0 are its point
};

// Whether (t, D) lies inside the two-phase region: a negative pressure, or in
// the first passes a state check that fails.
bool inside_two_phase(const SatDCall& c, int pass, double t, double p) {
  int cerr = 0;
  if (pass <= 4) {
    double dtest = 0.0;
    std::string cherr;
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, t, c.d, c.z, dtest, cerr, cherr);
  }
  return p < 0.0 || cerr > 0;
}

// A step up in temperature out of the two-phase region, kept below the
// critical temperature.
void warm_up(const SatDCall& c, GibbsSearch& g) {
  const double tw = g.g1 * g.t;
  if (tw <= c.tm) {
    g.t = tw;
    g.g1 = 1.0 + 1.5 * (g.g1 - 1.0);
  } else {
    g.g1 = std::sqrt(g.g1);
    g.t = tw / g.g1;
  }
}

// The other phase's density d2 at (t, p) and the solver's error. Where the
// root falls onto the given density, t is held below the critical
// temperature and d2 taken from the other branch's ancillary.
int other_phase_density(const SatDCall& c, double& t, double p, double& d2) {
  const valmeko::Root other = c.kr == kPhaseLiquid ? valmeko::Root::kVapour : valmeko::Root::kLiquid;
  int terr = 0;
  std::string therr;
  DensityInto(t, p, c.z, other, DensityStart::kNone, d2, terr, therr);
  if (std::abs(d2 - c.d) < kSameDensity) {
    if (t > c.tm) t = c.tm - std::abs(c.tm - t);
    int aerr = 0;
    if (c.kr == kPhaseLiquid) {
      DVSATK(c.icomp, t, d2, aerr, therr);
    } else {
      DLSATK(c.icomp, t, d2, aerr, therr);
    }
  }
  return terr;
}

// The slope (G1 - G2) / (S1 - S2) between the given density and d2 at t; s0
// when their entropies agree.
double gibbs_slope(const SatDCall& c, double t, double d2, double s0) {
  double p1 = 0.0, e = 0.0, h = 0.0, s1 = 0.0, gg1 = 0.0, s2 = 0.0, gg2 = 0.0;
  PEHSG(t, c.d, c.z, p1, e, h, s1, gg1);
  PEHSG(t, d2, c.z, p1, e, h, s2, gg2);
  double s = s0;
  if (std::abs(s1 - s2) > 1e-11) s = (gg1 - gg2) / (s1 - s2);
  return s;
}

// Whether D and d2 at t are the coexisting pair of t: Newton's iteration on
// both densities from them (equal pressure and Gibbs energy, neither phase
// crossing the line's top) keeps D to the line iteration's tolerance. Near
// the top, where the critical isochore's dP/dT meets the vapour pressure's,
// equal Gibbs energies at the search's tolerance leave D off the line by up
// to 1e-2 (spurious roots of a state inside the unstable region).
bool on_the_line(const SatDCall& c, double t, double d2) {
  const bool liquid = c.kr == kPhaseLiquid;
  CoexistingPair pair{liquid ? c.d : d2, liquid ? d2 : c.d};
  if (!CoexistenceNewton(t, c.z, c.dtop, c.dtop, pair)) return false;
  return std::abs(LOGP(DIVZ(c.d, liquid ? pair.dl : pair.dv))) <= kOnTheLine;
}

// The secant step's next temperature, kept positive.
double secant_temperature(const GibbsSearch& g, double s) {
  const double denom = std::abs(s - g.s0) > 1e-11 ? s - g.s0 : 1.0;
  const double tprev = g.stepped ? g.tprev : g.t + GibbsSearch::kFirstOffset;
  double tnew = g.t + s * (tprev - g.t) / denom;
  if (tnew <= 0.0) tnew = 0.95 * g.t;
  return tnew;
}

}  // namespace

// Step D6: temperature at which the given density and the other phase's root
// at the same pressure have equal Gibbs energies (secant steps), accepted
// where it is on the line.
Outcome equal_gibbs(const SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  GibbsSearch g;
  g.t = r.t;
  for (int pass = 1; pass <= 40; ++pass) {
    double p = 0.0;
    PRESTD(g.t, c.d, c.z, p);
    // Such a pressure at the start refuses D. After a secant step it says
    // only that the step was wild (R134a's liquid of 13.876775 mol/dm3,
    // saturated at 233.8 K: from 245 K to 41 K): the line iteration, from
    // fresh start values, takes over.
    if (p > 1e15) {
      if (g.stepped) break;
      ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
      return Outcome::kFailed;
    }
    if (inside_two_phase(c, pass, g.t, p)) {
      warm_up(c, g);
      continue;
    }
    double d2 = 0.0;
    if (other_phase_density(c, g.t, p, d2) > 0) {
      g.t /= g.g2;
      g.g2 = 1.0 + 2.0 * (g.g2 - 1.0);
      continue;
    }
    if (std::abs(d2 - c.d) < kSameDensity) {
      g.g1 = std::sqrt(g.g1);
      g.t /= g.g1;
      continue;
    }
    const double s = gibbs_slope(c, g.t, d2, g.s0);
    const double tnew = secant_temperature(g, s);
    if (std::abs(s) <= 1e-8 && tnew < c.tm) {
      if (!on_the_line(c, g.t, d2)) break;
      r.t = g.t, r.p = p;
      r.dl = c.d, r.dv = d2;
      if (c.kr != kPhaseLiquid) std::swap(r.dl, r.dv);
      return Outcome::kConverged;
    }
    g.tprev = g.t, g.s0 = s, g.t = tnew;
    g.stepped = true;
    g.g1 = g.g2 = GibbsSearch::kFirstGrowth;
  }
  r.t = g.t;
  return Outcome::kOpen;
}

}  // namespace satd
}  // namespace valmeko
