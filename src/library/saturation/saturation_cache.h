#pragma once
// The last solution of each kind of saturation problem, so that a repeated
// request for the same state is answered without iterating. Kinds: those of
// SATTP (phase_codes.h): kBubbleAtT (the liquid side at given T), kDewAtT (the
// vapour side), kBubbleAtP and kDewAtP the same at given P.
#include <array>

#include "library/setup/compositions.h"

namespace valmeko {

inline constexpr int kSatCacheKinds = 4;

struct SatCacheCmn {
  std::array<CompVec, kSatCacheKinds + 1> z{}, x{}, y{};  // request and solution compositions (kinds 1..4)
  std::array<double, kSatCacheKinds + 1> t{}, p{}, dl{}, dv{};
  std::array<int, kSatCacheKinds + 1> icomp{};  // PURECMP index of the request, 0 for a mixture
  // The valid words are FLASHFLAGS.satcachevalid (index kind - 1).
  double dlref = 0.0;  // low-temperature reference liquid density of the mixture (SATLOWREF), 0 after a reset
  double dvref = 0.0;  // and its vapour density
};
extern thread_local constinit SatCacheCmn SATCACHECMN;

// SATCACHE's mode.
inline constexpr int kSatCacheRecall = 1;  // (any mode but kSatCacheStore recalls)
inline constexpr int kSatCacheStore = 2;

// The point of kind k: kSatCacheStore stores Dl, Dv, x, y for the given T or
// P; a recall finds them. On a hit (found 1) the other of T, P is filled, with d the density of the
// kind's side and q its quality (1 for the dew points). ierr > 0 on entry
// invalidates slot k.
void SATCACHE(int mode, int icomp, int k, double& t, double& p, double& d, double& dl, double& dv, double& q,
              CompVec& x, CompVec& y, const CompVec& z, int ierr, int& found);

// A stored solution, whatever its given T or P.
struct SatCachePoint {
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};

// The solution in slot k when the slot is valid and holds the same fluid as a
// recall would match it (icomp and, for a mixture, z); the given T or P is not
// compared. The mixture solver starts a nearby point from it.
bool SatCacheLastPoint(int icomp, int k, const CompVec& z, SatCachePoint& point);

// Whether a recall of kind k at `given` (T for kinds 1 and 2, P for 3 and 4)
// would answer with the solution of another T or P: a recall matches a T
// within 1e-9 K of the stored one (a P within 1e-9 of itself). An iteration
// whose steps are smaller than that would get the phases of a state it has
// left, whose liquid, at its steep dP/dT, misses the pressure.
bool SatCacheAnswersOther(int icomp, int k, const CompVec& z, double given);

// Slot k made invalid where a recall at `given` would answer with the
// solution of another T or P (SatCacheAnswersOther), so that the next call
// solves at `given` itself and stores that solution.
void SatCacheForgetOther(int icomp, int k, const CompVec& z, double given);

}  // namespace valmeko
