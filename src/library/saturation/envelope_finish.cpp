// Finishing a traced envelope: the low-density rows, outliers near the dense
// end, the splines, the temperature extremes, the mixture type and the
// critical, maximum-temperature and maximum-pressure points.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "library/eos/logp.h"
#include "library/properties/caloric.h"
#include "library/saturation/envelope.h"
#include "library/saturation/envelope_internal.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/splines.h"
#include "library/services/arithmetic.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Status words of the extreme points (see SATEXTCMN): the point was not found
// on the splines and is the critical-point estimate.
constexpr int kTmaxPointEstimated = 992;
constexpr int kPmaxPointEstimated = 993;
constexpr int kCritPointEstimated = 999;

std::size_t u(int k) { return static_cast<std::size_t>(k); }
double& node(int column, int row) { return SPLNODES->values[u(column)][u(row)]; }
int component_count() { return std::clamp(FLDCONST.nc, 0, static_cast<int>(kMaxComponents)); }

// P, h and s of the feed phase at the row's T and D.
void caloric_columns(int row, const CompVec& z) {
  const int nc = component_count();
  const double t = EXP9(node(nc + 1, row)), d = EXP6(node(0, row));
  double p = 0.0, e = 0.0, h = 0.0, s = 0.0, g = 0.0;
  PEHSG(t, d, z, p, e, h, s, g);
  node(nc + 2, row) = LOGP(p);
  node(nc + 4, row) = h;
  node(nc + 5, row) = s;
}

// Step 8: the rows below the first traced point, straight lines in ln D
// through the slopes between the two rows above it.
void extrapolate_low_rows(int first_row, const CompVec& z) {
  const int nc = component_count();
  const int a = first_row + 1, b = first_row + 2;
  if (b > SATSPLNCMN.node_count) return;
  const double dx = node(0, b) - node(0, a);
  if (dx == 0.0) return;
  std::vector<int> columns;
  for (int i = 1; i <= nc; ++i) columns.push_back(i);
  columns.push_back(nc + 1);
  columns.push_back(nc + 3);
  std::vector<double> slope;
  for (const int c : columns) slope.push_back((node(c, b) - node(c, a)) / dx);
  for (int row = first_row; row >= 1; --row) {
    const double step = node(0, row) - node(0, row + 1);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const int c = columns[k];
      double v = node(c, row + 1) + slope[k] * step;
      // A mole fraction cannot exceed 1.
      if (c <= nc && v >= 0.0) v = 0.3 * node(c, row + 1);
      node(c, row) = v;
    }
    caloric_columns(row, z);
  }
}

void delete_row(int row) {
  const int n = SATSPLNCMN.node_count;
  for (auto& column : SPLNODES->values) {
    for (int r = row; r < n; ++r) column[u(r)] = column[u(r + 1)];
    column[u(n)] = 0.0;
  }
  --SATSPLNCMN.node_count;
}

// Step 8, second half: near the dense end a row whose ln P jumps by more than
// the summed changes of the eight intervals around it is dropped.
void remove_pressure_outliers() {
  const int lnp = component_count() + 2;
  const int n0 = SATSPLNCMN.node_count;
  if (n0 < 17) return;
  const int start = n0 - 5;
  for (int j = start; j > start - (n0 - 16); --j) {
    if (j - 5 < 1 || j + 5 > SATSPLNCMN.node_count) continue;
    double sum = 0.0;
    for (int r = j - 5; r < j - 1; ++r) sum += std::abs(node(lnp, r + 1) - node(lnp, r));
    for (int r = j + 1; r < j + 5; ++r) sum += std::abs(node(lnp, r + 1) - node(lnp, r));
    const double up = std::abs(node(lnp, j + 1) - node(lnp, j)), down = std::abs(node(lnp, j) - node(lnp, j - 1));
    if (up > sum || down > sum) delete_row(j);
  }
}

