// LIMCHK: a state checked against the limits of a model, the melting and
// sublimation lines and the solid region of water.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/eos/model_limits_detail.h"
#include "library/eos/reducing.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko {

namespace {

using namespace limits_detail;

// Sub-codes of the limit messages.
constexpr int kSubBelowMinimum = 4;
constexpr int kSubAboveOneAndHalf = 8;
constexpr int kSubAboveUpper = 7;
constexpr int kSubSolid = 2;
constexpr int kSubDensityNegative = 1;
constexpr int kSubDensityAbove = 5;
constexpr int kSubPressureNegative = 1;
constexpr int kSubPressureAboveTwice = 7;
constexpr int kSubPressureAbove = 6;
constexpr int kSubPressureMelting = 5;

constexpr std::size_t kWrittenFractions = 5;    // mole fractions written in the composition part
constexpr std::size_t kCompositionPartLength = 131;
const std::string kOutOfRange = "One or more inputs are out of range;";

// One violated quantity: its code (negative for a warning) and its message part.
struct Part {
  int code = 0;
  std::string text;
};

// Records the part in the error record and forms its text.
void record(Part& part, int code, int subcode, const std::string& text2, double v1, double v2) {
  part.code = code;
  part.text.clear();
  int ierr = 0;
  ERRSET(code, subcode, "", text2, v1, v2, 0.0, ierr, part.text);
}

bool melting_model(std::size_t k, ModelKind kind) { return MODELCODES.code[k][kind] != kStandardModel; }

// Melting and sublimation pressures of a pure component at t (0 when none).
// A melting line starts at the triple point: where a file's line lies below
// the triple-point pressure just above it (isobutane's starts at 2.19e-5 kPa
// against 2.29e-5, butane's, pentane's and ethane's 0.2-2 % low), it is held
// at that pressure, which the saturated liquid there reaches. Water without a melting section of its own takes, from its triple point up,
// the melting line of the high-pressure ices (V, VI, VII and beyond), which
// bounds its liquid as another fluid's melting line does; below the triple
// point the solid check places the state between both ice lines.
void phase_line_pressures(int k, double t, double p, double tmin, double& pmelt, double& psub, int& ierr,
                          std::string& herr) {
  pmelt = 0.0;
  psub = 0.0;
  if (k < 1 || k > static_cast<int>(kMaxComponents)) return;
  const auto s = static_cast<std::size_t>(k);
  if (t > tmin && p > 1e-10 && melting_model(s, kModelMlt)) {
    MELTK(k, t, pmelt, ierr, herr);
    if (pmelt > 0.0) pmelt = std::max(pmelt, FLDCONST.ptpn[s]);
  } else if (is_water(k) && t >= FLDCONST.ttpn[s] && p > 1e-10) {
    double tw = t, p_ice_ih = 0.0;
    water_melting(k, tw, p_ice_ih, pmelt);
  }
  if (t <= FLDCONST.ttpn[s] && melting_model(s, kModelSbl)) SUBLK(k, t, psub, ierr, herr);
}

// Lowers the lower temperature bound of a mixture whose components' critical
// temperatures lie far apart.
double widened_mixture_bound(double tlow, const CompVec& x) {
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  const std::size_t nc = loaded_count();
  for (std::size_t i = 1; i <= nc; ++i) {
    for (std::size_t j = i + 1; j <= nc; ++j) {
      if (std::abs(FLDCONST.tcrit[i] - FLDCONST.tcrit[j]) > 50.0) {
        tlow -= 5.0;
        if (tred > 200.0) tlow -= 20.0;
        break;
      }
    }
  }
  return tlow;
}

struct State {
  double t, d, p;
};

Part temperature_part(const std::string& htyp, int k, const State& s, const CompVec& x, double tmin, double tmax,
                      double psub) {
  Part part;
  double tlow = tmin;
  if (is_water(k) && s.p < FLDCONST.ptpn[static_cast<std::size_t>(k)]) tlow = FLDCONST.ttpn[static_cast<std::size_t>(k)];
  // T = -1 is never too low.
  if (s.t < tlow - 0.01 && std::abs(s.t + 1.0) > 1e-15) {
    if (psub != 0.0 && s.p <= 1.0001 * psub) return part;  // on or below the sublimation line
    if (k == 0) tlow = widened_mixture_bound(tlow, x);
    if (s.t < tlow) {
      const bool stn = htyp.substr(0, 3) == "STN" || htyp.substr(0, 3) == "stn";
      record(part, stn ? -kTemperatureOutOfRange : kTemperatureOutOfRange, kSubBelowMinimum, "below", s.t, tlow);
    }
  } else if (s.t > 1.5 * tmax + 0.01) {
    record(part, kTemperatureOutOfRange, kSubAboveOneAndHalf, "", s.t, tmax);
  } else if (s.t > tmax + 0.01) {
    record(part, -kTemperatureOutOfRange, kSubAboveUpper, "", s.t, tmax);
  }
  return part;
}

// Ordinary or heavy water below its triple point at liquid densities: the
// liquid lies between the ice Ih line and the line of the high-pressure ices.
// Liquid densities are those above the critical density: a supercooled liquid
// near 0.1 MPa is lighter than the triple-point liquid (water's density peaks
// some 4 K above its triple point), so that density cannot tell it.
void solid_water_check(int k, const State& s, double tmin, Part& part) {
  if (!is_water(k)) return;
  const auto slot = static_cast<std::size_t>(k);
  if (!(s.t < FLDCONST.ttpn[slot] - 0.001 && s.d > FLDCONST.dcrit[slot])) return;
  double t = s.t, p_ice_ih = 0.0, p_high = 0.0;
  water_melting(k, t, p_ice_ih, p_high);
  if ((s.p < 0.9999 * p_ice_ih || s.p > p_high / 0.9999) && s.p != 0.0) {
    record(part, kInSolidPhase, kSubSolid, "", 0.0, 0.0);
  } else if (s.t > tmin || s.p == 0.0) {
    part = Part{};
  }
}

Part density_part(const State& s, double dmax) {
  Part part;
  if (s.d < 0.0) {
    record(part, kDensityOutOfRange, kSubDensityNegative, "", s.d, 0.0);
  } else if (s.d > dmax + 1e-6) {
    record(part, kDensityOutOfRange, kSubDensityAbove, "", s.d, dmax);
  }
  return part;
}

Part pressure_part(int k, const State& s, double pmax, double pmelt) {
  Part part;
  const double p_mpa = s.p / 1000.0;
  const double pmax_mpa = pmax / 1000.0;
  if (p_mpa < 0.0) {
    record(part, kPressureOutOfRange, kSubPressureNegative, "", p_mpa, 0.0);
  } else if (p_mpa > 2.0 * pmax_mpa + 0.01) {
    record(part, kPressureOutOfRange, kSubPressureAboveTwice, "", p_mpa, pmax_mpa);
  } else if (p_mpa > pmax_mpa + 0.01) {
    record(part, -kPressureOutOfRange, kSubPressureAbove, "", p_mpa, pmax_mpa);
  }
  if (k != 0 && pmelt != 0.0 && pmelt < 0.9995 * s.p) {
    record(part, kPressureOutOfRange, kSubPressureMelting, "", p_mpa, pmelt / 1000.0);
  }
  return part;
}

// Composition of a mixture: fractions outside 0..1 or a sum away from 1.
Part composition_part(const CompVec& x) {
  Part part;
  const std::size_t nc = loaded_count();
  double xsum = 0.0;
  bool outside = false;
  for (std::size_t i = 1; i <= nc; ++i) {
    xsum += x[i];
    if (x[i] < -kFractionMargin || x[i] > 1.0 + kFractionMargin) outside = true;
  }
  if (!outside && xsum >= 1.0 - kCompositionSumTolerance && xsum <= 1.0 + kCompositionSumTolerance) return part;
  std::string fractions;
  for (std::size_t i = 1; i <= std::min(nc, kWrittenFractions); ++i) fractions += platform::format_f(x[i], 13, 10);
  record(part, kCompositionOutOfRange, 0, fractions, xsum, 0.0);
  return part;
}

// The part up to and including its first ";" (all of it without one).
std::string_view sentence(const std::string& text) {
  const std::size_t end = text.find(';');
  const std::string_view part = platform::trim_right(text);
  return end == std::string::npos ? part : std::string_view(text).substr(0, end + 1);
}

}  // namespace

