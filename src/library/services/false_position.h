#pragma once
// Regula falsi with the Illinois rule, on a bracket whose ends have values of
// opposite signs. Each step takes the secant point of the two ends; the new
// point replaces the end on its side of zero, and the value of an end kept in
// two steps running is halved, so that the end is drawn in as well and the
// bracket closes from both sides (plain regula falsi keeps one end for ever
// on a convex function). The callers keep their own tolerances and stop
// rules, and carry what else they know of a point in its data.
#include <algorithm>
#include <cmath>

namespace valmeko {

struct NoPointData {};

template <class Data = NoPointData>
struct BracketEnd {
  double x = 0.0;
  double f = 0.0;  // the value at x, halved each time the end is kept a second step running
  Data data{};
};

template <class Data = NoPointData>
struct FalsePosition {
  enum Kept { kNone, kKeptA, kKeptB };
  BracketEnd<Data> a, b;
  Kept kept = kNone;  // the end the last step kept

  // The secant point, taken from b; the midpoint where the rounding puts it
  // on an end or outside.
  double Next() const {
    double x = b.x - b.f * (b.x - a.x) / (b.f - a.f);
    if (!(x > std::min(a.x, b.x) && x < std::max(a.x, b.x))) x = 0.5 * (a.x + b.x);
    return x;
  }

  // n replaces the end on its side of zero: a when n and a are both positive
  // or both not.
  void Take(const BracketEnd<Data>& n) {
    if ((n.f > 0.0) == (a.f > 0.0)) {
      a = n;
      if (kept == kKeptB) b.f *= 0.5;
      kept = kKeptB;
    } else {
      b = n;
      if (kept == kKeptA) a.f *= 0.5;
      kept = kKeptA;
    }
  }

  // The end of the smaller |f| (b on a tie).
  const BracketEnd<Data>& Closer() const { return std::abs(a.f) < std::abs(b.f) ? a : b; }

  // Both ends on one side of zero, neither on it.
  bool WithoutSignChange() const { return (a.f > 0.0 && b.f > 0.0) || (a.f < 0.0 && b.f < 0.0); }
};

enum class FalsePositionEnd { kStopped, kFailed, kExhausted };

// Steps from the bracket br until stop(br) holds before a step (kStopped),
// evaluate(x, n) cannot give the end n at the next point x (kFailed), or
// max_steps steps have been taken (kExhausted). evaluate may put n at another
// x than the one it is given. A bracket without a sign change fails at once.
template <class Data, class Stop, class Evaluate>
FalsePositionEnd SolveByFalsePosition(FalsePosition<Data>& br, int max_steps, Stop stop, Evaluate evaluate) {
  if (br.WithoutSignChange()) return FalsePositionEnd::kFailed;
  for (int step = 0; step < max_steps; ++step) {
    if (stop(br)) return FalsePositionEnd::kStopped;
    BracketEnd<Data> n;
    if (!evaluate(br.Next(), n)) return FalsePositionEnd::kFailed;
    br.Take(n);
  }
  return FalsePositionEnd::kExhausted;
}

}  // namespace valmeko
