#include "library/flash/caloric_split_by_density.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/flash/td_flash.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Relative miss of the value, or of the bulk density, beyond which a split
// is finished by its density.
constexpr double kSplitMiss = 1e-9;
// Relative miss of the value at which the iteration stops: near the bubble
// line the value hardly moves with the density (by (hv - hl) Dv/Dl per unit
// of ln D), so the density is only as close as the value a few hundred
// times closer.
constexpr double kResolvedValue = 1e-13;
constexpr int kDensityPasses = 8;
// Largest miss of the balance of z a split may leave to be taken (the
// loosest of TDFL2's lever-rule finish): a split converged on its density
// alone may leave more, its phases then belonging to another vapour fraction.
constexpr double kBalance = 1e-9;

struct Split {
  double P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
};

// Everything one finish needs besides the split.
struct Target {
  int icode;
  double T, b, scale;
};

double phase_value(const Target& t, double D, const CompVec& comp) {
  double v = 0.0;
  HSEPRP(t.icode, t.T, D, comp, v);
  return v;
}

// Bulk specific volume of a split.
double volume(const Split& s) { return s.q / s.Dv + (1.0 - s.q) / s.Dl; }

// The split's value less b, and its slope along the bulk volume with the
// phases held (the lever rule).
double value_miss(const Target& t, const Split& s, double& slope) {
  const double vl = phase_value(t, s.Dl, s.x), vv = phase_value(t, s.Dv, s.y);
  slope = (vv - vl) / (1.0 / s.Dv - 1.0 / s.Dl);
  return (1.0 - s.q) * vl + s.q * vv - t.b;
}

// Largest miss of the balance of z by a split's phases at its vapour
// fraction.
double balance_miss(const CompVec& z, const Split& s) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs(z[i] - (1.0 - s.q) * s.x[i] - s.q * s.y[i]));
  return miss;
}

// The larger of the relative misses of the value and of the bulk density
// (the value's miss over its slope, relative to the volume).
double split_miss(const Target& t, const Split& s) {
  double slope = 0.0;
  const double g = value_miss(t, s, slope);
  const double density = slope != 0.0 ? std::abs(g / slope) / volume(s) : HUGE_VAL;
  return std::max(std::abs(g) / t.scale, density);
}

// The split of z at T and bulk volume u; false when TDFL2 gives none.
bool split_at_volume(const Target& t, const CompVec& z, double u, Split& s) {
  double T = t.T;
  int ierr = 0;
  std::string herr;
  TDFL2(T, 1.0 / u, z, s.P, s.Dl, s.Dv, s.x, s.y, s.q, ierr, herr);
  return !StopsTheCall(ierr) && s.q >= 0.0 && s.q <= 1.0 && s.Dl > 0.0 && s.Dv > 0.0 &&
         balance_miss(z, s) <= kBalance;
}

}  // namespace

bool CaloricSplitByDensity(int icode, double T, double b, const CompVec& z, double& P, double& Dl, double& Dv,
                           CompVec& x, CompVec& y, double& q) {
  const double floor = icode == kLetterEntropy ? GASCONST.rxgas : GASCONST.rxgas * T;
  const Target t{icode, T, b, std::max(std::abs(b), floor)};
  const Split start{P, Dl, Dv, q, x, y};
  if (!(Dl > 0.0 && Dv > 0.0 && q >= 0.0 && q <= 1.0)) return false;
  double best_miss = split_miss(t, start);
  if (!(best_miss > kSplitMiss)) return false;
  Split best;
  bool replaced = false;
  // The first step along the lever rule's slope, then secants through the
  // last two splits.
  double slope = 0.0;
  double u_prev = volume(start), g_prev = value_miss(t, start, slope);
  double u = u_prev - g_prev / slope;
  for (int pass = 0; pass < kDensityPasses && std::isfinite(u) && u > 0.0; ++pass) {
    Split s;
    if (!split_at_volume(t, z, u, s)) break;
    const double g = value_miss(t, s, slope);
    const double miss = split_miss(t, s);
    if (miss < best_miss) best = s, best_miss = miss, replaced = true;
    if (std::abs(g) <= kResolvedValue * t.scale || g == g_prev) break;
    const double next = u - g * (u - u_prev) / (g - g_prev);
    u_prev = u, g_prev = g;
    if (next == u) break;
    u = next;
  }
  if (!replaced) return false;
  P = best.P, Dl = best.Dl, Dv = best.Dv, q = best.q, x = best.x, y = best.y;
  return true;
}

}  // namespace valmeko