void fit_splines(const CompVec& z) {
  const int n = SATSPLNCMN.node_count;
  const std::span<const double> x(SPLNODES->values[0]);
  for (int j = 1; j <= component_count() + 5; ++j) {
    SPLCOEF(n, x, std::span<const double>(SPLNODES->values[u(j)]), std::span<double>(SPLNODES->second[u(j)]));
  }
  SATSPLNCMN.available = 1;
  for (std::size_t i = 1; i <= kMaxComponents; ++i) SATSPLNCMN.composition[i] = z[i];
}

double spline_value(int column, double d) {
  double v = 0.0;
  int e = 0;
  std::string h;
  SPLNDER(column, 0, d, v, e, h);
  return v;
}

// Density where the first derivative of column reaches 0, from start; false on failure.
bool stationary_point(int column, double start, double& d) {
  int e = 0;
  std::string h;
  d = start;
  SPLNROOT(column, 1, 0.0, d, e, h);
  return e == 0;
}

// Step 10: the maximum of T along the envelope and a following minimum.
void temperature_extremes() {
  const int lnt = component_count() + 1;
  SATSPLNCMN.density_tmax = SATSPLNCMN.density_tmin = 0.0;
  double dlast = 0.0;
  int e = 0;
  std::string h;
  SPLNDER(lnt, -2, 0.0, dlast, e, h);
  double previous = 0.0;
  int falls = 0, rises = 0;
  bool have_max = false;
  for (int k = 0; 0.1 * k <= dlast; ++k) {
    const double d = 0.1 * k, t = spline_value(lnt, d);
    if (k > 0) {
      falls = t < previous ? falls + 1 : 0;
      rises = t > previous ? rises + 1 : 0;
    }
    previous = t;
    double root = 0.0;
    if (!have_max && falls >= 2) {
      have_max = true;
      if (stationary_point(lnt, d, root)) SATSPLNCMN.density_tmax = root;
    } else if (have_max && rises >= 2) {
      if (stationary_point(lnt, d, root)) SATSPLNCMN.density_tmin = root;
      return;
    }
  }
}

// Step 11: the mixture type from the course of T and P along the rows.
int mixture_type() {
  const int n = SATSPLNCMN.node_count;
  if (n <= 30) return -1;
  const int nc = component_count();
  auto t = [&](int r) { return EXP9(node(nc + 1, r)); };
  auto p = [&](int r) { return EXP12(node(nc + 2, r)); };
  int nt = 0, np = 0, nr = 0, hp = 0;
  for (int r = 1; r <= n; ++r) {
    if (p(r) > 1e5) hp = 1;
    if (r < 3 || p(r) >= 1e6) continue;
    if (t(r) < t(r - 1) && t(r - 1) < t(r - 2)) ++nt;
    if (p(r) < p(r - 1) && p(r - 1) < p(r - 2)) ++np;
    if (np > 3 && p(r) > p(r - 1) && p(r - 1) > p(r - 2)) ++nr;
  }
  const int steps = p(n) > 1e5 ? 25 : 5;
  int et = 1, ep = 1;
  for (int r = std::max(2, n - steps); r <= n; ++r) {
    if (t(r) > t(r - 1)) et = 0;
    if (p(r) > p(r - 1)) ep = 0;
  }
  int type = 111;
  const auto rule = [&](bool match, int value) {
    if (match) type = value;
    return match;
  };
  rule(et == 0 && ep == 0 && nt > 0 && np > 0 && nr > 0, 2);
  rule(et == 0 && ep == 0 && nt > 0 && np <= 3 && nr == 0, 3);
  rule(et == 0 && ep == 0 && nt == 0 && np == 0 && nr == 0, 4);
  rule(et == 0 && ep == 1 && hp == 1 && nt > 0 && np > 0 && nr == 0, 3);
  if (rule(et == 0 && ep == 0 && hp == 1 && nt > 0 && np > 0 && nr == 0, 2)) return type;
  if (rule(et == 0 && ep == 0 && hp == 1 && nt == 0 && np > 0 && nr == 0, 4)) return type;
  rule(et == 1 && ep == 1 && nt > 0 && np > 0 && nr == 0, 1);
  rule(et == 1 && ep == 1 && hp == 0 && nt > 0 && np > 0 && nr > 0, 1);
  rule(et == 1 && ep == 0 && hp == 0 && nt > 0 && np > 0 && nr > 0, 5);
  rule(et == 1 && ep == 0 && nt > 0 && np == 0 && nr == 0, 6);
  rule(et == 1 && ep == 0 && hp == 1 && nt > 0 && np > 0 && nr > 0, 2);
  rule(et == 1 && ep == 0 && hp == 0 && nt > 0 && np > 0 && nr == 0, 5);
  return type;
}

