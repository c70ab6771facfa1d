#include "library/flash/phase_split.h"

#include <cmath>

#include "library/services/arithmetic.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Divides components 1..nc of v by their sum when that sum is positive; a sum
// that is not positive (all fractions zero or a broken composition) leaves
// the vector as it stands rather than dividing by zero or flipping signs.
void normalise_if_positive(int nc, CompVec& v) {
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) sum += v[i];
  if (sum <= 0.0) return;
  for (int i = 1; i <= nc; ++i) v[i] /= sum;
}

void estimate_from_fraction(int nc, double& q, const CompVec& z, const CompVec& xdew, const CompVec& ybub,
                            CompVec& x, CompVec& y) {
  if (q > 1.0) q = 0.95;
  if (q < 0.0) q = 0.05;
  for (int i = 1; i <= nc; ++i) {
    x[i] = (1.0 - q) * z[i] + q * xdew[i];
    y[i] = q * z[i] + (1.0 - q) * ybub[i];
  }
  normalise_if_positive(nc, x);
  normalise_if_positive(nc, y);
}

// One pass of the repair: spread factor e below 1 pushes the liquid away from
// the mean fraction g and flattens the vapour, above 1 the opposite.
void rescale(int nc, double g, double e, const CompVec& xa, const CompVec& ya, CompVec& x, CompVec& y) {
  for (int i = 1; i <= nc; ++i) {
    if (e < 1.0) {
      x[i] = xa[i] > g ? 1.0 - (1.0 - xa[i]) * e : xa[i] * e;
      if (ya[i] <= g) y[i] = ya[i] / e;
    } else {
      x[i] = xa[i] > g ? xa[i] / e : 1.0 - (1.0 - xa[i]) / e;
      if (ya[i] > g) y[i] = ya[i] * e;
    }
  }
}

void repair_fraction(int nc, int k, double& q, const CompVec& z, const CompVec& xa, const CompVec& ya, CompVec& x,
                     CompVec& y) {
  const double g = 1.0 / nc;
  const double q0 = q;
  double e = 0.8;
  for (int pass = 1; pass <= 3; ++pass) {
    rescale(nc, g, e, xa, ya, x, y);
    normalise_if_positive(nc, x);
    normalise_if_positive(nc, y);
    const double qn = DIVZ1(z[k] - x[k], y[k] - x[k]);
    q = qn;
    if (qn > -1.0 && qn < 2.0) return;
    const double r = DIVZ1(q0, q0 - qn);
    const double sign = std::abs(q0) < std::abs(qn) ? -1.0 : 1.0;
    e = 1.0 - (1.0 - e) * std::abs(r) * sign;
    if (e < 0.6) e = 0.6;
    if (e > 1.5) e = 1.5;
  }
}

}  // namespace

void PHSPLT(int mode, int k, double& q, const CompVec& z, const CompVec& xa, const CompVec& ya, CompVec& x,
            CompVec& y) {
  const int nc = FLDCONST.nc;
  if (nc < 1) return;
  if (mode == kPhaseSplitEstimate) {
    estimate_from_fraction(nc, q, z, xa, ya, x, y);
  } else if (mode == kPhaseSplitRepair && k >= 1 && k <= nc) {
    repair_fraction(nc, k, q, z, xa, ya, x, y);
  }
}

void PHSPL2(int mode, int k, double& q, const CompVec& z, const CompVec& xa, const CompVec& ya, CompVec& x,
            CompVec& y) {
  PHSPLT(mode, k, q, z, xa, ya, x, y);
}

}  // namespace valmeko
