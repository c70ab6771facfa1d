// Melting and sublimation lines: the general sums of the fluid files, the
// fixed lines of ordinary and heavy water and the mixture forms.
#include "library/auxiliary/melting.h"

#include <algorithm>
#include <cmath>

#include "library/auxiliary/auxiliary_store.h"
#include "library/eos/logp.h"
#include "library/flash/density_solver.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

constexpr double kBelowAllowance = 1e-8;  // K below the lowest melting temperature still accepted
constexpr double kSublimationSumCap = 200.0;
constexpr double kSmallestComponentPressure = 1e-15;  // kPa

// Lowest triple points (ice Ih, ice III, liquid) of ordinary and heavy water.
constexpr double kWaterLowestT = 251.165, kWaterLowestP = 208566.0;
constexpr double kHeavyWaterLowestT = 254.415, kHeavyWaterLowestP = 220160.0;
// The ice-VII melting exponential of ordinary water, theta = T/355.
double ice_vii(double t) {
  const double theta = t / 355.0;
  return EXP12(1.73683 * (1.0 - 1.0 / theta) - 0.0544606 * (1.0 - std::pow(theta, 5.0)) +
               8.06106e-8 * (1.0 - std::pow(theta, 22.0)));
}
// Above 637.8 K both water lines follow one exponential in T.
constexpr double kHighBranchT = 637.8;
double high_branch(double t) { return 1000.0 * EXP12(0.00805246 * t + 4.27074); }

std::size_t slot(int icomp) { return static_cast<std::size_t>(icomp); }
bool valid_component(int i) { return i >= 1 && i <= static_cast<int>(kMaxComponents); }

// The composition that holds 1 in every component slot.
CompVec all_ones() {
  CompVec z{};
  for (std::size_t k = 1; k <= kMaxComponents; ++k) z[k] = 1.0;
  return z;
}

// Special inputs: the lowest triple point in place of a melting pressure.
bool special_input(double& t, double& p, double& p2, double tlow, double plow) {
  if (t != kLowestTriplePoint && t != kLowestTriplePointDensity) return false;
  const bool density = t == kLowestTriplePointDensity;
  t = tlow;
  p = plow;
  p2 = 0.0;
  if (density) {
    int ierr = 0;
    std::string herr;
    DensityInto(t, p, all_ones(), Root::kLiquid, DensityStart::kNone, p2, ierr, herr);
  }
  return true;
}

void finish_water(double pm, double& p, double& p2) {
  if (pm <= 0.0) pm = 0.0;
  p = pm;
  if (p2 <= 0.0) p2 = pm;
}

// Sum of the three groups of a melting or sublimation line at tau = T/Tr.
// The second group takes (tau - 1)^t: for melting only above tau = 1, for
// sublimation as |1 - tau|^t.
double line_sum(const AncillaryBlock& b, std::size_t i, double tau, bool melting) {
  const auto n1 = static_cast<std::size_t>(std::max(0, b.nterms[i][1]));
  const auto n2 = static_cast<std::size_t>(std::max(0, b.nterms[i][2]));
  const auto n3 = static_cast<std::size_t>(std::max(0, b.nterms[i][3]));
  double s = 0.0;
  for (std::size_t k = 1; k <= n1; ++k) s += b.coef[i][k] * std::pow(tau, b.expo[i][k]);
  for (std::size_t k = n1 + 1; k <= n1 + n2; ++k) {
    if (melting && tau > 1.0) s += b.coef[i][k] * std::pow(tau - 1.0, b.expo[i][k]);
    if (!melting) s += b.coef[i][k] * std::pow(std::abs(1.0 - tau), b.expo[i][k]);
  }
  const double ln_tau = std::log(tau);
  for (std::size_t k = n1 + n2 + 1; k <= n1 + n2 + n3; ++k) s += b.coef[i][k] * std::pow(ln_tau, b.expo[i][k]);
  return s;
}

// The water lines of MELTK: p the requested branch; warning -503 when two exist.
void water_melting(bool heavy, int icomp, double t, double& p, int& ierr, std::string& herr) {
  double tt = t, pm = 0.0, p2 = 0.0;
  if (heavy) {
    MELTD2O(tt, pm, p2);
  } else {
    MELTH2O(tt, pm, p2);
  }
  if (icomp < 0) {
    p = p2;
    return;
  }
  p = pm;
  if (t < FLDCONST.ttpn[slot(icomp)]) ERRSET(kHigherPressureStateTaken, 0, "MELTK", "", 0.0, 0.0, 0.0, ierr, herr);
}

