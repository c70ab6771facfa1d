/*
 * Both functions take the largest absolute difference over components 1 to nc, one for a
 * lever-rule balance and one for two compositions, and give 0 when nc is 0.
 */
#include "library/flash/balance_miss.h"

#include <algorithm>
#include <cmath>

#include "library/setup/setup_blocks.h"

namespace valmeko {

double BalanceMiss(const CompVec& z, const CompVec& x, const CompVec& y, double q) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs(z[i] - (1.0 - q) * x[i] - q * y[i]));
  return miss;
}

double CompositionGap(const CompVec& a, const CompVec& b) {
  double gap = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) gap = std::max(gap, std::abs(a[i] - b[i]));
  return gap;
}

}  // namespace valmeko
