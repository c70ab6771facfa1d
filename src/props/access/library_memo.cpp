/*
 * Keeps answers of five property library routines and returns them when the same inputs come
 * again, as long as a LibraryMemo object lives on the thread. Each wrapper in memo calls the
 * library directly when no holder exists; otherwise it builds a key from its inputs, copies out a
 * stored answer if there is one, or calls the library and stores the result. The key does not say
 * which fluids are loaded, so a holder must cover calls on one fluid setup only.
 */
#include "props/access/library_memo.h"

#include "library/flash/density_solver.h"
#include "library/flash/ph_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/transport/transport_entry.h"

namespace condenser {

// One per thread: a holder on one thread neither turns on nor clears the memo of another.
thread_local constinit LibMemo LIBMEMO;

namespace {

using valmeko::CompVec;

bool active() { return LIBMEMO.holders > 0; }

// Key of two numbers a, b and the composition z (every slot); `extra` numbers follow.
template <std::size_t N>
std::array<double, N> state_key(double a, double b, const CompVec& z, std::array<double, N - kStateKey> extra = {}) {
  // Slots 0 and 1 take a and b, the composition starts at 2 and the extras at kStateKey; slots not
  // written stay 0, so equal inputs give equal keys.
  std::array<double, N> key{};
  key[0] = a;
  key[1] = b;
  for (std::size_t i = 0; i < z.size(); ++i) key[2 + i] = z[i];
  for (std::size_t i = 0; i < extra.size(); ++i) key[kStateKey + i] = extra[i];
  return key;
}

// The property routines at T and D leave their outputs as the caller set them
// for T <= 0, T > 1e15 or D < 0; only states they evaluate are kept.
bool evaluated(double T, double D) { return T > 0.0 && T <= 1e15 && D >= 0.0; }

// A call without a code and with a blank message (the library blanks it on success).
bool clean(int ierr, const std::string& herr) {
  // An empty message passes too, as the search then also finds no non-blank character.
  return ierr == 0 && herr.find_first_not_of(' ') == std::string::npos;
}

void forget_all() {
  LIBMEMO.phflsh.forget();
  LIBMEMO.tprho.forget();
  LIBMEMO.trnprp.forget();
  LIBMEMO.hoftd.forget();
  LIBMEMO.propstd.forget();
}

}  // namespace

// Only the outermost holder clears the stores and advances span. With two nested holders the count
// goes 0 to 1 (cleared), then 1 to 2 (answers kept).
LibraryMemo::LibraryMemo() {
  if (LIBMEMO.holders++ > 0) return;
  forget_all();
  ++LIBMEMO.span;
}

// An inner holder leaves the answers for the outer one; the count reaching 0 drops them.
LibraryMemo::~LibraryMemo() {
  if (--LIBMEMO.holders == 0) forget_all();
}

namespace memo {

void PHFLSH(double P, double h, const CompVec& z, double& T, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  if (!active()) {
    valmeko::PHFLSH(P, h, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
    return;
  }
  const auto key = state_key<kStateKey>(P, h, z);
  if (const FlashAnswer* a = LIBMEMO.phflsh.find(key)) {
    T = a->T, D = a->D, Dl = a->Dl, Dv = a->Dv, x = a->x, y = a->y, q = a->q;
    e = a->e, s = a->s, Cv = a->cv, Cp = a->cp, w = a->w;
    ierr = 0;
    // Restores a blank message of the length the library left, so a hit looks to the caller like
    // the original call.
    herr.assign(a->blanks, ' ');
    return;
  }
  valmeko::PHFLSH(P, h, z, T, D, Dl, Dv, x, y, q, e, s, Cv, Cp, w, ierr, herr);
  // A call with a code or message is not stored, so repeating it runs the library again and
  // reports the same way.
  if (clean(ierr, herr)) LIBMEMO.phflsh.keep(key, FlashAnswer{T, D, Dl, Dv, q, e, s, Cv, Cp, w, x, y, herr.size()});
}

void TPRHO(double T, double P, const CompVec& x, int kph, int kguess, double& D, int& ierr, std::string& herr) {
  if (!active()) {
    valmeko::TPRHO(T, P, x, kph, kguess, D, ierr, herr);
    return;
  }
  // The density on entry is read only as a first guess.
  const double start = kguess == valmeko::kStartValuesGiven ? D : 0.0;
  // Built before the call, which overwrites D. Without a given guess start is 0, so differing
  // leftovers in D still share one answer.
  const auto key = state_key<kDensityKey>(T, P, x, {double(kph), double(kguess), start});
  if (const DensityAnswer* a = LIBMEMO.tprho.find(key)) {
    D = a->D;
    ierr = 0;
    herr.assign(a->blanks, ' ');
    return;
  }
  valmeko::TPRHO(T, P, x, kph, kguess, D, ierr, herr);
  if (clean(ierr, herr)) LIBMEMO.tprho.keep(key, DensityAnswer{D, herr.size()});
}

void TRNPRP(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr) {
  if (!active()) {
    valmeko::TRNPRP(T, D, x, eta, tcx, ierr, herr);
    return;
  }
  const auto key = state_key<kStateKey>(T, D, x);
  if (const TransportAnswer* a = LIBMEMO.trnprp.find(key)) {
    eta = a->eta;
    tcx = a->tcx;
    ierr = 0;
    herr.assign(a->blanks, ' ');
    return;
  }
  valmeko::TRNPRP(T, D, x, eta, tcx, ierr, herr);
  if (clean(ierr, herr)) LIBMEMO.trnprp.keep(key, TransportAnswer{eta, tcx, herr.size()});
}

void HOFTD(double T, double D, const CompVec& x, double& h) {
  // Outside the evaluated range h may be the caller's own old value, which must not be handed to
  // another caller.
  if (!active() || !evaluated(T, D)) {
    valmeko::HOFTD(T, D, x, h);
    return;
  }
  const auto key = state_key<kStateKey>(T, D, x);
  if (const double* a = LIBMEMO.hoftd.find(key)) {
    h = *a;
    return;
  }
  valmeko::HOFTD(T, D, x, h);
  // There is no error code to test here; the range check above alone decides what is stored.
  LIBMEMO.hoftd.keep(key, h);
}

void PROPSTD(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& cv,
             double& cp, double& w, double& hjt) {
  if (!active() || !evaluated(T, D)) {
    valmeko::PROPSTD(T, D, x, P, e, h, s, cv, cp, w, hjt);
    return;
  }
  const auto key = state_key<kStateKey>(T, D, x);
  if (const StandardAnswer* a = LIBMEMO.propstd.find(key)) {
    P = a->P, e = a->e, h = a->h, s = a->s, cv = a->cv, cp = a->cp, w = a->w, hjt = a->hjt;
    return;
  }
  valmeko::PROPSTD(T, D, x, P, e, h, s, cv, cp, w, hjt);
  LIBMEMO.propstd.keep(key, StandardAnswer{P, e, h, s, cv, cp, w, hjt});
}

}  // namespace memo

}  // namespace condenser
