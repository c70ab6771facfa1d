#pragma once
// Blend bubble and dew points at given temperature next to the critical
// point, as the continuation along the envelope found them. Each such point
// costs a walk of tens of millions of instructions (a first point a few kelvin
// below from the mixture solver's own estimates, then steps), and the flashes
// at one temperature ask for the same point again and again after other
// calls have replaced it in the saturation cache. The walk's answer depends
// on T, the composition, the equation of state, the switches its solver calls
// read and the phase roots of the K-value solver (FLASHFLAGS.rootx, rooty:
// the walk reads them and leaves them set), and on the saturation cache only
// where that holds a point at the walk's first start. A kept answer is
// therefore the walk's own, bit for bit, given for the same exact T and
// composition, kind, mixture model, set-up epoch (CONSTEPOCH), switches and
// entry roots, without envelope splines and when the cache does not hold the
// first start; it leaves the roots as the walk did. A walk that starts from
// a kept point instead (below) depends on that point in place of the cache,
// and is kept with it. Kept per thread, only
// with the caches on; emptied with the saturation stores. Points reached are
// kept here; walks that end short of T, which also leave the saturation
// cache's slot of the kind as their first point left it, are kept below with
// that slot.
#include <array>
#include <cstdint>

#include "library/saturation/envelope_continuation.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/saturation_failures.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"

