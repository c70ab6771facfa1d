#include "library/saturation/saturation_failures.h"

#include <cstddef>
#include <cstdlib>

#include "library/flash/flash_flags.h"
#include "library/saturation/mixture_saturation.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local SatFailureCmn SATFAILCMN;

namespace {

constexpr int kFailed = 100;
// SATT and SATP keep their bubble and dew points (kinds 1 and 2), not the
// melting or sublimation lines.
constexpr int kLastPointKind = 2;

// Blends only (a pure fluid's replies come quickly), and only the outermost
// kind of call: inside the fall-back or the tracer of the saturation routines,
// or a split's saturation call, the reply depends on more than the arguments. The message text depends on the nesting, the
// tests on the bounds switches, the solution on the mixture model.
bool usable_context(int& context) {
  if (FLDCONST.nc < 2 || !LIBFLAGS.lcache2 || FLASHFLAGS.satfallback != 0 || FLASHFLAGS.envtrace != 0 ||
      FLASHFLAGS.tpfl2nest != 0 || FLASHFLAGS.sattguard != 0) {
    return false;
  }
  context = (FLASHFLAGS.nesting > 0 ? 1 : 0) + 2 * (FLASHFLAGS.boundsskip != 0 ? 1 : 0) +
            4 * (FLASHFLAGS.ignorebounds != 0 ? 1 : 0) + 8 * LIBFLAGS.imixmodel;
  return true;
}

bool kept_kind(SatRoutine routine, int kind) {
  return routine == SatRoutine::kSatTP || (kind >= 1 && kind <= kLastPointKind);
}

// Equal bit for bit on the loaded components (a NaN never matches).
bool same(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

bool same_request(const SatReply& a, const SatReply& b) {
  return a.t == b.t && a.p == b.p && a.d == b.d && a.dl == b.dl && a.dv == b.dv && a.q == b.q && same(a.x, b.x) &&
         same(a.y, b.y);
}

}  // namespace

bool RecallSatFailure(SatRoutine routine, int kind, const CompVec& z, SatReply& args) {
  int context = 0;
  if (!kept_kind(routine, kind) || !usable_context(context)) return false;
  for (const SatFailure& f : SATFAILCMN.slot) {
    if (f.routine != routine || f.kind != kind || f.context != context) continue;
    if (!same(f.z, z) || !same_request(f.request, args)) continue;
    args = f.reply;
    return true;
  }
  return false;
}

void StoreSatFailure(SatRoutine routine, int kind, const CompVec& z, const SatReply& request, const SatReply& reply) {
  int context = 0;
  if (reply.ierr < kFailed || !kept_kind(routine, kind) || !usable_context(context)) return;
  SatFailure& f = SATFAILCMN.slot[static_cast<std::size_t>(SATFAILCMN.next)];
  SATFAILCMN.next = (SATFAILCMN.next + 1) % kSatFailuresKept;
  f.routine = routine, f.kind = kind, f.context = context;
  f.z = z;
  f.request = request;
  f.reply = reply;
}

void SattpWithFailureStore(double& T, double& P, const CompVec& z, int iFlash, int iGuess, double& D, double& Dl,
                           double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  // The kind word carries the start-value switch too.
  const int kind = 10 * iFlash + iGuess;
  SatReply args{T, P, D, Dl, Dv, q, x, y, 0, {}};
  // Without start values SATTP starts from its own T or P, not the one handed in.
  const int mode = std::abs(iFlash);
  if (iGuess == 0 && (mode == 1 || mode == 2)) args.p = 0.0;
  if (iGuess == 0 && (mode == 3 || mode == 4)) args.t = 0.0;
  const SatReply request = args;
  if (RecallSatFailure(SatRoutine::kSatTP, kind, z, args)) {
    T = args.t, P = args.p, D = args.d, Dl = args.dl, Dv = args.dv, q = args.q, x = args.x, y = args.y;
    ierr = args.ierr;
    herr = args.herr;
    return;
  }
  SATTP(T, P, z, iFlash, iGuess, D, Dl, Dv, x, y, q, ierr, herr);
  StoreSatFailure(SatRoutine::kSatTP, kind, z, request, SatReply{T, P, D, Dl, Dv, q, x, y, ierr, herr});
}

void ResetSatFailures() {
  for (SatFailure& f : SATFAILCMN.slot) f.routine = SatRoutine::kNone;
  SATFAILCMN.next = 0;
}

}  // namespace valmeko
