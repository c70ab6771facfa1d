#pragma once
// The saturation routines' last failed replies. A blend state beyond its
// envelope (above the cricondentherm at given T, above the cricondenbar at
// given P) makes SATT, SATP and SATTP follow the envelope for some
// milliseconds before they answer that no saturation point exists, and the
// flashes ask the same question again for every state at that T or P (a
// temperature-density or temperature-enthalpy flash at each density of an
// isotherm, a pressure-enthalpy and a pressure-entropy flash at one P). The
// saturation store keeps successes only; this store keeps the failures, so
// that a request identical in every input is answered with the same reply.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "library/saturation/saturation_cache.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"

namespace valmeko {

enum class SatRoutine { kNone = 0, kSatT, kSatP, kSatTP };

// In-out arguments of one saturation call: on entry the values handed in (all
// of them part of the request), on exit the reply.
struct SatReply {
  double t = 0.0, p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

inline constexpr int kSatFailuresKept = 32;

// The saturation store as a call found or left it. A failed call may leave
// other points in the store (the envelope walked on the way); a reply from
// this store leaves them there too, so that later calls meet the same store.
struct SatCacheState {
  SatCacheCmn cache{};
  std::array<int, kSatCacheKinds> valid{};
};
SatCacheState CurrentSatCacheState();
// True when slot k (1..kSatCacheKinds) of a and b holds the same point, bit
// for bit, with the same valid word.
bool SameSatCacheSlot(const SatCacheState& a, const SatCacheState& b, std::size_t k);

struct SatFailure {
  SatRoutine routine = SatRoutine::kNone;  // kNone: slot empty
  int kind = 0;
  int context = 0;  // the switches that change a reply (see saturation_failures.cpp)
  CompVec z{};
  SatReply request, reply;
  // The store's slots (kinds 1..4; 0 the low-temperature reference) that the call changed.
  std::array<bool, kSatCacheKinds + 1> slot_changed{};
  SatCacheState left{};                                 // the store as the call left it
};

struct SatFailureCmn {
  std::array<SatFailure, kSatFailuresKept> slot{};
  int next = 0;  // slot written next (the oldest)
};
extern thread_local constinit platform::LazyObject<SatFailureCmn> SATFAILCMN;

// A call of the routine and kind whose failure the store keeps (a blend's
// bubble or dew point, the outermost kind of call, the caches on). Requests,
// recalls and stores are made only for these.
bool SatFailureStoreApplies(SatRoutine routine, int kind);
// The request and the saturation store as the call found them.
struct SatFailureRequest {
  SatReply args;
  SatCacheState found;
};

// True when an earlier call of the routine with the same kind, composition,
// switches and in-out arguments (`args` as on entry) failed; args then takes
// its reply.
bool RecallSatFailure(SatRoutine routine, int kind, const CompVec& z, SatReply& args);
// SATT and SATP on entry: for a call the store applies to, `request` holds the
// request and the saturation store as found; true when the same request
// failed before, with t, p, dl, dv, x, y, ierr and herr then set to its reply.
bool RecallSatCallFailure(SatRoutine routine, int kind, const CompVec& z, double& t, double& p, double& dl,
                          double& dv, CompVec& x, CompVec& y, int& ierr, std::string& herr,
                          std::optional<SatFailureRequest>& request);
// SATT and SATP on their way out, unless the saturation store answered: the
// state check of the final state (with check_state: the liquid density for
// kinds 1 and 3, the vapour density for 2 and 4), the message text, and a
// failed reply kept for the request RecallSatCallFailure made.
void FinishSatCall(SatRoutine routine, int kind, bool check_state, const CompVec& z, double t, double p, double dl,
                   double dv, const CompVec& x, const CompVec& y, const std::optional<SatFailureRequest>& request,
                   int& ierr, std::string& herr);
// Keeps a failed reply (ierr >= 100) for the request made with `request`,
// with the saturation store as the call found it (`found`) and left it.
void StoreSatFailure(SatRoutine routine, int kind, const CompVec& z, const SatReply& request, const SatReply& reply,
                     const SatCacheState& found);
// SATTP (same arguments), answered from the store when the same request
// failed before; a new failure is kept.
void SattpWithFailureStore(double& T, double& P, const CompVec& z, int iFlash, int iGuess, double& D, double& Dl,
                           double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr);
// Forgets every failure (a new set-up, new mixing parameters, caches off).
void ResetSatFailures();

}  // namespace valmeko
