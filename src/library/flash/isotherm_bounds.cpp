// The property (h, s or e) along an isotherm: its value, its slope in density
// and its extremum, and HSEBOUND's bracket in density and attainable range of
// it, which the temperature flash (TBFLSH) starts from.
#include "library/flash/isotherm_bounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/limits_check.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/flash/root_find.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/false_position.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace tbfl {
namespace {

constexpr double kSlopeFloor = 1e-3;        // mol/dm3, below which the step of the slope stays that at it
// An extremum's density is checked at this relative step to either side, and
// bracketed by the slope's sign to this relative width within so many steps.
constexpr double kExtremumCheck = 1e-5;
constexpr double kExtremumWidth = 1e-9;
constexpr int kExtremumSteps = 100;

// Whether the value at D lies at or beyond its values a little to either side: an extremum.
bool at_extremum(int icode, double T, double D, const CompVec& z) {
  const double step = kExtremumCheck * std::max(D, kSlopeFloor);
  const double v = value_at(icode, T, D, z);
  return (value_at(icode, T, std::max(D - step, 0.0), z) - v) * (value_at(icode, T, D + step, z) - v) >= 0.0;
}

// The extremum in [lo, hi] where the slope changes sign between lo, the point
// D the search stopped at and hi, closed in on the slope; 0 when the slope
// keeps its sign.
double extremum_by_slope(int icode, double T, double lo, double D, double hi, const CompVec& z, double& value) {
  const auto end = [&](double x) { return BracketEnd<>{x, slope_at(icode, T, x, z)}; };
  FalsePosition<> br{end(lo), end(hi)};
  if (D > lo && D < hi) {
    const BracketEnd<> mid = end(D);
    if ((mid.f > 0.0) != (br.a.f > 0.0)) br.b = mid;
    else br.a = mid;
  }
  const auto closed = [](const FalsePosition<>& b) {
    return std::abs(b.b.x - b.a.x) <= kExtremumWidth * std::max(b.a.x, b.b.x);
  };
  const auto step = [&](double x, BracketEnd<>& n) { return n = end(x), true; };
  if (SolveByFalsePosition(br, kExtremumSteps, closed, step) == FalsePositionEnd::kFailed) return 0.0;
  const double Dext = br.Closer().x;
  value = value_at(icode, T, Dext, z);
  return Dext;
}

}  // namespace

double value_at(int icode, double T, double D, const CompVec& z) {
  double v = 0.0;
  HSEPRP(icode, T, D, z, v);
  return v;
}

// Slope of the property along the isotherm at D (a central difference,
// one-sided at zero density). In a dilute gas a relative step moves the value by less than its rounding
// (at 1e-11 mol/dm3 by some 1e-17 J/mol): the step is taken no smaller than
// at kSlopeFloor, the slope there being the dilute one.
double slope_at(int icode, double T, double D, const CompVec& z) {
  const double step = kSlopeStep * std::max(D, kSlopeFloor);
  const double below = std::max(D - step, 0.0);
  return (value_at(icode, T, D + step, z) - value_at(icode, T, below, z)) / (D + step - below);
}

// Density of the extremum of the property along the isotherm, searched from
// start; 0 when there is none. The search may report success
// where the slope is far from zero (R507A above Tc: at D 9.93 with dh/dD some
// -285 J/mol per mol/dm3, the minimum near 10.5): its answer is kept only
// where the value has an extremum, else the extremum is bracketed by the
// slope's sign within [lo, hi].
double extremum_density(int icode, double T, double start, double lo, double hi, const CompVec& z, double& value) {
  std::string herr;
  const RootResult r = root_find(
      {.property = icode, .derivative = RootDerivative::kFirst, .varied = RootVariable::kDensity}, z, T, start, herr);
  value = r.value;
  if (!StopsTheCall(r.ierr) && r.D > 0.0 && at_extremum(icode, T, r.D, z)) return r.D;
  return extremum_by_slope(icode, T, lo, StopsTheCall(r.ierr) ? start : r.D, hi, z, value);
}

