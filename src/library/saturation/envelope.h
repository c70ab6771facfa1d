#pragma once
// The phase envelope of a mixture traced once per composition and kept as
// cubic splines against ln D (D the density of the saturated phase with the
// feed composition), with the critical, maximum-temperature and maximum-
// pressure points found on it. Only the text-driven interface asks for a
// build; without one every saturation routine starts from its own estimates.
//
// Node columns for nc components: 0 ln D; 1..nc ln of the incipient phase's
// mole fractions (0 for an absent component); nc+1 ln T; nc+2 ln P; nc+3 ln
// of the incipient density; nc+4 h and nc+5 s of the feed phase at (T, D).
// Units: K, kPa, mol/dm3, J/mol, J/(mol K).
#include <array>
#include <string>

#include "library/limits.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr int kEnvelopeNodes = 600;     // node rows 1..600 (row 0 unused)
inline constexpr int kEnvelopeVariables = 25;  // spline variables per node
inline constexpr int kEnvelopeMaxRows = 599;   // rows a trace may fill

// Envelope nodes: values[0][i] is the abscissa ln D of node i, values[j][i]
// variable j at node i; second[j][i] its natural-spline second derivative.
struct SplNodes {
  std::array<std::array<double, kEnvelopeNodes + 1>, kEnvelopeVariables + 1> values{};
  std::array<std::array<double, kEnvelopeNodes + 1>, kEnvelopeVariables + 1> second{};
};
extern thread_local constinit platform::LazyBlock<SplNodes> SPLNODES;

// State of the envelope splines.
struct SatSplnCmn {
  platform::OneBased<double, kMaxComponents> composition{};  // composition of the stored envelope
  double density_tmax = 0.0;  // density of the maximum of T along the envelope
  double density_tmin = 0.0;  // density of a following minimum of T
  int node_count = 0;         // nodes in use, rows 1..node_count
  int available = 0;          // 1 when the splines are valid
};
extern thread_local constinit SatSplnCmn SATSPLNCMN;

// Builds the envelope splines of composition z (nothing for a pure fluid or
// the stored composition). Errors: kZeroComposition all mole fractions zero;
// kSplineFailed the trace found too few points; kCompositionSumNotOne and
// mixing-rule errors passed on.
void SATSPLN(const CompVec& z, int& ierr, std::string& herr);

// The tracer: first point searched upwards from pressure p0 (<= 0: 1e-4 kPa),
// density step dd (<= 0: 0.1 mol/dm3), passes ending beyond dlim or plim
// (<= 0: no limit); flag is not used.
void SATENVL(int flag, double p0, double dd, double dlim, double plim, const CompVec& z, int& ierr,
             std::string& herr);

// True while splines are built.
bool EnvelopeSplinesAvailable();
// `mixtyp` and `envtype` of SATEXTCMN.
int EnvelopeMixtureType();
int EnvelopeType();

// A stored point of the envelope (which 0: critical point, 1: maximum
// temperature, 2: maximum pressure): available is false without splines; xenv
// the composition they were built for; status non-zero when the tracer
// estimated the point instead of finding it.
void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status);

}  // namespace valmeko
