#include "library/saturation/saturation_failures.h"

#include <cstddef>
#include <cstdlib>

#include "library/properties/state_checks.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit platform::LazyObject<SatFailureCmn> SATFAILCMN;

namespace {

// Fraction of the blend's critical temperature or pressure (estimated) from
// which the failures of its saturation iterations are kept.
constexpr double kEnvelopeTop = 0.9;
// SATT and SATP keep their bubble and dew points (kinds 1 and 2), not the
// melting or sublimation lines.
constexpr int kLastPointKind = 2;

// Blends only (a pure fluid's replies come quickly), and only the outermost
// kind of call: inside the fall-back or the tracer of the saturation routines,
// or a split's saturation call, the reply depends on more than the arguments.
// The message text depends on the nesting, the tests on the bounds switches,
// the solution on the mixture model.
bool usable_context(int& context) {
  if (FLDCONST.nc < 2 || !LIBFLAGS.lcache2 || FLASHFLAGS.satfallback != 0 || FLASHFLAGS.envtrace != 0 ||
      FLASHFLAGS.tpfl2nest != 0 || FLASHFLAGS.sattguard != 0) {
    return false;
  }
  context = (AtOuterLevel() ? 0 : 1) + 2 * (FLASHFLAGS.boundsskip != 0 ? 1 : 0) +
            4 * (FLASHFLAGS.ignorebounds != 0 ? 1 : 0) + 8 * LIBFLAGS.imixmodel;
  return true;
}

// A failure is kept when it says that no saturation point exists (beyond
// the envelope), or when it comes from the top of the envelope, where the
// iterations fail for want of a solution. Elsewhere, at the lowest pressures
// above all, a failed iteration may converge when called again after other
// calls (from other start values), and must be called again.
bool lasting_failure(SatRoutine routine, int kind, const CompVec& z, const SatReply& request, int ierr) {
  if (ierr == kTemperatureAboveCritical || ierr == kPressureAboveCritical) return true;
  // The mole-fraction average of the components' critical points places the
  // top well enough, and reads no model (a critical-point estimate here would
  // forget the evaluation caches that the next call finds).
  double tc = 0.0, pc = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) tc += z[i] * FLDCONST.tcrit[i], pc += z[i] * FLDCONST.pcrit[i];
  const int mode = routine == SatRoutine::kSatTP ? kind / 10 : kind;
  const bool given_t = routine == SatRoutine::kSatT || (routine == SatRoutine::kSatTP && IsKindAtT(mode));
  return given_t ? request.t >= kEnvelopeTop * tc : request.p >= kEnvelopeTop * pc;
}

bool kept_kind(SatRoutine routine, int kind) {
  return routine == SatRoutine::kSatTP || (kind >= 1 && kind <= kLastPointKind);
}

bool same_request(const SatReply& a, const SatReply& b) {
  return a.t == b.t && a.p == b.p && a.d == b.d && a.dl == b.dl && a.dv == b.dv && a.q == b.q &&
         SameComposition(a.x, b.x, FLDCONST.nc) && SameComposition(a.y, b.y, FLDCONST.nc);
}

// The slots of the store that the failed call changed, as it left them.
void leave_store_as_the_call_did(const SatFailure& f) {
  for (std::size_t k = 1; k <= kSatCacheKinds; ++k) {
    if (!f.slot_changed[k]) continue;
    FLASHFLAGS.satcachevalid[k - 1] = f.left.valid[k - 1];
    SATCACHECMN.z[k] = f.left.cache.z[k], SATCACHECMN.x[k] = f.left.cache.x[k], SATCACHECMN.y[k] = f.left.cache.y[k];
    SATCACHECMN.t[k] = f.left.cache.t[k], SATCACHECMN.p[k] = f.left.cache.p[k];
    SATCACHECMN.dl[k] = f.left.cache.dl[k], SATCACHECMN.dv[k] = f.left.cache.dv[k];
    SATCACHECMN.icomp[k] = f.left.cache.icomp[k];
  }
  if (f.slot_changed[0]) SATCACHECMN.dlref = f.left.cache.dlref, SATCACHECMN.dvref = f.left.cache.dvref;
}

}  // namespace

bool SatFailureStoreApplies(SatRoutine routine, int kind) {
  int context = 0;
  return kept_kind(routine, kind) && usable_context(context);
}

SatCacheState CurrentSatCacheState() {
  SatCacheState state;
  if (FLDCONST.nc < 2) return state;
  state.cache = SATCACHECMN;
  state.valid = FLASHFLAGS.satcachevalid;
  return state;
}

bool SameSatCacheSlot(const SatCacheState& a, const SatCacheState& b, std::size_t k) {
  if (a.valid[k - 1] != b.valid[k - 1]) return false;
  const SatCacheCmn &x = a.cache, &y = b.cache;
  const int nc = FLDCONST.nc;
  return x.icomp[k] == y.icomp[k] && x.t[k] == y.t[k] && x.p[k] == y.p[k] && x.dl[k] == y.dl[k] &&
         x.dv[k] == y.dv[k] && SameComposition(x.z[k], y.z[k], nc) && SameComposition(x.x[k], y.x[k], nc) &&
         SameComposition(x.y[k], y.y[k], nc);
}

