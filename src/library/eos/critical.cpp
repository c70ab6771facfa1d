/*
 * Supplies the critical point of a composition and the maximum-temperature and maximum-pressure
 * points of its two-phase envelope. PURECMP decides the path: a pure fluid takes its constants
 * from FLDCONST, while a mixture goes to the mixture model for the critical point or to the stored
 * envelope for an extreme. Both critical-point entries end in the same floors, and both extremes
 * share one routine that differs only in the point requested and the warning raised.
 */
#include "library/eos/critical.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/mixture/hmx_model.h"
#include "library/saturation/envelope.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
// Floors of the critical values, so that callers' divisions and logarithms stay finite.
constexpr double kFloorTc = 100.0;  // K
constexpr double kFloorPc = 1.0;    // kPa
constexpr double kFloorDc = 1.0;    // mol/dm3
// An envelope point with a lower density is not known.
constexpr double kUnknownPointDensity = 0.01;

// The values go to EnvelopeExtremePoint as integers to select the point, so they can't be
// renumbered here alone.
enum class Extreme { kTemperature = 1, kPressure = 2 };

void pure_critical_point(int icomp, double& tc, double& pc, double& dc) {
  tc = 0.0;
  pc = 0.0;
  dc = 0.0;
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots)) return;  // floors apply
  const auto k = static_cast<std::size_t>(icomp);
  tc = FLDCONST.tcrit[k];
  pc = FLDCONST.pcrit[k];
  dc = FLDCONST.dcrit[k];
}

double composition_distance(const CompVec& x, const CompVec& xenv) {
  double sum = 0.0;
  // The clamp keeps the loop inside the component slots whatever nc holds.
  const auto nc = static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
  for (std::size_t i = 1; i <= nc; ++i) sum += std::abs(x[i] - xenv[i]);
  return sum;
}

// MAXT and MAXP: the stored extreme point of the envelope when it belongs to x.
void envelope_extreme(Extreme which, const CompVec& x, double& t, double& p, double& d, int& ierr,
                      std::string& herr) {
  const bool max_t = which == Extreme::kTemperature;
  const char* tag = max_t ? "MAXT" : "MAXP";
  t = 300.0;
  p = 0.0;
  // Density 0 marks an unknown point: unless the envelope's values replace it, the test at the end
  // raises the warning.
  d = 0.0;
  ierr = 0;
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    PureCriticalPoint(icomp, t, p, d);
    ierr = 0;
    herr.assign(kMessageLength, ' ');
    return;
  }
  bool available = false;
  CompVec xenv{};
  double te = 0.0, pe = 0.0, de = 0.0;
  int status = 0;
  EnvelopeExtremePoint(static_cast<int>(which), available, xenv, te, pe, de, status);
  if (!available) {
    ERRSET(kSplinesNotAvailable, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
  } else if (status == 0 && ISZERO(composition_distance(x, xenv))) {
    // Reached only when the stored point's composition matches x; a point kept for another
    // composition leaves the defaults in place.
    t = te;
    p = pe;
    d = de;
  }
  // Without the ierr test this warning would overwrite the missing-splines error, because d is
  // still 0 there.
  if (d < kUnknownPointDensity && ierr == 0) {
    ERRSET(max_t ? kMaxTemperatureUnknown : kMaxPressureUnknown, 0, tag, "", 0.0, 0.0, 0.0, ierr, herr);
  }
}
}  // namespace

void CRITMX(const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    pure_critical_point(icomp, tc, pc, dc);
  } else {
    CRTHMX(x, tc, pc, dc, ierr, herr);
    // An estimate of the critical point only lowers its reliability: a warning.
    if (IsCriticalEstimate(ierr)) ierr = -ierr;
  }
  CriticalFloors(tc, pc, dc);
}

void PureCriticalPoint(int icomp, double& tc, double& pc, double& dc) {
  pure_critical_point(icomp, tc, pc, dc);
  CriticalFloors(tc, pc, dc);
}

void CriticalFloors(double& tc, double& pc, double& dc) {
  // The negated comparison also catches NaN, which tc <= 0.0 would let through.
  if (!(tc > 0.0)) tc = kFloorTc;
  if (!(pc > 0.0)) pc = kFloorPc;
  if (!(dc > 0.0)) dc = kFloorDc;
}

void MAXT(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr) {
  envelope_extreme(Extreme::kTemperature, x, t, p, d, ierr, herr);
}

void MAXP(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr) {
  envelope_extreme(Extreme::kPressure, x, t, p, d, ierr, herr);
}

}  // namespace valmeko
