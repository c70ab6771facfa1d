/*
 * Keeps one solved saturation point per kind and thread, so a repeated request can skip the
 * iteration. A slot's data sit in SATCACHECMN at index k and its valid word in
 * FLASHFLAGS.satcachevalid at k - 1; the data count only while that word is nonzero. SATCACHE
 * stores, recalls and invalidates, while the later functions look at a slot without comparing T or
 * P, to find a nearby point or one that would answer wrongly.
 */
#include "library/saturation/saturation_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit SatCacheCmn SATCACHECMN;

namespace {

constexpr double kMatchTolerance = 1e-9;  // K, kPa and mole fraction alike
constexpr int kValid = -1;

// Written as "within", so that a NaN never matches.
bool within(double a, double b, double tol) { return std::abs(a - b) <= tol; }

bool same_composition(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!within(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], kMatchTolerance)) return false;
  }
  return true;
}

// Pressures below 1 kPa (vapour pressures near the triple point reach 1e-7
// kPa) are matched to 1e-9 of themselves, not to 1e-9 kPa.
double pressure_tolerance(double p) { return kMatchTolerance * std::min(1.0, std::abs(p)); }

}  // namespace

void SATCACHE(int mode, int icomp, int k, double& t, double& p, double& d, double& dl, double& dv, double& q,
              CompVec& x, CompVec& y, const CompVec& z, int ierr, int& found) {
  found = 0;
  if (!LIBFLAGS.lcache2 || k < 1 || k > kSatCacheKinds) return;
  // A negative icomp skips this test, since the cast would turn it into a huge index.
  if (icomp >= 0 && LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] != 0) return;
  const auto s = static_cast<std::size_t>(k);
  int& valid = FLASHFLAGS.satcachevalid[s - 1];
  // Tested before the mode, so a store after a failed solution drops the slot's old point instead
  // of saving the failed one.
  if (ierr > 0) {
    valid = 0;
    return;
  }
  auto& c = SATCACHECMN;
  const bool at_temperature = k <= kDewAtT;
  if (mode == kSatCacheStore) {
    c.icomp[s] = icomp;
    c.t[s] = t, c.p[s] = p, c.dl[s] = dl, c.dv[s] = dv;
    c.x[s] = x, c.y[s] = y, c.z[s] = z;
    valid = kValid;
    return;
  }
  if (valid == 0 || c.icomp[s] != icomp) return;
  const double given = at_temperature ? t : p;
  const double stored = at_temperature ? c.t[s] : c.p[s];
  if (!within(given, stored, at_temperature ? kMatchTolerance : pressure_tolerance(stored))) return;
  // For a pure fluid icomp alone identifies the request, so z is not compared.
  if (icomp == 0 && !same_composition(z, c.z[s])) return;
  // The given variable keeps the caller's value, which may differ from the stored one by up to the
  // tolerance.
  if (at_temperature) {
    p = c.p[s];
  } else {
    t = c.t[s];
  }
  dl = c.dl[s], dv = c.dv[s], x = c.x[s], y = c.y[s];
  const bool vapour_side = IsDewKind(k);
  d = vapour_side ? dv : dl;
  q = vapour_side ? 1.0 : 0.0;
  found = 1;
}

bool SatCacheLastPoint(int icomp, int k, const CompVec& z, SatCachePoint& point) {
  if (!LIBFLAGS.lcache2 || k < 1 || k > kSatCacheKinds) return false;
  if (icomp >= 0 && LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] != 0) return false;
  const auto s = static_cast<std::size_t>(k);
  const auto& c = SATCACHECMN;
  if (FLASHFLAGS.satcachevalid[s - 1] == 0 || c.icomp[s] != icomp) return false;
  if (icomp == 0 && !same_composition(z, c.z[s])) return false;
  point.t = c.t[s], point.p = c.p[s], point.dl = c.dl[s], point.dv = c.dv[s];
  point.x = c.x[s], point.y = c.y[s];
  return true;
}

bool SatCacheAnswersOther(int icomp, int k, const CompVec& z, double given) {
  SatCachePoint point;
  if (!SatCacheLastPoint(icomp, k, z, point)) return false;
  const double stored = k <= 2 ? point.t : point.p;
  // With 300 K stored, 300 K itself gives false, 300 K + 5e-10 true, and 300 K + 2e-9 false, as a
  // recall would miss there anyway.
  return stored != given && within(given, stored, k <= 2 ? kMatchTolerance : pressure_tolerance(stored));
}

void SatCacheForgetOther(int icomp, int k, const CompVec& z, double given) {
  if (SatCacheAnswersOther(icomp, k, z, given)) FLASHFLAGS.satcachevalid[static_cast<std::size_t>(k) - 1] = 0;
}

}  // namespace valmeko
