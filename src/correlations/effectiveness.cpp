#include "correlations/effectiveness.h"

#include <algorithm>
#include <cmath>

namespace condenser {

namespace {

// 1 - exp(-a), accurate also for small a.
double one_minus_exp(double a) { return -std::expm1(-a); }

// Cross flow, the Cmax stream mixed, as a function of NTU on Cmin and Cr.
double cmax_mixed(double ntu, double cr) {
  if (cr == 0.0) return one_minus_exp(ntu);
  return one_minus_exp(cr * one_minus_exp(ntu)) / cr;
}

// Cross flow, the Cmin stream mixed.
double cmin_mixed(double ntu, double cr) {
  if (cr == 0.0) return one_minus_exp(ntu);
  return one_minus_exp(one_minus_exp(cr * ntu) / cr);
}

// Cross flow, both streams mixed.
double both_mixed(double ntu, double cr) {
  if (ntu == 0.0) return 0.0;
  if (cr == 0.0) return one_minus_exp(ntu);
  return 1.0 / (1.0 / one_minus_exp(ntu) + cr / one_minus_exp(cr * ntu) - 1.0 / ntu);
}

}  // namespace

void EPSNTU(int IARR, double CP1, double A3, double W1, double A5, double UA, double& CMIN, double& EFF) {
  const double C1 = CP1 * W1;
  const double C2 = A3 * A5;
  if (IARR == kCrossFlowOneMixed || IARR == kCrossFlowBothMixed) {
    CMIN = IARR == kCrossFlowOneMixed ? (C2 < C1 ? C2 : C1) : std::min(C1, C2);
    if (CMIN <= 0.0) {
      // A stream without capacity leaves at the other stream's temperature and
      // carries no heat.
      CMIN = 0.0;
      EFF = 1.0;
      return;
    }
    const double ntu = UA / CMIN;
    const double cr = CMIN / std::max(C1, C2);
    if (IARR == kCrossFlowBothMixed) {
      EFF = both_mixed(ntu, cr);
    } else {
      EFF = C2 < C1 ? cmax_mixed(ntu, cr) : cmin_mixed(ntu, cr);
    }
    return;
  }
  CMIN = C2;
  if (C2 <= 0.0) {
    CMIN = 0.0;
    EFF = 1.0;
    return;
  }
  EFF = one_minus_exp(UA / C2);
}

}  // namespace condenser
