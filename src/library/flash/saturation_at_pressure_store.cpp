/*
 * Answers bubble and dew point calls for blends from a per-thread table of solved points, and
 * passes the rest to SaturationAtP, keeping what it solves without error. A hit must agree with
 * the saturation cache wherever that holds a point at the same pressure, and is then stored back
 * into it. Points with near-critical densities go into a second table as well; the lookup by exact
 * pressure does not read it, but NearestKeptSaturation searches both. One clock stamps the entries
 * of both tables.
 */
#include "library/flash/saturation_at_pressure_store.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "library/saturation/envelope_continuation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Each thread has its own store, so access needs no lock, and a point solved on one thread is not
// found on another.
thread_local constinit platform::LazyBlock<SaturationAtPressureStore> SATATPSTORE;

namespace {

// Compares just components 1 to nc; whatever lies beyond them in the vectors does not matter.
bool same_composition(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

using Point = SaturationAtPressureStore::Point;

Point* find_in(std::span<Point> points, double P, const CompVec& z, int kph) {
  for (auto& point : points) {
    if (point.used && point.p == P && point.kph == kph && same_composition(point.z, z)) return &point;
  }
  return nullptr;
}

Point* find(double P, const CompVec& z, int kph) { return find_in(SATATPSTORE->points, P, z, kph); }

// Unused slots order before used ones, then the smallest last_use wins: of stamps 7, 3 and a free
// slot the free one is taken, and 3 once all are used.
Point& least_recent(std::span<Point> points) {
  return *std::min_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return a.used != b.used ? !a.used : a.last_use < b.last_use;
  });
}

// The point the saturation cache answers SATP at P with (recall only); false
// when it holds none.
bool saturation_cache_point(double P, const CompVec& z, int kph, SatCachePoint& point) {
  double p = P, d = 0.0, q = 0.0;
  int found = 0;
  SATCACHE(kSatCacheRecall, 0, kph + kKindAtPOffset, point.t, p, d, point.dl, point.dv, q, point.x, point.y, z, 0,
           found);
  return found == 1;
}

bool same_point(const Point& kept, const SatCachePoint& point) {
  return kept.t == point.t && kept.dl == point.dl && kept.dv == point.dv && kept.x == point.x &&
         kept.y == point.y;
}

// The kept point that answers a call at P: none where the saturation cache
// holds another point at P (SATP then answers with that one).
Point* answering_point(double P, const CompVec& z, int kph) {
  // A null result sends the caller to SaturationAtP, whose answer then replaces the kept point
  // under the same key.
  Point* point = find(P, z, kph);
  if (point == nullptr) return nullptr;
  SatCachePoint cached;
  return !saturation_cache_point(P, z, kph, cached) || same_point(*point, cached) ? point : nullptr;
}

void keep(double P, const CompVec& z, int kph, double T, double Dl, double Dv, const CompVec& x, const CompVec& y) {
  // Reusing the slot of an equal key keeps keys unique, so find has at most one match.
  Point* again = find(P, z, kph);
  (again != nullptr ? *again : least_recent(SATATPSTORE->points)) = {true, kph, P, T, Dl, Dv, z, x, y,
                                                                  ++SATATPSTORE->clock};
  if (!NearCriticalDensities(Dl, Dv)) return;
  // A hit in SaturationAtPressure does not renew the stamp here, so this table gives up the point
  // stored longest ago.
  Point* same = find_in(SATATPSTORE->near_critical, P, z, kph);
  (same != nullptr ? *same : least_recent(SATATPSTORE->near_critical)) = {true, kph, P, T, Dl, Dv, z, x, y,
                                                                         ++SATATPSTORE->clock};
}

}  // namespace

void SaturationAtPressure(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x,
                          CompVec& y, int& ierr, std::string& herr) {
  int icomp = 0;
  PURECMP(z, icomp);
  // Inside the saturation routines' guarded or fall-back calls SATP answers
  // differently (or not at all): those calls go to it.
  const FlashFlags& f = FLASHFLAGS;
  const bool kept = icomp == 0 && LIBFLAGS.lcache2 && (kph == kPhaseLiquid || kph == kPhaseVapour) &&
                    f.sattguard == 0 && f.satfallback == 0 && f.envtrace == 0;
  if (kept) {
    if (auto* point = answering_point(P, z, kph)) {
      point->last_use = ++SATATPSTORE->clock;
      T = point->t, Dl = point->dl, Dv = point->dv, x = point->x, y = point->y;
      ierr = 0;
      herr.clear();
      double p = P, d = 0.0, q = 0.0;
      int found = 0;
      SATCACHE(kSatCacheStore, icomp, kph + kKindAtPOffset, T, p, d, Dl, Dv, q, x, y, z, ierr, found);
      return;
    }
  }
  // On a miss T, Dl, Dv, x and y are inputs too: they supply the start, so the caller must have
  // set them.
  const SatState sat = SaturationAtP(P, z, static_cast<SatKind>(kph), herr, MarkedSatStart(T, Dl, Dv, x, y),
                                     {T, P, Dl, Dv, x, y, ierr});
  T = sat.t, Dl = sat.dl, Dv = sat.dv, x = sat.x, y = sat.y, ierr = sat.ierr;
  if (kept && ierr == 0) keep(P, z, kph, T, Dl, Dv, x, y);
}

bool NearestKeptSaturation(double P, const CompVec& z, int kph, double within, double besides,
                           SatCachePoint& point) {
  if (!LIBFLAGS.lcache2) return false;
  const Point* nearest = nullptr;
  const auto search = [&](const auto& points) {
    for (const auto& kept : points) {
      // The negated test also skips a NaN gap. With P = 1000 and within = 0.01, points at 995 and
      // 1008 both pass and 995 wins by its gap of 5.
      if (!kept.used || kept.kph != kph || kept.p == besides || !(std::abs(kept.p - P) <= within * P)) continue;
      // A tie keeps the point found first, so the copy in `points` goes before its near-critical
      // twin.
      if (nearest != nullptr && std::abs(kept.p - P) >= std::abs(nearest->p - P)) continue;
      if (same_composition(kept.z, z)) nearest = &kept;
    }
  };
  search(SATATPSTORE->points);
  search(SATATPSTORE->near_critical);
  if (nearest == nullptr) return false;
  point.t = nearest->t, point.p = nearest->p, point.dl = nearest->dl, point.dv = nearest->dv;
  point.x = nearest->x, point.y = nearest->y;
  return true;
}

void ResetSaturationAtPressureStore() { SATATPSTORE.reset(); }

}  // namespace valmeko
