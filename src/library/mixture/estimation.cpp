// Estimates of the reducing parameters of a pair that HMX.BNC does not hold.
#include <cmath>
#include <string_view>

#include "library/mixture/mixture_stores.h"
#include "library/mixture/pair_assignment.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kUsualRange = 200.0;  // |LJ parameter| beyond which the estimate is doubtful
constexpr double kMaxRange = 500.0;    // ... and beyond which it is clamped

std::size_t u(int k) { return static_cast<std::size_t>(k); }

bool hydrocarbon(int c) {
  static constexpr std::string_view kFamilies[] = {"n-alkane", "br-alkane", "n-alkene", "br-alkene",
                                                   "alkyne",   "naphthene", "aromatic"};
  const std::string& family = FLDTEXT.hfamily[u(c)];
  // Trailing blanks are cut before the exact match. For a blank family find_last_not_of returns
  // npos, and npos + 1 wraps to 0, so the view is empty and matches nothing.
  const std::string_view f(family.data(), family.find_last_not_of(' ') + 1);
  for (std::string_view h : kFamilies) {
    if (f == h) return true;
  }
  return false;
}

bool excluded(int code) {
  for (int e : {kFluidWater, kFluidAmmonia, kFluidHeavyWater, kFluidHelium, kFluidParahydrogen, kFluidHydrogen,
                kFluidDeuterium, kFluidNeon, kFluidMethanol, kFluidEthanol}) {
    if (code == e) return true;
  }
  return false;
}

// Light-gas form of a fluid code: 1 (N2, CO, F2, Ar, O2), 2 (Kr, CH4), 3 (CO2), 0 none.
int light_gas_form(int code) {
  // The range test relies on the codes from nitrogen to oxygen being consecutive and holding only
  // the gases of form 1.
  if (code >= kFluidNitrogen && code <= kFluidOxygen) return 1;
  if (code == kFluidKrypton || code == kFluidMethane) return 2;
  return code == kFluidCarbonDioxide ? 3 : 0;
}

// Class 1000 makes DepartureTerm scale by pairpar[3], other classes by pairpar[5], so the class
// set here must agree with the slots ESTBNC fills.
void set_reducing_class(int i, int j, const char* code, int model, int cls) {
  MIXPAIRS->paircode[u(i)][u(j)] = code;
  MIXPAIRS->pairmodel[u(i)][u(j)] = model;
  MIXPAIRS->pairclass[u(i)][u(j)] = MIXPAIRS->pairdepclass[u(i)][u(j)] = cls;
}

// betaT into the slot of the component that the ratio puts first.
void place_beta(int i, int j, bool heavier_first, double beta_t) {
  // ESTBNC has set both slots to 1 and pairrev to 0 beforehand, so the slot not written here stays
  // neutral. With pairrev at 1, critical_line_estimate also swaps the two components.
  if (heavier_first) {
    MIXPAIRS->pairbeta[u(i)][u(j)][1] = beta_t;
    MIXPAIRS->pairrev[u(i)][u(j)] = 1;
  } else {
    MIXPAIRS->pairpar[u(i)][u(j)][1] = beta_t;
  }
}

void hydrocarbon_pair(int i, int j) {
  const double r = FLDCONST.wmas[u(i)] / FLDCONST.wmas[u(j)];
  // The fits take the heavier-to-lighter ratio, never below 1, so the order of the pair changes
  // only where betaT goes. Masses 30 and 60 give r = 0.5 and big = 2, hence 1.0587 for slot 2 and
  // betaT 0.9942 in pairpar; 60 and 30 give the same numbers, with betaT in pairbeta and pairrev
  // 1.
  const double big = r >= 1.0 ? r : 1.0 / r;
  set_reducing_class(i, j, "XR0", MXMSTORE->ixr0, 4000);
  MIXPAIRS->pairpar[u(i)][u(j)][2] = 0.0788935 * big + 0.900948;
  place_beta(i, j, r > 1.0, 1.0133 - 0.00955707 * big);
}

void light_gas_pair(int i, int j, int hc, int gas, int form) {
  // Unlike in hydrocarbon_pair, the ratio is hydrocarbon over gas and is not inverted when below
  // 1; betaT goes to the reversed slot when the hydrocarbon is component i.
  const double r = FLDCONST.wmas[u(hc)] / FLDCONST.wmas[u(gas)];
  double gamma_t = 0.0, beta_t = 0.0;
  switch (form) {
    case 1:
      gamma_t = 0.64847841 * std::pow(r, 0.47472039) + 0.44388944;
      beta_t = 0.994532046 - 0.00655614848 * r - 9.1011576e-05 * r * r;
      break;
    case 2:
      gamma_t = 0.13425537 * std::pow(r, 0.80206535) + 0.83251516;
      beta_t = 1.0192344 - 0.00809427088 * r - 0.000229446041 * r * r;
      break;
    default:
      gamma_t = 0.13436697 * std::pow(r, 0.89121753) + 0.77825848;
      beta_t = 1.00956553 + 0.01011034 * r - 0.00371728 * r * r;
      break;
  }
  set_reducing_class(i, j, "XR0", MXMSTORE->ixr0, 4000);
  MIXPAIRS->pairpar[u(i)][u(j)][2] = gamma_t;
  place_beta(i, j, hc == i, beta_t);
}

