#pragma once
// Cubic-spline tools for the phase envelope stored in SPLNODES: natural-spline
// second derivatives, values and derivatives of stored variables, the abscissa
// at which a variable reaches a target, local Newton interpolation, and a
// spline evaluator on caller arrays.
//
// Stored variables j = 1..nc are ln of component fractions and nc+1..nc+3
// further quantities held as logarithms (nc: component count of the set-up);
// higher variables are plain values. Arrays are indexed from 1.
#include <span>
#include <string>

#include "library/services/arithmetic.h"
#include "library/services/message_numbers.h"

namespace valmeko {

inline constexpr double kSplineDefault = 300.0;  // result when nothing can be evaluated
inline constexpr int kMaxNewtonPoints = 20;      // window of the Newton interpolation

// Second derivatives y2 of the natural cubic spline through (x(i), y(i)),
// i = 1..n; y2(1) = y2(n) = 0. Zero divisors give zero quotients.
void SPLCOEF(int n, std::span<const double> x, std::span<const double> y, std::span<double> y2);

// Spline value of stored variable j at the abscissa xv (ln scale of the store),
// with straight-line extrapolation beyond the end nodes. Error kNoSplineData
// (yv 0) when no nodes are stored (or j is not a stored variable 1..25).
void SPLNEVAL(int j, double xv, double& yv, int& ierr, std::string& herr);

// Stored variable j at the physical abscissa xv: kder 0 value, 1 first and 2
// second derivative (differences of step 0.001); -1 and -2 the lowest and the
// highest physical abscissa of the nodes. Variables up to nc+3 are returned
// as exponentials. yv 300 when nothing can be evaluated; error kNoSplineData
// with fewer than 2 nodes.
void SPLNDER(int j, int kder, double xv, double& yv, int& ierr, std::string& herr);

// The physical abscissa at which SPLNDER(j, kder) equals target: xv is the
// start on entry and the root on return. Error kIterationNotConverged (tag
// SPLNROOT) when no root is found; xv is then one end of the node range.
void SPLNROOT(int j, int kder, double target, double& xv, int& ierr, std::string& herr);

// Local Newton interpolation at the physical abscissa xv through the window of
// m nodes before node inode (shifted back by ioff) of variables nc+1 (y1,
// exponentiated), nc+2 (y2) and nc+3 (y3), and of the component fractions z
// (normalised to sum 1). kout 1 stops after y1, kout 2 after y2. With inode at
// most m: y1 = 300, y2 = y3 = 0 and z untouched. The window never leaves the
// stored nodes.
void SPLFIT(int inode, int ioff, int m, int kout, double xv, double& y1, double& y2, double& y3, CompVec& z);

// Value at xv of the polynomial through the n points (x(i), y(i)), 1 <= n <= 20
// (yv 0 otherwise); divided differences over equal abscissae are 0.
void NEWTINT(int n, std::span<const double> x, std::span<const double> y, double xv, double& yv, int& ierr,
             std::string& herr);

// Cubic-spline value at xv on caller arrays (n nodes x, values y, second
// derivatives y2), extrapolated as SPLNEVAL does. Error kNoSplineData (yv 0)
// for n < 1.
void CSPLNVAL(int n, std::span<const double> x, std::span<const double> y, std::span<const double> y2, double xv,
              double& yv, int& ierr, std::string& herr);

}  // namespace valmeko
