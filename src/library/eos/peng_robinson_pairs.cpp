// Peng-Robinson densities at temperature and pressure, and the estimate of a
// pair's interaction parameter kij from the fluid families.
#include <array>
#include <cmath>
#include <string_view>

#include "library/eos/peng_robinson.h"
#include "library/eos/peng_robinson_params.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/arithmetic.h"
#include "library/services/cubic.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Solves the Peng-Robinson cubic for two densities and estimates kij for a component pair. PRRHO
// builds a and b from the component parameters and stored pair kij, solves for the compressibility
// factor Z, then shifts the molar volumes. PRKIJ takes its own route: it turns each component into
// a family number, looks up a coefficient set for the two families, and lets the hydrogen and
// water rules replace the result. Both read the shared set-up stores, so the component constants
// must be loaded first.
std::size_t u(int k) { return static_cast<std::size_t>(k); }

// Coefficient set of each pair of families 1..9 (0: no estimate); families 0, 10, 11 have none.
constexpr std::array<std::array<int, 9>, 9> kFamilySets{{{1, 1, 2, 3, 4, 5, 7, 8, 10},
                                                         {1, 1, 0, 3, 0, 5, 0, 0, 0},
                                                         {2, 0, 2, 3, 4, 6, 7, 8, 9},
                                                         {3, 3, 3, 3, 0, 6, 7, 12, 11},
                                                         {4, 0, 4, 0, 0, 4, 0, 0, 0},
                                                         {5, 5, 6, 6, 4, 0, 12, 13, 0},
                                                         {7, 0, 7, 7, 0, 12, 0, 14, 0},
                                                         {8, 0, 8, 12, 0, 13, 14, 0, 0},
                                                         {10, 0, 9, 11, 0, 0, 0, 0, 0}}};

// c1..c5 of sets 1..14; published as single-precision constants, written as their exact doubles.
constexpr std::array<std::array<double, 5>, 14> kSetCoefficients{{
    {1.0410000085830688, 0.10999999940395355, -0.040300000458955765, 0.03669999912381172, 0.0},
    {1.0169999599456787, -0.4169999957084656, -0.012400000356137753, 0.0851999968290329, 0.0},
    {1.024999976158142, 0.31700000166893005, -0.03849999979138374, -0.025800000876188278, 0.0},
    {0.8230000138282776, 0.0, 0.06729999929666519, 0.0, -0.005100000184029341},
    {0.8830000162124634, 0.0, 0.002300000051036477, 0.0, 0.0},
    {0.9480000138282776, 0.0, -0.00839999970048666, 0.0, 0.0},
    {0.9819999933242798, 0.0, -0.02410000003874302, 0.0, 0.0},
    {0.9070000052452087, 0.0, 0.010900000110268593, 0.0, 0.0},
    {1.090000033378601, 0.0, -0.14350000023841858, 0.0, 0.0},
    {0.8550000190734863, 0.0, 0.0, 0.0, 0.0},
    {0.9649999737739563, 0.0, 0.0, 0.0, 0.0},
    {1.0160000324249268, 0.0, 0.0, 0.0, 0.0},
    {0.8939999938011169, 0.0, 0.0, 0.0, 0.0},
    {0.8479999899864197, 0.0, 0.0, 0.0, 0.0},
}};

constexpr double kHeavyAlkaneMass = 227.0;  // g/mol: alkanes from here on form family 5

std::string_view family_text(int k) {
  const std::string& f = FLDTEXT.hfamily[u(k)];
  // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the view is
  // empty. The view points into FLDTEXT and must not outlive a change to that string.
  return std::string_view(f.data(), f.find_last_not_of(' ') + 1);
}

bool is_n_alkane(int k) { return family_text(k) == "n-alkane"; }

int family_number(int k) {
  const std::string_view f = family_text(k);
  int family = 0;
  // A molar mass of 226.4 gives family 1, and 240.5 gives family 5.
  if (f == "br-alkane" || f == "n-alkane") family = FLDCONST.wmas[u(k)] < kHeavyAlkaneMass ? 1 : 5;
  if (f == "napthene") family = 2;
  if (f == "br-alkene" || f == "n-alkene") family = 3;
  if (f == "aromatic") family = 4;
  if (f == "other") family = 10;
  // Runs after the text tests so that a matching fluid code overrides whatever family the text
  // gave.
  switch (FLDCONST.ifluidid[u(k)]) {
    case kFluidCarbonDioxide: family = 6; break;
    case kFluidNitrogen: family = 7; break;
    case kFluidHydrogenSulfide: family = 8; break;
    case kFluidPrFamilyNine: family = 9; break;
    default: break;
  }
  return family;
}

bool water_like(int k) { return is_water_code(FLDCONST.ifluidid[u(k)]); }

// kij of a water-like component with the n-alkane k.
double water_alkane_kij(int k) {
  // Carbon number from CnH2n+2 with whole-number masses: 142.28 truncates to 142, and (142 - 2) /
  // 14 = 10, giving kij = 0.5 - 0.00834 * 8 = 0.43328.
  const int n = (static_cast<int>(FLDCONST.wmas[u(k)]) - 2) / 14;
  return 0.5 - 0.00834 * (n - 2);
}

