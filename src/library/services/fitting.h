#pragma once
// Least-squares polynomial fit.
#include <span>
#include <string>

namespace valmeko {

// Fits y(x) by a polynomial of nterm terms (coef(1) + coef(2) x + ...) through
// npts points (x, y indexed from 1) by least squares and evaluates it at xval.
//   npts -1: evaluates the given coefficients; npts 0: yval 0;
//   npts 1 or nterm 1: the (mean) value; npts 2: the straight line through the
//   points, or their mean when the two abscissae are equal;
//   otherwise the normal equations (work matrix of leading dimension ndim).
// Errors: kFitInputsInvalid for fewer than 3 points or fewer points than terms (and for
// arrays too short for the counts); kLinearSystemFailed from the solver. yval is 0 then.
void FITL(int npts, int nterm, int ndim, std::span<const double> x, std::span<const double> y, double xval,
          double& yval, std::span<double> coef, int& ierr, std::string& herr);

}  // namespace valmeko
