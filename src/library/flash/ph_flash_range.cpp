// The admissible range of the pressure flash's given property: the part that
// depends on the composition alone (kept for pure fluids), the upper bound at
// P, the melting line's entropy minimum and the liquid isobar's lowest value.
#include "library/flash/ph_flash_work.h"

#include <algorithm>
#include <cmath>

#include "library/auxiliary/melting.h"
#include "library/flash/root_find.h"
#include "library/properties/caloric.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace pbfl {

double prop(const PbWork& w, double T, double D) {
  if (T <= 0.0) return 0.0;
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(T, D, *w.z, p, e, h, s, g);
  return w.letter == 'E' ? e : (w.letter == 'H' ? h : s);
}

namespace {

constexpr double kScanPressure = 1000.0;  // kPa: isobar on which the lowest liquid value is sought

// Entropy minimum along the melting line of a pure fluid, 0 when none.
double melting_minimum(PbWork& w, double ttrp) {
  int ierr = 0;
  std::string herr;
  double pmelt = 0.0;
  MELTT(ttrp, *w.z, pmelt, ierr, herr);
  if (pmelt <= 0.0 || StopsTheCall(ierr)) return 0.0;
  const int id = FLDCONST.ifluidid[w.icomp];
  double value = 0.0, t = ttrp, p = pmelt, d = 0.0;
  if (is_water_code(id)) {
    double p1 = 0.0;
    t = -999.0;
    if (id == kFluidWater) MELTH2O(t, p, p1);
    else MELTD2O(t, p, p1);
    DensityInto(t, p, *w.z, Root::kLiquid, DensityStart::kNone, d, ierr, herr);
    value = prop(w, t, d);
  } else if (id == kFluidHelium) {
    DensityInto(t, p, *w.z, Root::kLiquid, DensityStart::kNone, d, ierr, herr);
    value = prop(w, t, d);
  } else {
    // Where the entropy along the melting line has zero slope.
    const RootRequest minimum{.function = RootFunction::kMeltingLine, .line_property = kLetterEntropy,
                              .derivative = RootDerivative::kFirst};
    const RootResult r = root_find(minimum, *w.z, ttrp + 5.0, d, herr);
    value = r.value, ierr = r.ierr;
  }
  return StopsTheCall(ierr) ? 0.0 : value;
}

// The vapour's value at Tm, 0.01 Pm and the nodes' pressures; the bound is
// taken only when every solve succeeds and the values fall with P.
void vapour_nodes(const PbWork& w, PressureFlashRange& r) {
  r.tm = w.Tm, r.pm = w.Pm;
  if (!(w.Tm > 0.0 && w.Pm > 0.0)) return;
  double last = std::numeric_limits<double>::infinity();
  for (int k = -1; k < kVapourBoundNodes; ++k) {
    const double p = k < 0 ? 0.01 * w.Pm : 0.1 * (k + 1) * w.Pm;
    double d = 0.0;
    int ierr = 0;
    std::string herr;
    DensityInto(w.Tm, p, *w.z, Root::kVapour, DensityStart::kNone, d, ierr, herr);
    const double y = prop(w, w.Tm, d);
    if (StopsTheCall(ierr) || !(y <= last)) return;
    if (k >= 0) r.yvap[static_cast<std::size_t>(k)] = y;
    last = y;
  }
  r.vapour_bound = true;
}

}  // namespace

// True when b lies at or below the vapour's value at (Tm, P) by the kept nodes.
bool below_vapour_at_tm(const PbWork& w) {
  const PressureFlashRange& r = w.range;
  if (!r.vapour_bound || r.tm != w.Tm || r.pm != w.Pm) return false;
  for (int k = 0; k < kVapourBoundNodes; ++k) {
    if (w.P <= 0.1 * (k + 1) * r.pm) return w.b <= r.yvap[static_cast<std::size_t>(k)];
  }
  return false;
}