bool RecallSatFailure(SatRoutine routine, int kind, const CompVec& z, SatReply& args) {
  int context = 0;
  if (!kept_kind(routine, kind) || !usable_context(context)) return false;
  for (const SatFailure& f : SATFAILCMN->slot) {
    if (f.routine != routine || f.kind != kind || f.context != context) continue;
    if (!SameComposition(f.z, z, FLDCONST.nc) || !same_request(f.request, args)) continue;
    args = f.reply;
    leave_store_as_the_call_did(f);
    return true;
  }
  return false;
}

bool RecallSatCallFailure(SatRoutine routine, int kind, const CompVec& z, double& t, double& p, double& dl,
                          double& dv, CompVec& x, CompVec& y, int& ierr, std::string& herr,
                          std::optional<SatFailureRequest>& request) {
  if (!SatFailureStoreApplies(routine, kind)) return false;
  request.emplace(SatFailureRequest{SatReply{t, p, 0.0, dl, dv, 0.0, x, y, 0, {}}, CurrentSatCacheState()});
  SatReply args = request->args;
  if (!RecallSatFailure(routine, kind, z, args)) return false;
  t = args.t, p = args.p, dl = args.dl, dv = args.dv, x = args.x, y = args.y;
  ierr = args.ierr;
  herr = args.herr;
  return true;
}

void FinishSatCall(SatRoutine routine, int kind, bool check_state, const CompVec& z, double t, double p, double dl,
                   double dv, const CompVec& x, const CompVec& y, const std::optional<SatFailureRequest>& request,
                   int& ierr, std::string& herr) {
  if (check_state) FLSHCHK("S1", t, kind == kPhaseVapour || kind == kPhaseSublimation ? dv : dl, p, z, ierr, herr);
  GETERRMSG(ierr, herr);
  if (request) {
    StoreSatFailure(routine, kind, z, request->args, SatReply{t, p, 0.0, dl, dv, 0.0, x, y, ierr, herr},
                    request->found);
  }
}

void StoreSatFailure(SatRoutine routine, int kind, const CompVec& z, const SatReply& request, const SatReply& reply,
                     const SatCacheState& found) {
  int context = 0;
  if (!StopsTheCall(reply.ierr) || !kept_kind(routine, kind) || !usable_context(context)) return;
  if (!lasting_failure(routine, kind, z, request, reply.ierr)) return;
  SatFailure& f = SATFAILCMN->slot[static_cast<std::size_t>(SATFAILCMN->next)];
  SATFAILCMN->next = (SATFAILCMN->next + 1) % kSatFailuresKept;
  f.routine = routine, f.kind = kind, f.context = context;
  f.z = z;
  f.request = request;
  f.reply = reply;
  f.left = CurrentSatCacheState();
  for (std::size_t k = 1; k <= kSatCacheKinds; ++k) f.slot_changed[k] = !SameSatCacheSlot(found, f.left, k);
  f.slot_changed[0] = !(found.cache.dlref == f.left.cache.dlref && found.cache.dvref == f.left.cache.dvref);
}

void SattpWithFailureStore(double& T, double& P, const CompVec& z, int iFlash, int iGuess, double& D, double& Dl,
                           double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  // The kind word carries the start-value switch too.
  const int kind = 10 * iFlash + iGuess;
  if (!SatFailureStoreApplies(SatRoutine::kSatTP, kind)) {
    SATTP(T, P, z, iFlash, iGuess, D, Dl, Dv, x, y, q, ierr, herr);
    return;
  }
  SatFailureRequest request{SatReply{T, P, D, Dl, Dv, q, x, y, 0, {}}, CurrentSatCacheState()};
  // Without start values SATTP starts from its own T or P, not the one handed in.
  const int mode = std::abs(iFlash);
  if (iGuess == kSattpNoStart && IsKindAtT(mode)) request.args.p = 0.0;
  if (iGuess == kSattpNoStart && IsKindAtP(mode)) request.args.t = 0.0;
  SatReply args = request.args;
  if (RecallSatFailure(SatRoutine::kSatTP, kind, z, args)) {
    T = args.t, P = args.p, D = args.d, Dl = args.dl, Dv = args.dv, q = args.q, x = args.x, y = args.y;
    ierr = args.ierr;
    herr = args.herr;
    return;
  }
  SATTP(T, P, z, iFlash, iGuess, D, Dl, Dv, x, y, q, ierr, herr);
  StoreSatFailure(SatRoutine::kSatTP, kind, z, request.args, SatReply{T, P, D, Dl, Dv, q, x, y, ierr, herr},
                  request.found);
}

void ResetSatFailures() {
  SatFailureCmn* store = SATFAILCMN.used();
  if (store == nullptr) return;  // never built: empty
  for (SatFailure& f : store->slot) f.routine = SatRoutine::kNone;
  store->next = 0;
}

}  // namespace valmeko
