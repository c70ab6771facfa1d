#pragma once
// Secant-with-bisection search for a scalar equation y(x) = 0, one step per
// call. The caller evaluates y at a trial x, passes both in and receives the
// next trial XNEW; it raises ITER and calls again until its own test is met,
// DONE is true or KONV is false.
//
// One implementation serves several named copies. Each copy keeps its own
// search state between calls, so searches of different callers can run nested
// or interleaved; the copies differ only in the name they print.
#include <string_view>

namespace condenser {

// State of one copy between calls.
struct SecantSearch {
  std::string_view name;         // printed in the copy's console lines
  double x_previous = 0.0;       // the previous point
  double y_previous = 0.0;
  double x_positive = 0.0;       // latest x with y >= 0
  double x_negative = 0.0;       // latest x with y < 0
  bool has_positive = false;
  bool has_negative = false;
  bool relief_allowed = false;   // one relief step after a near-zero secant denominator
};

extern thread_local constinit SecantSearch ITER2A_STATE;  // PXQWTB and PXQWTT of the refrigerant property access
extern thread_local constinit SecantSearch ITER3A_STATE;  // TPIN
extern thread_local constinit SecantSearch ITER4A_STATE;  // subcooling loop of HXDRV
extern thread_local constinit SecantSearch ITER5A_STATE;
extern thread_local constinit SecantSearch ITER2B_STATE;  // a second copy that prints the name ITER2A

// One step of the search held in `search`.
//   ITER  pass number of the caller's search; 1 starts a new one
//   STEP  size of the first step; XLO, XHI bounds of x; TOL tolerance on x
//   X, Y  the trial of this pass and y there
//   XNEW  the next trial, clamped to [XLO + TOL/2, XHI - TOL/2]
//   KONV  set true when a search starts, false when it cannot go on (two
//         successive near-equal y values after the one relief step)
//   DONE  true when the sign bracket has become narrower than TOL (XNEW is
//         then its midpoint)
void secant_bisection_step(SecantSearch& search, int ITER, double STEP, double XLO, double XHI, double X, double Y,
                           double TOL, double& XNEW, bool& KONV, bool& DONE);

void ITER2A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE);
void ITER3A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE);
void ITER4A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE);
void ITER5A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE);
void ITER2B(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE);

}  // namespace condenser
