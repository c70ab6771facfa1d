#include "library/flash/saturation_at_pressure_store.h"

#include <algorithm>
#include <cmath>

#include "library/flash/flash_flags.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit SaturationAtPressureStore SATATPSTORE;

namespace {

bool same_composition(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

SaturationAtPressureStore::Point* find(double P, const CompVec& z, int kph) {
  for (auto& point : SATATPSTORE.points) {
    if (point.used && point.p == P && point.kph == kph && same_composition(point.z, z)) return &point;
  }
  return nullptr;
}

void keep(double P, const CompVec& z, int kph, double T, double Dl, double Dv, const CompVec& x, const CompVec& y) {
  auto& points = SATATPSTORE.points;
  auto& slot = *std::min_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return a.used != b.used ? !a.used : a.last_use < b.last_use;
  });
  slot = {true, kph, P, T, Dl, Dv, z, x, y, ++SATATPSTORE.clock};
}

}  // namespace

void SaturationAtPressure(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x,
                          CompVec& y, int& ierr, std::string& herr) {
  int icomp = 0;
  PURECMP(z, icomp);
  // Inside the saturation routines' guarded or fall-back calls SATP answers
  // differently (or not at all): those calls go to it.
  const FlashFlags& f = FLASHFLAGS;
  const bool kept = icomp == 0 && LIBFLAGS.lcache2 && (kph == 1 || kph == 2) && f.sattguard == 0 &&
                    f.satfallback == 0 && f.envtrace == 0;
  if (kept) {
    if (auto* point = find(P, z, kph)) {
      point->last_use = ++SATATPSTORE.clock;
      T = point->t, Dl = point->dl, Dv = point->dv, x = point->x, y = point->y;
      ierr = 0;
      herr.clear();
      double p = P, d = 0.0, q = 0.0;
      int found = 0;
      SATCACHE(2, icomp, kph + 2, T, p, d, Dl, Dv, q, x, y, z, ierr, found);
      return;
    }
  }
  SATP(P, z, kph, T, Dl, Dv, x, y, ierr, herr);
  if (kept && ierr == 0) keep(P, z, kph, T, Dl, Dv, x, y);
}

bool NearestKeptSaturation(double P, const CompVec& z, int kph, double within, double besides,
                           SatCachePoint& point) {
  if (!LIBFLAGS.lcache2) return false;
  const SaturationAtPressureStore::Point* nearest = nullptr;
  for (const auto& kept : SATATPSTORE.points) {
    if (!kept.used || kept.kph != kph || kept.p == besides || !(std::abs(kept.p - P) <= within * P)) continue;
    if (nearest != nullptr && std::abs(kept.p - P) >= std::abs(nearest->p - P)) continue;
    if (same_composition(kept.z, z)) nearest = &kept;
  }
  if (nearest == nullptr) return false;
  point.t = nearest->t, point.p = nearest->p, point.dl = nearest->dl, point.dv = nearest->dv;
  point.x = nearest->x, point.y = nearest->y;
  return true;
}

void ResetSaturationAtPressureStore() { SATATPSTORE = SaturationAtPressureStore{}; }

}  // namespace valmeko