void LIMCHK(const std::string& htyp, double t, double d, double p, const CompVec& x, double& tmin,
            double& tmax, double& dmax, double& pmax, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  const int k = limit_component(x);
  const State state{t, d, p};
  Part composition;
  if (k == 0) composition = composition_part(x);
  MODLIMIT(htyp, x, tmin, tmax, dmax, pmax);

  double pmelt = 0.0, psub = 0.0;
  const std::string_view kind = std::string_view(htyp).substr(0, 3);
  if (k != 0 && (kind == "EOS" || kind == "eos")) phase_line_pressures(k, t, p, tmin, pmelt, psub, ierr, herr);

  Part temperature = temperature_part(htyp, k, state, x, tmin, tmax, psub);
  solid_water_check(k, state, tmin, temperature);
  const Part density = density_part(state, dmax);
  const Part pressure = pressure_part(k, state, pmax, pmelt);

  const Part* parts[] = {&temperature, &density, &pressure, &composition};
  int sum = 0;
  bool any_error = false;
  for (const Part* part : parts) {
    sum += std::abs(part->code);
    any_error = any_error || part->code > 0;
  }
  if (sum == 0) {
    ierr = 0;
    herr.assign(kMessageLength, ' ');
    return;
  }
  // "IGNORE BOUNDS" turns errors into warnings (and warnings into errors).
  const bool positive = (FLASHFLAGS.ignorebounds != 0) ? !any_error : any_error;
  ierr = positive ? sum : -sum;

  std::string text = kOutOfRange;
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i]->code != 0) text += sentence(parts[i]->text);
  }
  if (composition.code != 0) text += composition.text.substr(0, kCompositionPartLength);
  herr = platform::fixed(text, kMessageLength);
  const std::size_t stop = herr.find(";    ");
  if (stop != std::string::npos) herr[stop] = '.';
}

}  // namespace valmeko