// SATMAXTP's Tmax of a blend is an estimate of its envelope's top, widened:
// between the top and Tmax the dew point call finds T above the envelope and
// hands back the top it reached, no saturated state at T. Such an isotherm
// is taken as one above Tmax.
bool saturation_at(double T, double Tmax, int dew_error) {
  return T < Tmax && dew_error != kTemperatureAboveCritical;
}

}  // namespace tbfl

using namespace tbfl;

void HSEBOUND(int iflag, int kr, double T, double Tmax, double b, const CompVec& z, int icode, double& Dlow,
              double& Dhigh, double& Dext, double& vmin, double& vmax, double& vsat, double& Psat, double& Dl,
              double& Dv, CompVec& xinc, int& ierr, std::string& herr) {
  Dext = 0.0;
  vsat = 0.0;
  const auto v = [&](double D) { return value_at(icode, T, D, z); };
  if (iflag == kBoundsOfIsotherm) {
    double tmin = 0.0, tmax_model = 0.0, dmax_model = 0.0, pmax_model = 0.0;
    MODLIMIT("EOS", z, tmin, tmax_model, dmax_model, pmax_model);
    int ierr2 = 0;
    std::string herr2;
    double Dtp = 0.0;
    DensityInto(T, 2.0 * pmax_model, z, Root::kLiquid, DensityStart::kNone, Dtp, ierr2, herr2);
    if (ierr2 != 0) Dtp = dmax_model;
    const SatState melt = SaturationAtT(T, z, SatKind::kMeltingLine, herr2, {.y = xinc, .ierr = ierr2});
    xinc = melt.y, ierr2 = melt.ierr;
    double Dmelt = melt.dl;
    if (Dmelt <= 0.0 || ierr2 != 0) Dmelt = dmax_model;
    Dlow = icode == kLetterEntropy ? 1e-4 : 0.0;
    Dhigh = std::min({dmax_model, Dmelt, Dtp});
    const double vl = v(Dlow), vh = v(Dhigh);
    vmin = std::min(vl, vh), vmax = std::max(vl, vh);
    if (T < Tmax) {
      const SatState dew = SaturationAtT(T, z, SatKind::kDewPoint, herr, {T, Psat, Dl, Dv, xinc, melt.x, ierr});
      Psat = dew.p, Dl = dew.dl, Dv = dew.dv, xinc = dew.x, ierr = dew.ierr;
    }
    const bool saturated = saturation_at(T, Tmax, ierr);
    if (saturated) {
      vsat = v(Dv);
      if (b >= vsat && kr != kHigherRoot) Dhigh = Dv;
    }
    // The flash takes T = Tmax as an isotherm without saturation: its extremum
    // is needed there too. The minimum lies inside the bracket (R134a at 400
    // K: 38774.7 J/mol at 10.4 mol/dm3, against 42643.2 at Dhigh), and it is
    // the lowest value the flash answers.
    if (icode == kLetterEntropy || saturated) return;
    double value = 0.0;
    if (v(0.001) < 1.01 * v(Dlow)) Dext = extremum_density(icode, T, 0.5 * Dhigh, Dlow, Dhigh, z, value);
    if (Dext > 0.0 && value < vmin) vmin = value;
    return;
  }
  if (T >= Tmax) return;
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp == 0 || LIBFLAGS.ppfflag[icomp] == 1) {
    const SatState bub = SaturationAtT(T, z, SatKind::kBubblePoint, herr, {T, Psat, Dl, Dv, {}, xinc, ierr});
    Psat = bub.p, Dl = bub.dl, Dv = bub.dv, xinc = bub.y, ierr = bub.ierr;
  }
  vsat = v(Dl);
  if (vsat > b) Dlow = Dl;
  if (vmin > vsat) vmin = vsat;
  if (icode == kLetterEntropy) return;
  if (v(Dl + 1e-6) >= vsat) {
    Dlow = Dl;
    return;
  }
  // The value falls just above the saturated-liquid density: a minimum lies
  // in the liquid.
  double value = 0.0;
  Dext = extremum_density(icode, T, 0.5 * (Dl + Dhigh), Dl, Dhigh, z, value);
  if (Dext > 0.0 && value < vsat) vmin = value;
}

}  // namespace valmeko
