#include "library/saturation/envelope_tops.h"

#include <cstddef>

#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit EnvelopeTopCmn ENVTOPCMN;

namespace {

// How far above a kept top a pressure must lie to be refused without a walk:
// walks from different start points end up to some 1e-4 of P apart, next to
// the critical point.
constexpr double kBeyondTop = 1e-3;  // relative

// Blends only, with the caches on (as the saturation cache).
bool store_applies() { return FLDCONST.nc >= 2 && LIBFLAGS.lcache2; }

// Equal bit for bit on the loaded components (a NaN never matches).
bool same(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

EnvelopeTopCmn::Entry* find(const CompVec& z, int kph) {
  for (EnvelopeTopCmn::Entry& e : ENVTOPCMN.entry) {
    if (e.used && e.kph == kph && e.model == LIBFLAGS.imixmodel && same(e.z, z)) return &e;
  }
  return nullptr;
}

bool beyond(double p, const EnvelopeTopCmn::Entry* e) { return e != nullptr && p > e->top.p * (1.0 + kBeyondTop); }

}  // namespace

bool KnownAboveEnvelope(double p, const CompVec& z, int kph, EnvelopeTop& top) {
  if (!store_applies() || (kph != 1 && kph != 2)) return false;
  const EnvelopeTopCmn::Entry* own = find(z, kph);
  const EnvelopeTopCmn::Entry* bubble = kph == 2 ? find(z, 1) : nullptr;
  if (!beyond(p, own) && !beyond(p, bubble)) return false;
  top = own != nullptr ? own->top : bubble->top;
  return true;
}

void KeepEnvelopeTop(const CompVec& z, int kph, const EnvelopeTop& top) {
  if (!store_applies() || (kph != 1 && kph != 2)) return;
  if (EnvelopeTopCmn::Entry* e = find(z, kph)) {
    if (top.p > e->top.p) e->top = top;
    return;
  }
  EnvelopeTopCmn::Entry& e = ENVTOPCMN.entry[static_cast<std::size_t>(ENVTOPCMN.next)];
  ENVTOPCMN.next = (ENVTOPCMN.next + 1) % kEnvelopeTopsKept;
  e = {true, kph, LIBFLAGS.imixmodel, z, top};
}

void ResetEnvelopeTops() { ENVTOPCMN = EnvelopeTopCmn{}; }

}  // namespace valmeko
