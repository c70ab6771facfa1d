#pragma once
// Internal to SATTP: the Newton iteration on the fugacity equalities.
#include <cstdint>
#include <string>

#include "library/setup/compositions.h"

namespace valmeko::sattp {

enum class Outcome { kConverged, kFailed, kFallBack };

// State of one SATTP call shared by its steps.
struct Problem {
  int mode = 0;       // 0..4
  const CompVec* z = nullptr;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int guess = 0;      // g: start values given
  int guess_liquid = 0, guess_vapour = 0;
  int n = 0;          // components present
  int order[kMaxComponents + 1] = {};  // by decreasing z; order[n] the dependent one
  // The liquid of the last evaluation that met the convergence test when its
  // own pressure P(T, Dl) held P to kSettledPressure: that very density is
  // already within the tolerance a polish at P (PressureNewtonDensity) ends on.
  struct SettledLiquid {
    bool kept = false;
    double t = 0.0, p = 0.0, dl = 0.0;
    CompVec x{};
  } settled;
};

// Relative miss of P(T, Dl) against P under which a liquid counts as settled
// (half the density polish's own tolerance, so that the rounding of the two
// evaluations of P cannot part them), and the pressure [kPa] from which on:
// there Z of a liquid is above 1e-3 and the rounding of P(T, Dl) below 1e-13.
inline constexpr double kSettledPressure = 0.5e-12;
inline constexpr double kSettledFromPressure = 100.0;
// Fraction of the critical temperature estimate from which on a split's
// densities are no longer taken next to their roots by the iteration itself.
inline constexpr double kNearCriticalSplit = 0.95;

// True when (T, P, Dl, x) is the liquid kept in pb.settled, bit for bit.
bool SettledLiquidAt(const Problem& pb, double T, double P, double Dl, const CompVec& x);

// The last point at which the split at given T and P (mode 0) met its
// convergence test, with both densities from the phase's own root and the
// largest relative difference of the phases' fugacities there: a caller given
// back these very numbers needs not evaluate them again. Kept per thread
// under the set-up epoch (CONSTEPOCH) in force.
struct SplitNewtonPoint {
  bool kept = false;
  std::uint64_t epoch = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  double unequal = 0.0;  // max |f_l / f_v - 1| over the components of z
  CompVec z{}, x{}, y{};
};
extern thread_local constinit SplitNewtonPoint SPLITNEWTON;

// Keeps (T, P, Dl, Dv, x, y) of z, with its fugacity difference, in
// SPLITNEWTON under the set-up epoch in force.
void KeepSplitNewton(double T, double P, double Dl, double Dv, double unequal, const CompVec& z, const CompVec& x,
                     const CompVec& y);

// Builds the component order of z.
void build_order(const CompVec& z, Problem& pb);

// Start values of T or P, the densities and the phase compositions from the
// Wilson estimates (after a restart with the incipient phase pushed towards
// its main component).
void estimates(Problem& pb, double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, bool restarted);

// Runs the estimates and up to two Newton attempts (the second after a
// restart). ierr holds a specific error on kFailed when one was recorded.
Outcome solve(Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
              double& q, int& ierr, std::string& herr);

// One attempt from the start values held in T or P, x, y, Dl, Dv (pb.guess
// set); a divergence that would ask for new estimates is a failure.
Outcome solve_once(Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
                   double& q, int& ierr, std::string& herr);

}  // namespace valmeko::sattp
