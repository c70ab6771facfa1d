/*
 * Converts compositions and vapour qualities between mole and mass basis and hands out the
 * constants and names of the components. The conversions read molar masses and the component count
 * from the shared FLDCONST block, so a set-up must have filled it first. They ask PURECMP before
 * summing: a pure composition takes the tabulated molar mass directly and comes back as exact
 * zeros and a one. QMASS and QMOLE convert both phases first and then use the two phase molar
 * masses to convert the quality.
 */
#include "library/setup/compositions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"

namespace valmeko {
namespace {

constexpr double kZero = 1.0e-10;       // magnitudes at or below this count as zero
constexpr double kQualityLow = -1.0e-8;  // quality range accepted by QMASS and QMOLE
constexpr double kQualityHigh = 1.00000001;

// Limits the count to 0..kMaxComponents, which keeps the loops over a CompVec inside its entries.
std::size_t loaded_count() {
  const int nc = FLDCONST.nc;
  return nc < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(nc), kMaxComponents);
}

// A composition pure in k: all zero but w_k = 1.
void pure_fractions(std::size_t k, CompVec& w) {
  for (std::size_t i = 1; i <= loaded_count(); ++i) w[i] = 0.0;
  // Set after the loop because PURECMP gives k = 1 even with no component loaded, when the loop
  // does not run at all.
  w[k] = 1.0;
}

std::string fixed_width(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

}  // namespace

void SWAPX(CompVec& x, CompVec& y) {
  for (std::size_t i = 1; i <= loaded_count(); ++i) std::swap(x[i], y[i]);
}

// Used on divisors and molar masses, so that a vanishing sum becomes 1 and the divisions stay
// finite.
double ONEIFZ(double v) { return std::abs(v) <= kZero ? 1.0 : v; }

bool NONZERO(double v) { return std::abs(v) > kZero; }

double WMCOMP(int i) {
  // The bound is the size of the table, not the loaded count, and slot 0 is accepted as well.
  if (i < 0 || i > static_cast<int>(kComponentSlots)) return 0.0;
  return FLDCONST.wmas[static_cast<std::size_t>(i)];
}

double WMOLMX(const CompVec& x) {
  int k = 0;
  PURECMP(x, k);
  double wm = 0.0;
  if (k > 0) {
    wm = FLDCONST.wmas[static_cast<std::size_t>(k)];
  } else {
    for (std::size_t i = 1; i <= loaded_count(); ++i) wm += x[i] * FLDCONST.wmas[i];
  }
  return ONEIFZ(wm);
}

void XMASSFR(const CompVec& x, CompVec& w, double& wm) {
  int k = 0;
  PURECMP(x, k);
  if (k > 0) {
    wm = FLDCONST.wmas[static_cast<std::size_t>(k)];
    pure_fractions(static_cast<std::size_t>(k), w);
    return;
  }
  // The products go into a before w is written, so x and w may be the same object. With x = 0.5,
  // 0.5 and molar masses 20 and 40, a is 10, 20, the sum and wm are 30, and w is 1/3, 2/3.
  CompVec a{};
  double sum = 0.0;
  for (std::size_t i = 1; i <= loaded_count(); ++i) {
    a[i] = x[i] * FLDCONST.wmas[i];
    sum += a[i];
  }
  sum = ONEIFZ(sum);
  wm = sum;
  for (std::size_t i = 1; i <= loaded_count(); ++i) w[i] = a[i] / sum;
}

void XMOLEFR(const CompVec& w, CompVec& x, double& wm) {
  int k = 0;
  PURECMP(w, k);
  if (k > 0) {
    wm = FLDCONST.wmas[static_cast<std::size_t>(k)];
    pure_fractions(static_cast<std::size_t>(k), x);
    return;
  }
  CompVec a{};
  double sum = 0.0;
  for (std::size_t i = 1; i <= loaded_count(); ++i) {
    // A component without a molar mass keeps the 0 from the initialisation of a instead of causing
    // a division by zero.
    if (NONZERO(FLDCONST.wmas[i])) a[i] = w[i] / FLDCONST.wmas[i];
    sum += a[i];
  }
  sum = ONEIFZ(sum);
  // The molar mass is summed from the normalised x, so w need not add up to 1. Unlike in XMASSFR
  // it can end as 0, since ONEIFZ is applied to the divisor only.
  wm = 0.0;
  for (std::size_t i = 1; i <= loaded_count(); ++i) {
    x[i] = a[i] / sum;
    wm += x[i] * FLDCONST.wmas[i];
  }
}

void QMASS(double q, const CompVec& xl, const CompVec& xv, double& qkg, CompVec& xlkg,
           CompVec& xvkg, double& wliq, double& wvap, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  // This value stays in place when the quality is out of range or the denominator vanishes.
  qkg = q;
  XMASSFR(xl, xlkg, wliq);
  XMASSFR(xv, xvkg, wvap);
  if (q >= kQualityLow && q <= kQualityHigh) {
    // Mass of the mixture per mole. For q = 0.5, wliq = 20 and wvap = 40, d is 30 and qkg is 20 /
    // 30 = 0.667.
    const double d = (1.0 - q) * wliq + q * wvap;
    if (NONZERO(d)) qkg = q * wvap / d;
  } else {
    ERRSET(-kQualityOutOfRange, 0, "QMASS", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

void QMOLE(double qkg, const CompVec& xlkg, const CompVec& xvkg, double& q, CompVec& xl,
           CompVec& xv, double& wliq, double& wvap, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  q = qkg;
  XMOLEFR(xlkg, xl, wliq);
  XMOLEFR(xvkg, xv, wvap);
  if (qkg < kQualityLow || qkg > kQualityHigh) {
    ERRSET(-kQualityOutOfRange, 0, "QMOLE", "", 0.0, 0.0, 0.0, ierr, herr);
  } else if (wliq > 0.0 && wvap > 0.0) {
    // Moles per unit mass. For qkg = 2/3 with 20 and 40 both terms are 1/60, so q returns to 0.5.
    const double d = (1.0 - qkg) / wliq + qkg / wvap;
    if (NONZERO(d)) q = (qkg / wvap) / d;
  }
}

void FLDINFO(int i, double& wmm, double& ttrp, double& tnbpt, double& tc, double& pc, double& dc,
             double& zc, double& acf, double& dip, double& rgas) {
  // Index 0 and negative indexes are no valid request; they get the defaults
  // too, so nothing outside the tables is read.
  if (i < 1 || i > FLDCONST.nc || i > static_cast<int>(kComponentSlots)) {
    wmm = ttrp = tnbpt = tc = pc = dc = zc = acf = dip = 1.0;
    rgas = kStandardGasConstant;
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  wmm = FLDCONST.wmas[k];
  ttrp = FLDCONST.ttpn[k];
  tnbpt = FLDCONST.tnbp[k];
  tc = FLDCONST.tcrit[k];
  pc = FLDCONST.pcrit[k];
  dc = FLDCONST.dcrit[k];
  // Uses the component's own gas constant, the same one returned in rgas. The units cancel, as
  // J/dm3 equals kPa.
  const double denominator = tc * FLDCONST.reos[k] * dc;
  zc = NONZERO(denominator) ? pc / denominator : 0.0;
  acf = FLDCONST.accen[k];
  dip = FLDCONST.dipole[k];
  rgas = FLDCONST.reos[k];
}

void FLDNAME(int i, std::string& hnam, std::string& hn80, std::string& hcasn) {
  // The defaults are set first, so an index that fits neither range below still returns filled
  // texts.
  hnam = fixed_width("not defined", 12);
  hcasn = hnam;
  hn80 = fixed_width("not defined", 80);
  const int slot = std::abs(i);
  if (slot <= static_cast<int>(kComponentSlots)) {
    const auto k = static_cast<std::size_t>(slot);
    hnam = fixed_width(FLDTEXT.hname[k], 12);
    hcasn = fixed_width(FLDTEXT.hcas[k], 12);
    hn80 = fixed_width(FLDTEXT.hfull[k], 80);
    if (i < 0) {
      const std::string& path = FLDTEXT.hfile[k];
      // The slash is tried only without a backslash, and the colon only without either, as in
      // "C:X.FLD". With no separator the whole path is used.
      std::size_t sep = path.rfind('\\');
      if (sep == std::string::npos) sep = path.rfind('/');
      if (sep == std::string::npos) sep = path.rfind(':');
      hn80 = fixed_width(sep == std::string::npos ? std::string_view(path)
                                                   : std::string_view(path).substr(sep + 1),
                         80);
    }
  }
  if (i >= 1001 && i <= 1000 + static_cast<int>(kComponentSlots)) {
    hnam = fixed_width(FLDTEXT.hhash[static_cast<std::size_t>(i - 1000)], 12);
  }
}

}  // namespace valmeko