namespace {

// The part of the range that depends on the composition alone: the value at
// 1.5 Tmax, and the lowest liquid on the scan isobar and its value (the lower
// of it and the value at the triple-point liquid density for a pure fluid).
PressureFlashRange composition_range(const PbWork& w) {
  PressureFlashRange r;
  const double d_start = w.D;
  r.yhi = 1.5 * w.Tmax > 0.0 ? prop(w, 1.5 * w.Tmax, d_start) : 0.0;
  // A model without a lower temperature limit starts its liquid scan at the
  // triple point, not near 0 K.
  const double ttrp = w.icomp > 0 ? FLDCONST.ttpn[w.icomp] : 0.0;
  r.tl = w.Tmin > 0.0 || ttrp <= 0.0 ? w.Tmin : ttrp;
  int ierr = 0;
  std::string herr;
  DensityInto(r.tl, kScanPressure, *w.z, Root::kLiquid, DensityStart::kNone, r.dl, ierr, herr);
  while (StopsTheCall(ierr) && r.tl <= w.Tmax) {
    r.tl += 5.0;
    DensityInto(r.tl, kScanPressure, *w.z, Root::kLiquid, DensityStart::kNone, r.dl, ierr, herr);
  }
  r.ylo = r.tl > 0.0 ? prop(w, r.tl, r.dl) : 0.0;
  if (w.icomp > 0) {
    const double y_trp = prop(w, r.tl, FLDCONST.dtpn[w.icomp]);
    if (std::abs(y_trp) > 1e-20) r.ylo = std::min(r.ylo, y_trp);
  }
  if (w.icomp > 0 && !w.pseudo_pure) vapour_nodes(w, r);
  return r;
}

// Along an isobar h and s rise with T, so the highest value at P is the one at
// 1.5 Tmax and P. The kept bound is taken at the start density; at pressures
// below that state's (a few Pa) the value at P lies above it.
void upper_bound_at_pressure(PbWork& w) {
  const double t = 1.5 * w.Tmax;
  if (t <= 0.0) return;
  double d = 0.0;
  int ierr = 0;
  std::string herr;
  DensityInto(t, w.P, *w.z, Root::kVapour, DensityStart::kNone, d, ierr, herr);
  if (!StopsTheCall(ierr) && d > 0.0) w.yhi = std::max(w.yhi, prop(w, t, d));
}

}  // namespace

// Admissible range [ylo, yhi] of the given property.
void property_range(PbWork& w) {
  // A blend's dew points next to its critical point answer by the last digits
  // that the mixture caches (critical estimates, departure terms) carry from
  // the calls before them; kept ranges would change those calls, so a blend
  // solves its range each time.
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  const PressureFlashRange* kept = pure ? FindPressureFlashRange(w.letter, *w.z, w.Tmin, w.Tmax) : nullptr;
  if (kept != nullptr) {
    w.range = *kept;
  } else {
    w.range = composition_range(w);
    if (pure) KeepPressureFlashRange(w.letter, *w.z, w.Tmin, w.Tmax, w.range);
  }
  const PressureFlashRange& r = w.range;
  w.yhi = r.yhi, w.ylo = r.ylo;
  if (w.b > w.yhi) upper_bound_at_pressure(w);
  const double tl = r.tl, dl = r.dl;
  int ierr = 0;
  std::string herr;
  if (w.icomp > 0 && w.letter == 'S' && w.b < w.ylo) {
    const double ymelt = melting_minimum(w, FLDCONST.ttpn[w.icomp]);
    if (std::abs(ymelt) > 1e-20 && ymelt < w.ylo) w.ylo = ymelt;
  }
  if (w.b >= w.ylo) return;
  // The liquid's value at the lower limit depends on P: a compressed liquid's
  // entropy falls below the scan isobar's, and so does the enthalpy of a liquid
  // at a lower pressure than the isobar's.
  if (w.P != kScanPressure) {
    double dp = 0.0;
    DensityInto(tl, w.P, *w.z, Root::kLiquid, DensityStart::kNone, dp, ierr, herr);
    if (!StopsTheCall(ierr) && dp > 0.0) w.ylo = std::min(w.ylo, prop(w, tl, dp));
    if (w.b >= w.ylo) return;
  }
  // Scan the liquid isobar upward while the property keeps falling.
  double t = tl, d = dl, ylast = w.ylo;
  for (;;) {
    t += 1.0;
    if (t > w.Tmax) {
      w.ierr = kFailedWithoutMessage;
      break;
    }
    DensityInto(t, kScanPressure, *w.z, Root::kLiquid, DensityStart::kFromD, d, ierr, herr);
    if (StopsTheCall(ierr)) break;
    ylast = prop(w, t, d);
    if (ylast > w.ylo) break;
    w.ylo = ylast;
  }
  if (t - tl > 1.1 && ylast > w.ylo) w.ylo -= 2.0 * (ylast - w.ylo);
}

}  // namespace pbfl
}  // namespace valmeko
