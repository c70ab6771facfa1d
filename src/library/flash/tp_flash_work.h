#pragma once
// The temperature-pressure flash's state while it classifies and solves the
// state (TPFLSH), and the steps that split a blend's state into two phases
// (tp_flash_split.cpp).
#include <string>

#include "library/flash/quality_code_values.h"
#include "library/saturation/phase_codes.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace tpfl {

// Tangent-plane distance below which the near-critical test sends a blend
// state on to its bubble and dew points. Next to the critical point a state
// 1e-10 inside a line (relative in P) has a distance of about -1e-11 (about
// a third of the depth at 0.97 Tc, a tenth at 0.9975 Tc): the shared
// threshold of -1e-8 answered states up to 1e-7 inside as one phase. A state
// this test lets through is decided by the points with kMixtureMargin.
inline constexpr double kNearEnvelopeDistance = -1e-12;

// Working state of one call. Everything is set afresh at the start of a call.
struct TpWork {
  TpWork(double t, double p, const CompVec& comp) : T(t), P(p), z(comp) {}
  const double T, P;
  const CompVec& z;
  int icomp = 0;
  bool pseudo_pure = false;
  double Tsx = 0.0, Psx = 0.0, Dsx = 0.0, Dmax = 0.0, Tc = 0.0, Pc = 0.0, Dc = 0.0;
  int kind = kBubbleAtT;  // or kBubbleAtP: the saturation temperature at P sought
  double margin = 1.0;  // f of the phase tests: 1 for a single component, kMixtureMargin for a mixture
  double D = 0.0, Dl = 0.0, Dv = 0.0, q = kNoQuality;
  CompVec x{}, y{};
  double Pb = 0.0, Pd = 0.0, Tb = 0.0, Td = 0.0;
  bool near_critical = false;
  // The near-critical tangent-plane test found a trial phase of lower Gibbs
  // energy than the root D_tested of z.
  bool unstable = false;
  // That test fell below its threshold only within the spread of the
  // components' gas constants (PhaseStability::kWithinSpread).
  bool within_spread = false;
  double D_tested = 0.0;
  bool overruled = false;  // the split was sent for against the saturation points
  bool two_phase_failed = false;
  bool trivial_refused = false;  // a split ended on a near-trivial solution
  CompVec xdew{};  // incipient liquid of the last dew point
  CompVec ybub{};  // incipient vapour of the last bubble point
  int ierr = 0;
  std::string herr;
  // Messages of inner calls, read only when such a call fails: one string for
  // the call, so that its storage is formed once.
  std::string inner;
};

enum class Next { kFinish, kDensity, kTwoPhase, kDetailed };

// One saturation point of SATTP at copies of T and P (kBubbleAtT .. kDewAtP).
void saturation_point(TpWork& w, int kind, double& t, double& p, double& dl, double& dv, CompVec& xs, CompVec& ys,
                      int& ierr);

// The bubble and dew points at T into w: false when one fails or P does not
// lie between their pressures.
bool points_at_temperature(TpWork& w);

// The points at T that points_at_temperature found in points, into w.
void take_points(const TpWork& points, TpWork& w);

// Up to three splits by TPFL2 from different start qualities.
Next two_phase_attempt(TpWork& w, bool from_check);

}  // namespace tpfl
}  // namespace valmeko
