/*
 * Advances a root search by one trial per call, using the secant through the last two points and
 * the midpoint of the sign bracket when the secant leaves it. The wrappers differ only in the
 * per-thread state they pass on, so a search has to stay with one wrapper, on one thread, from
 * ITER 1 to its end.
 */
#include "sim_services/iteration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/console.h"
#include "platform/fortran_format.h"

namespace condenser {

thread_local constinit SecantSearch ITER2A_STATE{"ITER2A"};
thread_local constinit SecantSearch ITER3A_STATE{"ITER3A"};
thread_local constinit SecantSearch ITER4A_STATE{"ITER4A"};
thread_local constinit SecantSearch ITER5A_STATE{"ITER5A"};
thread_local constinit SecantSearch ITER2B_STATE{"ITER2A"};

namespace {

// Smallest difference of successive y values that a secant step may divide by
// (1e-6 as a single-precision value).
constexpr double kMinimumDenominator = 9.999999974752427e-7;
// Fraction of the last step taken as the relief step (0.3 as a single-precision value).
constexpr double kReliefFraction = 0.30000001192092896;

}  // namespace

void secant_bisection_step(SecantSearch& search, int ITER, double STEP, double XLO, double XHI, double X, double Y,
                           double TOL, double& XNEW, bool& KONV, bool& DONE) {
  // Only the flags need resetting, since this pass stores its own point before the next one reads
  // it. KONV is set true nowhere else.
  if (ITER == 1) {
    search.has_positive = search.has_negative = false;
    search.relief_allowed = true;
    KONV = true;
  }
  const bool bracketed = search.has_positive && search.has_negative;
  // Tested before this pass's point is recorded, so a bracket that the current Y narrows below TOL
  // is noticed one call later. X and Y of the finishing call go unused.
  if (bracketed && TOL > std::fabs(search.x_positive - search.x_negative)) {
    XNEW = 0.5 * (search.x_positive + search.x_negative);
    DONE = true;
    return;
  }
  DONE = false;
  // A y of exactly 0 counts as positive and does not end the search by itself.
  if (Y < 0.0) {
    search.x_negative = X;
    search.has_negative = true;
  } else {
    search.x_positive = X;
    search.has_positive = true;
  }

  if (ITER == 1) {
    // The first step assumes that y falls as x rises: a positive y moves x up by STEP, a negative
    // one moves it down.
    XNEW = Y >= 0.0 ? X + STEP : X - STEP;
  } else {
    const double denominator = search.y_previous - Y;
    // Nearly equal y values would throw the secant far off. Instead x goes on by 0.3 of its last
    // move: from 10 to 12, the next trial is 12.6. The relief is not renewed until ITER is 1
    // again, so a second such case ends the search with XNEW left as it was.
    if (std::fabs(denominator) < kMinimumDenominator) {
      const std::string name(search.name);
      platform::write_line(platform::free_line(name + ", Y(2) - Y(1) = ", std::fabs(denominator)));
      platform::write_line(platform::free_line("DIVSION BY ZERO ERROR***"));
      if (!search.relief_allowed) {
        platform::write_line(" OUT OF " + name + ", KONV=.FALSE.");
        KONV = false;
        return;
      }
      search.relief_allowed = false;
      XNEW = X + kReliefFraction * (X - search.x_previous);
    } else {
      // With points (1, 4) and (2, 2) the denominator is 2 and the new trial is 1 - 4 * (1 - 2) /
      // 2 = 3.
      XNEW = search.x_previous - search.y_previous * (search.x_previous - X) / denominator;
      if (search.has_positive && search.has_negative) {
        const double low = std::min(search.x_positive, search.x_negative);
        const double high = std::max(search.x_positive, search.x_negative);
        if (XNEW > high || XNEW < low) XNEW = 0.5 * (low + high);
      }
    }
  }
  // If the bounds lie closer together than TOL, the lower limit wins.
  XNEW = std::max(XLO + TOL / 2.0, std::min(XHI - TOL / 2.0, XNEW));
  search.x_previous = X;
  search.y_previous = Y;
}

void ITER2A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE) {
  secant_bisection_step(ITER2A_STATE, ITER, STEP, XLO, XHI, X, Y, TOL, XNEW, KONV, DONE);
}

void ITER3A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE) {
  secant_bisection_step(ITER3A_STATE, ITER, STEP, XLO, XHI, X, Y, TOL, XNEW, KONV, DONE);
}

void ITER4A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE) {
  secant_bisection_step(ITER4A_STATE, ITER, STEP, XLO, XHI, X, Y, TOL, XNEW, KONV, DONE);
}

void ITER5A(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE) {
  secant_bisection_step(ITER5A_STATE, ITER, STEP, XLO, XHI, X, Y, TOL, XNEW, KONV, DONE);
}

void ITER2B(int ITER, double STEP, double XLO, double XHI, double X, double Y, double TOL, double& XNEW, bool& KONV,
            bool& DONE) {
  secant_bisection_step(ITER2B_STATE, ITER, STEP, XLO, XHI, X, Y, TOL, XNEW, KONV, DONE);
}

}  // namespace condenser