// kij of a hydrogen pair from the other component's constants.
double hydrogen_kij(int k) {
  const double w = PRCONST.acnpr[u(k)];
  return 0.1805 + 3.21 * w + 2.437 * w * w -
         (0.1323 + 0.5507 * w + 3.5994 * w * w) * FLDCONST.tcrit[u(k)] / FLDCONST.tnbp[u(k)];
}

}  // namespace

// Returns both densities as 0 when T or P is outside (0, 1e20]. For a pure fluid it also leaves
// GASCONST.rxgas set to the Peng-Robinson constant, which later readers of that store will see.
void PRRHO(double T, double P, const CompVec& x, double& Dl, double& Dv) {
  Dl = 0.0;
  Dv = 0.0;
  if (T <= 0.0 || P <= 0.0 || T > 1e20 || P > 1e20) return;
  int k = 0;
  PURECMP(x, k);
  double r = GASCONST.rxgas;
  if (k > 0) r = GASCONST.rxgas = kPrGasConstant;
  const double c = pr_detail::translation(x, k);
  double a = 0.0, b = 0.0;
  if (k > 0) {
    const pr_detail::ComponentParams p = pr_detail::component_params(u(k), T, r);
    a = p.a;
    b = p.b;
  } else {
    const int n = FLDCONST.nc;
    std::array<pr_detail::ComponentParams, kMaxComponents + 1> p{};
    for (int i = 1; i <= n; ++i) {
      // Absent components keep a = b = 0, so they add nothing to the sums below.
      if (x[u(i)] > 0.0) p[u(i)] = pr_detail::component_params(u(i), T, r);
    }
    for (int i = 1; i <= n; ++i) {
      b += x[u(i)] * p[u(i)].b;
      // Visits (i, j) and (j, i) separately, so a kij table that differs between the two orders
      // enters a as the mean of both.
      for (int j = 1; j <= n; ++j)
        a += x[u(i)] * x[u(j)] * std::sqrt(p[u(i)].a * p[u(j)].a) * (1.0 - pr_detail::pair_kij(u(i), u(j)));
    }
  }
  const double rt = r * T;
  const double bb = P * b / rt, aa = a * P / (rt * rt);
  // Coefficients of Z^3 + (B - 1) Z^2 + (A - 3B^2 - 2B) Z + (B^3 + B^2 - AB) = 0, constant term
  // first from index 1. At A = B = 0 it reduces to Z = 1, the ideal gas.
  const Cubic3 coef{0.0, (bb - aa + bb * bb) * bb, aa - (3.0 * bb + 2.0) * bb, bb - 1.0};
  Cubic3 roots{};
  CUBICRT(coef, roots);
  Dl = DIVZ(P, rt * roots[1]);
  Dv = DIVZ(P, rt * roots[2]);
  // The model volume is the molar volume plus c.
  const auto translated = [c](double d) {
    // A density of 10 with c = 0.01 becomes 1 / (0.1 - 0.01) = 11.11. A zero density gives an
    // infinite volume and so returns as 0.
    const double v = 1.0 / d - c;
    return v > 0.0 ? 1.0 / v : 0.0;
  };
  Dl = translated(Dl);
  Dv = translated(Dv);
}

// The family estimate comes first; hydrogen, then water with an n-alkane, overwrite it and clear
// ierr. Without any estimate kij is 0, ierr is negative and herr stays empty.
void PRKIJ(int i, int j, double, double& kij, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  kij = 0.0;
  if (i != j) {
    const int fi = family_number(i), fj = family_number(j);
    const bool tabled = fi >= 1 && fi <= 9 && fj >= 1 && fj <= 9;
    const int set = tabled ? kFamilySets[u(fi - 1)][u(fj - 1)] : 0;
    if (set == 0) {
      ierr = -kMixingParametersMissing;
    } else {
      const auto& cf = kSetCoefficients[u(set - 1)];
      const double dw = std::fabs(PRCONST.acnpr[u(i)] - PRCONST.acnpr[u(j)]);
      double g = FLDCONST.dcrit[u(i)] / FLDCONST.dcrit[u(j)];
      // Keeps the ratio at 1 or above; with the absolute dw and the symmetric family table,
      // swapping i and j gives the same kij.
      if (g < 1.0) g = 1.0 / g;
      // Carbon dioxide (6) with a light alkane (1) uses set 5; at equal critical densities kij = 1
      // - 0.883 - 0.0023 = 0.1147.
      kij = 1.0 - (cf[0] + cf[1] * dw) - (cf[2] + cf[3] * dw) * g - cf[4] * g * g;
    }
    if (FLDCONST.ifluidid[u(i)] == kFluidHydrogen) {
      kij = hydrogen_kij(j), ierr = 0;
    } else if (FLDCONST.ifluidid[u(j)] == kFluidHydrogen) {
      kij = hydrogen_kij(i), ierr = 0;
    }
  }
  // Comes last so that it also wins over the hydrogen rule; a water pair without an n-alkane keeps
  // the earlier kij and ierr.
  if (water_like(i)) {
    if (is_n_alkane(j)) kij = water_alkane_kij(j), ierr = 0;
  } else if (water_like(j) && is_n_alkane(i)) {
    kij = water_alkane_kij(i), ierr = 0;
  }
}

}  // namespace valmeko