// The Lennard-Jones type parameter from reduced critical properties.
double lennard_jones_parameter(int i, int j) {
  const auto tc = [](int c) { return FLDCONST.tcrit[u(c)]; };
  const auto pc = [](int c) { return FLDCONST.pcrit[u(c)]; };
  const auto om = [](int c) { return FLDCONST.accen[u(c)]; };
  // A zero acentric factor is replaced by 1, as it divides in the comparison below.
  const auto w = [&](int c) { return std::fabs(om(c)) <= 1e-10 ? 1.0 : om(c); };
  int a = 0;
  if (std::fabs(FLDCONST.dipole[u(i)] - FLDCONST.dipole[u(j)]) < 1e-5) {
    // With equal dipoles the reference a is the component with the larger tc / (w pc), and j on a
    // tie; otherwise it is the less polar one.
    a = tc(j) / (w(j) * pc(j)) < tc(i) / (w(i) * pc(i)) ? i : j;
  } else {
    a = FLDCONST.dipole[u(i)] < FLDCONST.dipole[u(j)] ? i : j;
  }
  const int b = a == i ? j : i;
  double t = 0.0, p = 0.0, wr = 0.0;
  if (a == j) {
    t = DIVZ(tc(a), tc(b)), p = DIVZ(pc(a), pc(b)), wr = DIVZ(om(a), om(b));
  } else {
    t = tc(a) / tc(b), p = pc(a) / pc(b), wr = DIVZ(om(a), om(b));
  }
  if (std::fabs(wr) <= 1e-10) wr = 1.0;
  double d = t / (p * wr);
  // A tiny acentric ratio at similar critical temperatures would blow up 2^d, so t and d are both
  // replaced by their reciprocals. With t = p = 1 and wr = 0.05, d falls from 20 to 0.05 and the
  // result is about 14.5 instead of some -26 million.
  if (d > 5.0 && std::fabs(wr) < 0.1 && t > 0.75 && t < 1.25) {
    t = 1.0 / t;
    d = t * p * wr;
  }
  return (40.4 - 25.03 * std::pow(2.0, d)) / t;
}

}  // namespace

// Parameters are set even for an excluded pair; only the message and the reference text differ.
// Two hydrocarbons, or one with a listed light gas, get the XR0 form, and what remains falls
// through to LJ6.
void ESTBNC(int i, int j, int p, int& ierr, std::string& herr) {
  MixPairs& mp = *MIXPAIRS;
  const std::size_t a = u(i), b = u(j);
  ierr = 0;
  if (excluded(FLDCONST.ifluidid[a]) || excluded(FLDCONST.ifluidid[b])) {
    ERRSET(kMixingParametersMissing, 1, "", "", 0.0, 0.0, kPendingMarker, ierr, herr);
    mp.pairref[u(p)] = "Estimation of mixing parameters is not possible for this mixture.";
  } else {
    ERRSET(-kMixingParametersMissing, 10, "", "", 0.0, 0.0, kPendingMarker, ierr, herr);
    mp.pairref[u(p)] =
        "Mixture data have not been fitted for this binary pair; the mixing parameters have been estimated.";
  }
  mp.pairrev[a][b] = 0;
  // Element 5 is 0, so an XR0 pair, whose class is not 1000, gets no departure contribution.
  mp.pairpar[a][b] = {0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
  mp.pairbeta[a][b] = {0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
  const bool hci = hydrocarbon(i), hcj = hydrocarbon(j);
  if (hci && hcj) return hydrocarbon_pair(i, j);
  if (hci != hcj) {
    const int hc = hci ? i : j, gas = hci ? j : i;
    if (const int form = light_gas_form(FLDCONST.ifluidid[u(gas)])) return light_gas_pair(i, j, hc, gas, form);
  }
  PairValues& par = mp.pairpar[a][b];
  // In class 1000 element 3 is the departure factor, so 0 switches that contribution off here too.
  par[2] = par[3] = 0.0;
  par[4] = par[5] = 1.0;
  set_reducing_class(i, j, "LJ6", MXMSTORE->ilj6, 1000);
  double value = lennard_jones_parameter(i, j);
  // A value that is not finite (constants of zero) counts as beyond the range.
  if (!std::isfinite(value)) value = std::signbit(value) ? -kMaxRange - 1.0 : kMaxRange + 1.0;
  // A value of 300 is kept but reported, while -750 is reported and becomes -500. The substitutes
  // of ±501 for non-finite values take the same path and end at ±500. The message is skipped if
  // ierr already holds that number, as it can for an excluded pair.
  if (std::fabs(value) > kUsualRange) {
    if (std::fabs(value) > kMaxRange) value = std::copysign(kMaxRange, value);
    if (ierr != kMixingParametersMissing)
      ERRSET(kMixingParametersMissing, 2, "", "", 0.0, 0.0, kPendingMarker, ierr, herr);
  }
  par[1] = value;
}

}  // namespace valmeko
