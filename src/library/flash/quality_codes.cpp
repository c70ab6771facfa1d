// Bulk properties of a flash result and the quality codes of single-phase states.
#include "library/flash/quality_codes.h"

#include <cmath>

#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Merges the two phases of a flash into one bulk state, and settles which quality a single-phase
// state reports. TWOPHP averages the phases for 0 < q < 1 and otherwise evaluates one state at (T,
// D, z). The quality functions pass codes and fractions through the same variable, told apart by
// magnitude: single_phase_quality starts from 999, and QCODE, through quality_code, turns it into
// the code for the state's side of the critical point.
constexpr double kSaturatedVapourEnd = 0.999999;  // a single-phase quality above it is the saturated vapour

// Converts a molar two-phase result to a mass basis (mass quality, kg/m3, J/g).
void to_mass_basis(double q, double Dl, double Dv, const CompVec& x, const CompVec& y, double el, double ev,
                   double hl, double hv, double sl, double sv, double& qout, double& D, double& e, double& h,
                   double& s) {
  const double wl = WMOLMX(x), wv = WMOLMX(y);
  const double wb = q * wv + (1.0 - q) * wl;
  if (!NONZERO(wb)) return;
  // With q = 0.5, wv = 20 and wl = 40, wb is 30 and the mass quality 1/3.
  qout = q * wv / wb;
  D = 1.0 / (DIVZ(qout, Dv * wv) + DIVZ(1.0 - qout, Dl * wl));
  e = ev * qout / wv + el * (1.0 - qout) / wl;
  h = hv * qout / wv + hl * (1.0 - qout) / wl;
  s = sv * qout / wv + sl * (1.0 - qout) / wl;
}

}  // namespace

void TWOPHP(int iflag, int ierr, double& q, double T, double& P, double& D, double& Dl, double& Dv,
            const CompVec& z, CompVec& x, CompVec& y, double& qout, double& e, double& h, double& s, double& Cv,
            double& Cp, double& w) {
  // The single-phase evaluation below needs a density, so a saturated end without one takes that
  // of its own phase.
  if (std::abs(q) < 1e-10 && D <= 0.0) D = Dl;
  if (std::abs(q - 1.0) < 1e-10 && D <= 0.0) D = Dv;
  qout = q;
  if (q > 0.0 && q < 1.0 && !StopsTheCall(ierr)) {
    double pl = 0, el = 0, hl = 0, sl = 0, gl = 0, pv = 0, ev = 0, hv = 0, sv = 0, gv = 0;
    PEHSG(T, Dl, x, pl, el, hl, sl, gl);
    PEHSG(T, Dv, y, pv, ev, hv, sv, gv);
    // Volumes are averaged, not densities: q = 0.5, Dl = 10 and Dv = 1 give 1 / 0.55 = 1.818, not
    // 5.5.
    const double db = Dl > 0.0 && Dv > 0.0 ? 1.0 / ((1.0 - q) / Dl + q / Dv) : (Dl + Dv) / 2.0;
    e = (1.0 - q) * el + q * ev;
    h = (1.0 - q) * hl + q * hv;
    s = (1.0 - q) * sl + q * sv;
    Cv = kUnsetValue;
    Cp = kTwoPhaseInfinite;
    w = kTwoPhaseInfinite;
    if (iflag == kBulkDensity) {
      D = db;
      return;
    }
    const double pb = (1.0 - q) * pl + q * pv;
    if (iflag == kBulkMassBasis) {
      P = pb;
      to_mass_basis(q, Dl, Dv, x, y, el, ev, hl, hv, sl, sv, qout, D, e, h, s);
    } else if (iflag == kBulkPressure) {
      P = pb;
    }
    return;
  }
  // 999 also exceeds 1, so the next test resets both phases to z and D.
  if (StopsTheCall(ierr)) q = kQualitySupercritical;
  const auto nc = static_cast<std::size_t>(FLDCONST.nc);
  if (q < -1e-100 || q > 1.0) {
    for (std::size_t i = 1; i <= nc && i < x.size(); ++i) x[i] = y[i] = z[i];
    Dl = Dv = D;
  } else if (nc == 1) {
    x[1] = y[1] = 1.0;
  }
  double p = 0.0, hjt = 0.0;
  PROPSTD(T, D, z, p, e, h, s, Cv, Cp, w, hjt);
  if (iflag == kBulkPressure) P = p;
}

double quality_code(double q, double T, double P, double D, double Tc, double Pc, double Dc,
                    UnorderedDensity unordered) {
  if (std::abs(q) < kQualityCodeMagnitude) return q;
  if (P >= Pc) return T >= Tc ? kQualitySupercritical : kQualitySubcooled;
  if (T >= Tc) return kQualitySuperheated;
  if (D >= Dc) return kQualitySubcooled;
  // D >= Dc has already returned, so unordered decides only when the densities don't compare
  // (NaN).
  if (D < Dc || unordered == UnorderedDensity::kSuperheated) return kQualitySuperheated;
  return q;
}

double cleaned_single_phase_quality(double q, double liquid_tolerance) {
  if (q > 0.0 && q < liquid_tolerance) return 0.0;
  if (q > kSaturatedVapourEnd && q < 1.0) return 1.0;
  // Must follow the two end tests, which would otherwise never see their values.
  if (q > 0.0 && q < 1.0) return kNoQuality;
  return q;
}

void QCODE(double T, double P, double D, double Tc, double Pc, double Dc, double& q) {
  q = quality_code(q, T, P, D, Tc, Pc, Dc, UnorderedDensity::kKeepQuality);
}

// Dl = 10, Dv = 1 and D = 1 / 0.55 give 0.45 / 0.9 = 0.5. Dl and Dv must differ.
double LeverRuleQuality(double D, double Dl, double Dv) { return (1.0 / D - 1.0 / Dl) / (1.0 / Dv - 1.0 / Dl); }

void single_phase_quality(double T, double P, double D, double Tc, double Pc, double Dc, double& Dl, double& Dv,
                          double& q) {
  if (Dv <= 0.0) Dv = Dc;
  if (Dl <= 0.0) Dl = Dc;
  // Dl and Dv are references, so the caller sees the filled and ordered values.
  if (Dv > Dl) SWAPD(Dl, Dv);
  q = kQualitySupercritical;
  if (NONZERO(std::abs(Dv - Dl)) && NONZERO(D)) q = LeverRuleQuality(D, Dl, Dv);
  // A lever result such as -0.2 or 1.3 survives; one of 100 or more, from a very small D, becomes
  // a code.
  QCODE(T, P, D, Tc, Pc, Dc, q);
}

}  // namespace valmeko
