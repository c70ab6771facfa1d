#include "library/services/fitting.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "library/services/errors.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {

namespace {

double polynomial(int nterm, std::span<const double> coef, double xval) {
  double sum = 0.0;
  for (int j = 1; j <= nterm; ++j) sum += coef[j] * std::pow(xval, j - 1);
  return sum;
}

void invalid_inputs(double& yval, int& ierr, std::string& herr) {
  yval = 0.0;
  ierr = kFitInputsInvalid;
  herr = platform::fixed("[FITL error 679] Invalid inputs.", kMessageLength);
}

// The fits of one or two points, or of one term: no linear system to solve.
// False when none of them applies.
bool closed_form_fit(int npts, int nterm, std::span<const double> x, std::span<const double> y, double xval,
                     double& yval, std::span<double> coef) {
  if (npts == 1) {
    coef[1] = yval = y[1];
    return true;
  }
  if (nterm == 1 || (npts == 2 && x[1] == x[2])) {
    // The mean; two points at one abscissa define no slope.
    double sum = 0.0;
    for (int i = 1; i <= npts; ++i) sum += y[i];
    coef[1] = yval = sum / npts;
    if (nterm > 1) coef[2] = 0.0;
    return true;
  }
  if (npts == 2) {
    const double slope = (y[1] - y[2]) / (x[1] - x[2]);
    coef[1] = y[1] - x[1] * slope;
    coef[2] = slope;
    yval = coef[1] + slope * xval;
    return true;
  }
  return false;
}

// Least squares through the normal equations: element (j, k) = sum of
// x^(j+k-2), right-hand side j = sum of x^(j-1) y (integer powers, so x^0 is 1
// for every x). The coefficients come back in coef.
void normal_equations_fit(int npts, int nterm, int ndim, std::span<const double> x, std::span<const double> y,
                          std::span<double> coef, int& ierr, std::string& herr) {
  if (ndim < nterm || ndim > kMaxSolverRows) {
    ierr = kLinearSystemFailed;
    return;
  }
  std::array<double, kMaxSolverRows * kMaxSolverRows> normal{};
  const std::span<double> matrix(normal);
  const int lead = ndim;
  for (int j = 1; j <= nterm; ++j) {
    for (int k = 1; k <= nterm; ++k) {
      double sum = 0.0;
      for (int i = 1; i <= npts; ++i) sum += std::pow(x[i], j + k - 2);
      matrix[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(lead) * static_cast<std::size_t>(k - 1)] = sum;
    }
    double rhs = 0.0;
    for (int i = 1; i <= npts; ++i) rhs += std::pow(x[i], j - 1) * y[i];
    coef[j] = rhs;
  }
  LUDCMP(nterm, lead, matrix, coef, ierr, herr);
}

}  // namespace

void FITL(int npts, int nterm, int ndim, std::span<const double> x, std::span<const double> y, double xval,
          double& yval, std::span<double> coef, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  const auto holds = [](std::span<const double> v, int count) { return v.size() > static_cast<std::size_t>(count); };
  if (npts == -1) {
    yval = holds(coef, nterm) ? polynomial(nterm, coef, xval) : 0.0;
    return;
  }
  if (npts == 0) {
    yval = 0.0;
    return;
  }
  if (npts < 0 || nterm < 1 || !holds(x, npts) || !holds(y, npts) || !holds(coef, nterm)) {
    invalid_inputs(yval, ierr, herr);
    return;
  }
  if (closed_form_fit(npts, nterm, x, y, xval, yval, coef)) return;
  yval = 0.0;
  if (npts < 3 || npts < nterm) {
    invalid_inputs(yval, ierr, herr);
    return;
  }
  normal_equations_fit(npts, nterm, ndim, x, y, coef, ierr, herr);
  if (ierr > 0) return;
  yval = polynomial(nterm, coef, xval);
}

}  // namespace valmeko