// Mixture form: the component lines at corresponding temperatures, averaged
// logarithmically in reduced form about the averaged triple point.
void mixture_line(bool melting, double t, const CompVec& x, double& p, int& ierr, std::string& herr) {
  ierr = 0;
  p = 0.0;
  if (melting) herr.clear();
  int pure = 0;
  PURECMP(x, pure);
  if (pure > 0) {
    melting ? MELTK(pure, t, p, ierr, herr) : SUBLK(pure, t, p, ierr, herr);
    if (ierr > 0) p = 0.0;
    return;
  }
  double ttm = 0.0, ptm = 0.0, dtm = 0.0;
  CRITLMIX(kTriplePointValues, x, ttm, ptm, dtm, ierr, herr);
  ierr = 0;
  herr.clear();
  double sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const std::size_t s = slot(i);
    const double ttrp = FLDCONST.ttpn[s];
    const double ratio = DIVZ(t, ttm);
    double pi = 0.0;
    if (melting) {
      MELTK(i, std::max(ttrp, ratio * ttrp), pi, ierr, herr);
      if (ierr > 0) {
        p = 0.0;
        return;
      }
    } else {
      SUBLK(i, ratio * ttrp, pi, ierr, herr);
    }
    // A component line that fails or vanishes ends the sum with the components so far.
    if (ierr > 0 || pi < kSmallestComponentPressure) break;
    sum += x[s] * LOGP(DIVZ(pi, FLDCONST.ptpn[s]));
  }
  p = ierr > 0 ? 0.0 : ptm * EXP12(sum);
  if (melting && FLDCONST.nc > 1) ERRSET(kMixtureMeltingEstimated, 0, "MELTT", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

void MELTH2O(double& t, double& p, double& p2) {
  if (special_input(t, p, p2, kWaterLowestT, kWaterLowestP)) return;
  p2 = 0.0;
  if (t > kWaterLowestT && t <= 273.1600000001) {
    const double th = t / 273.16;
    p2 = 0.611657 * (1.0 + 1195393.37 * (1.0 - std::pow(th, 3.0)) + 80818.3159 * (1.0 - std::pow(th, 25.75)) +
                     3338.2686 * (1.0 - std::pow(th, 103.75)));
  }
  double pm = 0.0;
  if (t >= kHighBranchT) {
    pm = high_branch(t);
  } else if (t >= 355.0) {
    pm = 2.216e6 * ice_vii(t);  // ice VII
  } else if (t >= 273.31) {
    pm = 632400.0 * (1.0 - 1.07476 * (1.0 - std::pow(t / 273.31, 4.6)));  // ice VI
  } else if (t >= 256.164) {
    pm = 350100.0 * (1.0 - 1.18721 * (1.0 - std::pow(t / 256.164, 8.0)));  // ice V
  } else if (t >= kWaterLowestT) {
    pm = 208566.0 * (1.0 - 0.299948 * (1.0 - std::pow(t / kWaterLowestT, 60.0)));  // ice III
  }
  finish_water(pm, p, p2);
}

void MELTD2O(double& t, double& p, double& p2) {
  if (special_input(t, p, p2, kHeavyWaterLowestT, kHeavyWaterLowestP)) return;
  p2 = 0.0;
  if (t > kHeavyWaterLowestT && t <= 276.9690000001) {
    const double th = t / 276.969;
    p2 = 0.66159 * (1.0 - 30153.0 * (1.0 - std::pow(th, 5.5)) + 692503.0 * (1.0 - std::pow(th, 8.2)));
  }
  double pm = 0.0;
  if (t >= kHighBranchT) {
    pm = high_branch(t) - 916686.8766070008;
  } else if (t >= 355.0) {
    pm = 2049062.31059726 * ice_vii(t);
  } else if (t >= 275.748) {
    pm = 634530.0 * (1.0 - 1.276026 * (1.0 - std::pow(t / 275.748, 4.0)));
  } else if (t >= 258.661) {
    pm = 352190.0 * (1.0 - 1.280388 * (1.0 - std::pow(t / 258.661, 7.6)));
  } else if (t >= kHeavyWaterLowestT) {
    pm = 222410.0 * (1.0 - 0.802871 * (1.0 - std::pow(t / kHeavyWaterLowestT, 33.0)));
  }
  finish_water(pm, p, p2);
}

void MELT2B(int icomp, double t, double& p) {
  const std::size_t i = slot(std::abs(icomp));
  const AncillaryBlock& b = ANCCOEF->mlt;
  const double tau = t / b.tred[i];
  // The branch is chosen on T itself: above 22 K the first pair of terms.
  constexpr double kBranchT = 22.0;
  if (t > kBranchT) {
    p = b.vred[i] * (b.coef[i][1] + b.coef[i][2] * std::pow(tau, b.expo[i][2]));
  } else {
    p = b.vred[i] * (b.coef[i][3] + b.coef[i][4] * std::pow(tau, b.expo[i][4]));
  }
}

void MELTK(int icomp, double t, double& p, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  p = 0.0;
  const int i = std::abs(icomp);
  if (!valid_component(i) || same_code(MODELCODES.code[slot(i)][kModelMlt], kStandardModel)) {
    ERRSET(kEquationNotAvailable, 0, "MELTK", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const std::size_t s = slot(i);
  const std::string code = MODELCODES.code[s][kModelMlt].substr(0, 3);
  const double ttrp = FLDCONST.ttpn[s];
  const double tmin = code == "MLW" ? kWaterLowestT : code == "MLH" ? kHeavyWaterLowestT : ttrp;
  if (t < tmin - kBelowAllowance) {
    ERRSET(kTemperatureOutOfRange, 4, "MELTK", "below", t, ttrp, 0.0, ierr, herr);
    return;
  }
  if (code == "MLW" || code == "MLH") {
    water_melting(code == "MLH", icomp < 0 ? -i : i, t, p, ierr, herr);
  } else if (code == "MLP") {
    MELT2B(i, t, p);
  } else if (code.compare(0, 2, "ML") == 0) {
    const AncillaryBlock& b = ANCCOEF->mlt;
    const double sum = line_sum(b, s, t / b.tred[s], true);
    const int form = MODELCODES.form[s][kModelMlt];
    if (form == 1) {
      p = b.vred[s] * sum;
    } else if (form == 2) {
      p = b.vred[s] * EXP12(sum);
    } else {
      ERRSET(kUnknownModel, 0, "MELTK", "", 0.0, 0.0, 0.0, ierr, herr);  // no such melting form
    }
  } else {
    ERRSET(kUnknownModel, 0, "MELTK", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

void SUBLK(int icomp, double t, double& p, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  p = 0.0;
  if (!valid_component(icomp) || same_code(MODELCODES.code[slot(icomp)][kModelSbl], kStandardModel)) {
    ERRSET(kEquationNotAvailable, 0, "SUBLK", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  if (t <= 0.0) return;
  const std::size_t s = slot(icomp);
  if (t > FLDCONST.ttpn[s]) {
    ERRSET(kTemperatureOutOfRange, 4, "SUBLK", "above", t, FLDCONST.ttpn[s], 0.0, ierr, herr);
    return;
  }
  if (MODELCODES.code[s][kModelSbl].compare(0, 2, "SB") != 0) {
    ERRSET(kUnknownModel, 0, "SUBLK", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  const AncillaryBlock& b = ANCCOEF->sbl;
  const double tr = b.tred[s];
  const double sum = line_sum(b, s, t / tr, false);
  const int form = MODELCODES.form[s][kModelSbl];
  if (form == 1) {
    p = b.vred[s] * sum;
  } else if (sum < kSublimationSumCap && form == 2) {
    p = b.vred[s] * EXP12(sum);
  } else if (sum < kSublimationSumCap && form == 3) {
    p = b.vred[s] * EXP12(tr / t * sum);
  }
}

void MELTT(double t, const CompVec& x, double& p, int& ierr, std::string& herr) {
  mixture_line(true, t, x, p, ierr, herr);
}

void SUBLMX(double t, const CompVec& x, double& p, int& ierr, std::string& herr) {
  mixture_line(false, t, x, p, ierr, herr);
}

}  // namespace valmeko