// The point at density d on the splines; false when it is no physical point.
bool spline_point(double d, EnvelopePoint& pt) {
  const int nc = component_count();
  pt = EnvelopePoint{spline_value(nc + 1, d), spline_value(nc + 2, d), d};
  return pt.t >= 1.0 && pt.t <= 5000.0;
}

// Step 12: a point found on the splines, or the estimate with status `failed`.
void settle_point(bool found, EnvelopePoint& pt, int& status, int failed, const CompVec& z) {
  status = found ? 0 : failed;
  if (found) return;
  int e = 0;
  std::string h;
  CRITLMIX(kCriticalByMoles, z, pt.t, pt.p, pt.d, e, h);
}

void extreme_points(const CompVec& z, double dc) {
  const int nc = component_count();
  double d = 0.0;
  EnvelopePoint tmax{}, pmax{}, crit{};
  bool found = stationary_point(nc + 1, 0.25 * dc, d) && spline_point(d, tmax);
  settle_point(found, tmax, SATEXTCMN.envtmax, kTmaxPointEstimated, z);
  found = (stationary_point(nc + 2, dc, d) || stationary_point(nc + 2, 0.5 * dc, d)) && spline_point(d, pmax);
  settle_point(found, pmax, SATEXTCMN.envtype, kPmaxPointEstimated, z);
  // Critical point: the incipient phase has the feed composition; the
  // component of largest mole fraction tells.
  int m = 1;
  for (int i = 2; i <= nc; ++i) {
    if (z[u(i)] > z[u(m)]) m = i;
  }
  int e = 0;
  std::string h;
  found = false;
  for (const double start : {dc, 0.5 * dc}) {
    d = start;
    SPLNROOT(m, 0, z[u(m)], d, e, h);
    if (e == 0) {
      found = true;
      break;
    }
  }
  if (found) {
    found = spline_point(d, crit);
    if (crit.p < 1e-10) crit.p = 1000.0;
    found = found && crit.p <= 5e4;
  }
  settle_point(found, crit, SATEXTCMN.envcrit, kCritPointEstimated, z);
  SATEXTCMN.envtmaxpt = tmax;
  SATEXTCMN.envpmaxpt = pmax;
  SATEXTCMN.envcritical = crit;
}

}  // namespace

void WriteEnvelopeRow(int row, const EnvPoint& pt, const CompVec& z) {
  const int nc = component_count();
  node(0, row) = LOGP(pt.d);
  for (int i = 1; i <= nc; ++i) node(i, row) = LOGP(pt.xinc[u(i)]);
  node(nc + 1, row) = LOGP(pt.t);
  node(nc + 3, row) = LOGP(pt.dinc);
  caloric_columns(row, z);
  node(nc + 2, row) = LOGP(pt.p);
}

void FinishEnvelope(int first_row, const CompVec& z, double dc) {
  extrapolate_low_rows(first_row, z);
  remove_pressure_outliers();
  fit_splines(z);
  temperature_extremes();
  SATEXTCMN.mixtyp = mixture_type();
  extreme_points(z, dc);
}

}  // namespace valmeko