namespace valmeko {

// The answers of the walks at given T: the bubble and dew points of some 30
// temperatures, as many as a grid of flashes meets next to the critical point.
inline constexpr int kEnvelopePointsKept = 64;

// The switches a walk's solver calls read: call nesting, tracing, the two
// range-check switches.
inline constexpr int kFirstPointSwitches = 4;

struct EnvelopePointsCmn {
  struct Key {
    bool used = false;
    int kph = 0;    // 1 bubble, 2 dew point
    int model = 0;  // mixture model number of the set-up
    std::uint64_t epoch = 0;
    std::array<int, kFirstPointSwitches> switches{};
    int rootx = 0, rooty = 0;  // phase roots of the K-value solver before the walk
    CompVec z{};
    KeptEnvelopePoint from{};  // the kept point the walk started from; T 0 for a first start of the solver
  };
  struct Answer {
    Key key;
    KeptEnvelopePoint point;
    int rootx = 0, rooty = 0;  // and after it
  };
  std::array<Answer, kEnvelopePointsKept> answers{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit platform::LazyBlock<EnvelopePointsCmn> ENVPOINTSCMN;

// The state a walk starts from, read before it; a walk that does not apply
// (envelope splines loaded, or a first start the saturation cache answers) is
// kept neither as a point nor as a short walk.
struct WalkStart {
  bool applies = false;
  int rootx = 0, rooty = 0;
  SatCacheState cache{};
  KeptEnvelopePoint from{};  // the kept point the walk starts from; T 0 for a first start of the solver
};
WalkStart StartWalk(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from);

// Next to the critical point the solver's first starts fail at full price
// before one a few kelvin lower converges, and a walk at a new temperature
// pays them again. Where a start of either kind has
// failed there, at most kFailingStartsNear above the walk's first start
// (t - kNearestWalkStart), a walk at t starts instead from the point nearest
// below t, within kNearestWalkStart, that a walk of the same key reached; its
// answer then depends on t and that point, both kept with it. Not when the
// saturation cache answers the walk's first start. A walk so started leaves
// the saturation cache as it was, and the fall-back switch off as the
// solver's calls leave it.
inline constexpr double kFailingStartsNear = 3.0;  // K
bool KeptWalkStart(double t, const CompVec& z, int kph, KeptEnvelopePoint& point);

// The condition of the above for a walk at t (or to a pressure from the
// estimate t): starts have failed near its first start, which the saturation
// cache does not answer.
bool FirstStartsFailNear(double t, const CompVec& z, int kph);

// The point at t of kind kph for z that a walk from the same start (from, of
// T 0 for the solver's first start) reached, when kept (and neither envelope
// splines are loaded nor, for a first start of the solver, the saturation
// cache answers it); the phase roots are then set as that walk left them.
bool RecallEnvelopePoint(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from,
                         KeptEnvelopePoint& point);

// Keeps the point a walk that started from start reached at point.t (the
// roots it left are read from FLASHFLAGS).
void KeepEnvelopePoint(const CompVec& z, int kph, const WalkStart& start, const KeptEnvelopePoint& point);

// First points of walks at given T that the mixture solver failed to find.
// Next to the critical point the solver's start from its own estimates a few
// kelvin below T often diverges (the pressure climbs to many times the
// critical pressure, or falls towards zero) and fails only after some 30
// iterations of failing density solves, most of the cost of a near-critical
// flash. The flashes at one temperature ask the same walk again (a dew point
// whose walk breaks off, a temperature just above a kept top), and its first
// point fails again the same way. The failure depends on the start
// temperature, the composition, the equation of state, the switches its calls
// read and what the saturation cache holds at that temperature; it leaves the
// cache's slot of its kind marked not valid and its fall-back switch off, and
// nothing else. A kept failure
// is given only for the same exact start temperature and composition, kind,
// mixture model, set-up epoch and switches, without envelope splines (the
// solver would start from them), and when the saturation cache holds no
// point of the kind at that temperature; it then marks the slot as the
// failure did. Kept per thread, emptied with the saturation stores.
inline constexpr int kFailedFirstPointsKept = 64;

struct FailedFirstPointsCmn {
  struct Failure {
    bool used = false;
    double t = 0.0;  // start temperature [K]
    int kph = 0;
    int model = 0;
    std::uint64_t epoch = 0;
    std::array<int, kFirstPointSwitches> switches{};
    CompVec z{};
  };
  std::array<Failure, kFailedFirstPointsKept> failures{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit FailedFirstPointsCmn FIRSTFAILCMN;

// The state a first point's solver call starts from, read before it;
// answered tells a start the saturation cache holds a point at.
struct FirstPointStart {
  bool applies = false;
  bool answered = false;
  SatCacheState cache{};
};
FirstPointStart StartFirstPoint(double t, const CompVec& z, int kph);

// True when the first point at t of kind kph for z is known to fail; the
// saturation cache's slot of the kind is then marked as the failure marks it.
bool KnownFirstPointFailure(double t, const CompVec& z, int kph);

// Keeps the failure of the first point at t, when the solver's call changed
// nothing but the valid word of its kind's cache slot since start.
void KeepFirstPointFailure(double t, const CompVec& z, int kph, const FirstPointStart& start);

// Where the solver's own estimates stop giving first points. Next to the
// critical point every start from them above some temperature of the
// envelope fails (for some blends several kelvin below the critical point),
// each at the full price of a failing solve, and every walk at a new
// temperature there would try such a start first. Kept: the lowest
// start temperature that failed (above 0.9 of the critical temperature
// estimate) and the highest that converged, both from the solver's own
// estimates, not from the saturation cache. A start at or above the lowest
// failure less kFailingBand and above every convergence is taken as failing
// without the solver, as a kept failure is; where that holds (the blends
// whose starts stop converging at one temperature) the walk is the same, bit
// for bit. A wide-glide blend's starts fail and converge by turns over a
// kelvin or two around its lowest failure: a start taken as failing there
// that would have converged lets the walk start lower, on the same envelope,
// and its point differs within the continuation's tolerance. Kept per kind, composition,
// mixture model and set-up epoch, but not per switch as the failures are:
// a flash's dew point runs with the saturation's limit test skipped and its
// bubble point without, and each would learn the range anew.
inline constexpr int kFirstPointRangesKept = 16;
// The flashes meet the critical region from above, so each new walk there
// tries a start a little below the lowest failure so far, which often fails
// as well, each at full price, before one lower down converges. Starts within
// this band below the lowest failure are taken as failing too, unless a start
// at or above them converged [K]. Only a solved failure lowers the band.
inline constexpr double kFailingBand = 1.0;

struct FirstPointRangeCmn {
  struct Range {
    bool used = false;
    int kph = 0;
    int model = 0;
    std::uint64_t epoch = 0;
    CompVec z{};
    double lowest_failure = 0.0;   // [K], 0 when none failed
    double highest_success = 0.0;  // [K], 0 when none converged
  };
  std::array<Range, kFirstPointRangesKept> ranges{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit FirstPointRangeCmn FIRSTRANGECMN;

// True when the first point at t of kind kph for z lies where the solver's
// starts fail; the saturation cache's slot of the kind is then marked as a
// failure marks it. Not while the cache holds a point of the kind at t.
bool FirstPointBeyondReach(double t, const CompVec& z, int kph);

// Next to the critical point the bubble and dew points' starts fail from
// about the same temperature (within a few tenths of a kelvin for a
// near-azeotrope), and a blend's first walks there meet them of both kinds
// in turn, each at full price. A start of one kind at or above the other
// kind's lowest failure less kOtherKindBand, and above every convergence of
// its own kind, is taken as failing without the solver: the saturation
// cache's slot of the kind is then marked as a failure marks it, and the
// caller keeps the failure as the solver's own.
inline constexpr double kOtherKindBand = 0.5;  // K
bool FirstPointBeyondOtherKind(double t, const CompVec& z, int kph);

// A walk to a pressure next to the envelope's top takes its first point a few
// kelvin below the temperature estimated for that pressure, which there lies
// within a few kelvin of the critical point, where the solver's starts from
// its own estimates fail at full price before a lower one converges and the
// point at the pressure is reached straight from it. Above the critical
// temperature estimate less kCriticalStartMargin the starts of most blends
// fail; a few near-azeotropes and wide-glide blends converge there, up to
// about a kelvin above it, and their walks then start lower on the same
// envelope, reaching the point within the continuation's tolerance.
// A start of a walk to a pressure above that, and above every convergence of
// its kind, is taken as failing without the solver: the saturation cache's
// slot of the kind is then marked as a failure marks it, and the caller keeps
// the failure as the solver's own.
inline constexpr double kCriticalStartMargin = 4.0;  // K
bool FirstPointNextToCritical(double t, const CompVec& z, int kph);

// True when every start of a walk at t (kWalkStartOffsets below it) lies
// where the solver's starts fail and the cache holds a point at none of them:
// such a walk finds no first point. Marks nothing.
bool WalkStartsBeyondReach(double t, const CompVec& z, int kph);

// Keeps that the solver's start at t converged (a start the cache answered
// is not kept).
void KeepFirstPointSuccess(double t, const CompVec& z, int kph, const FirstPointStart& start);

// Walks at given T that ended short of T (above the envelope's top, by less
// than the kept top answers) or failed (a dew line that breaks off away from
// the critical point): the flashes at one temperature ask them again, within
// one call too (the solver's fall-back asks the saturation routine again),
// each a full walk. Kept with what the walk left behind: the saturation cache's
// slot of its kind (its first point's) and the K-value solver's phase roots.
// The key is that of the kept points, with the switches of the first points,
// without envelope splines, and only while the cache's slot of the kind holds
// no point at one of the walk's start temperatures (the first point would
// come from there).
inline constexpr int kShortWalksKept = 16;

struct ShortWalksCmn {
  struct Walk {
    bool used = false;
    double t = 0.0;  // the temperature sought [K]
    int kph = 0;
    int model = 0;
    std::uint64_t epoch = 0;
    std::array<int, kFirstPointSwitches> switches{};
    int rootx = 0, rooty = 0;  // phase roots of the K-value solver before the walk
    CompVec z{};
    KeptEnvelopePoint from{};  // the kept point the walk started from; T 0 for a first start of the solver
    EnvelopeReach reach = EnvelopeReach::kFailed;
    EnvelopeTop top;
    int rootx_left = 0, rooty_left = 0;  // and after it
    bool slot_written = false;           // the walk wrote a point into its kind's slot (else only its valid word)
    SatCacheSlot left;                   // the slot as the walk left it
  };
  std::array<Walk, kShortWalksKept> walks{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit ShortWalksCmn SHORTWALKCMN;


// The reply (kAbove with its top, or kFailed) of a walk at t from the same
// start kept for the same key; the slot of the kind, the phase roots and the
// fall-back switch are then left as that walk left them.
bool RecallShortWalk(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from, EnvelopeReach& reach,
                     EnvelopeTop& top);

// Keeps the reply of a walk at t that did not reach t, when it changed no
// other slot of the saturation cache.
void KeepShortWalk(double t, const CompVec& z, int kph, const WalkStart& start, EnvelopeReach reach,
                   const EnvelopeTop& top);

// Forgets every point, failure, range and walk (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopePoints();

}  // namespace valmeko
