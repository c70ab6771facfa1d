// Regula falsi with the Illinois rule: roots of functions with known roots,
// the halving of an end kept twice, exact zeros, failures.
#include "library/services/false_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace valmeko {
namespace {

struct SearchRun {
  FalsePositionEnd end = FalsePositionEnd::kExhausted;
  double root = 0.0;
  int evaluations = 0;
};

// Solves f on [a, b] until the bracket is 1e-14 wide or a value is met to 1e-15.
SearchRun Solve(const std::function<double(double)>& f, double a, double b, int max_steps = 100) {
  SearchRun run;
  FalsePosition<> br{{a, f(a)}, {b, f(b)}};
  const auto done = [](const FalsePosition<>& s) {
    return std::abs(s.Closer().f) <= 1e-15 || std::abs(s.b.x - s.a.x) <= 1e-14;
  };
  const auto evaluate = [&](double x, BracketEnd<>& n) {
    ++run.evaluations;
    n = {x, f(x)};
    return true;
  };
  run.end = SolveByFalsePosition(br, max_steps, done, evaluate);
  run.root = br.Closer().x;
  return run;
}

// Convex and concave functions, on which plain regula falsi keeps one end for
// ever and closes in one step in tens: the Illinois rule needs a dozen or so.
TEST(FalsePositionTest, FindsKnownRootsInFewSteps) {
  const struct {
    const char* name;
    std::function<double(double)> f;
    double a, b, root;
  } cases[] = {
      {"x^2 - 2", [](double x) { return x * x - 2.0; }, 0.0, 2.0, std::numbers::sqrt2},
      {"cos x - x", [](double x) { return std::cos(x) - x; }, 0.0, 1.0, 0.73908513321516067},
      {"exp x - 10", [](double x) { return std::exp(x) - 10.0; }, 4.0, 0.0, std::numbers::ln10},
      {"x^10 - 1", [](double x) { return std::pow(x, 10) - 1.0; }, 0.0, 1.3, 1.0},
      {"1/x - 3", [](double x) { return 1.0 / x - 3.0; }, 0.01, 1.0, 1.0 / 3.0},
  };
  for (const auto& c : cases) {
    const SearchRun run = Solve(c.f, c.a, c.b);
    EXPECT_EQ(run.end, FalsePositionEnd::kStopped) << c.name;
    EXPECT_NEAR(run.root, c.root, 4e-15 * std::abs(c.root) + 1e-15) << c.name;
    EXPECT_LE(run.evaluations, 30) << c.name;
  }
}

// The end kept in two steps running has its value halved, once per further
// step it stays; a step on the other side starts the count again.
TEST(FalsePositionTest, HalvesTheValueOfAnEndKeptTwice) {
  FalsePosition<> br{{0.0, -1.0}, {1.0, 8.0}};
  br.Take({0.2, -0.5});  // a replaced, b kept once
  EXPECT_EQ(br.b.f, 8.0);
  br.Take({0.3, -0.25});  // b kept twice
  EXPECT_EQ(br.b.f, 4.0);
  br.Take({0.4, -0.125});
  EXPECT_EQ(br.b.f, 2.0);
  br.Take({0.9, 3.0});  // b replaced: a kept once, nothing halved
  EXPECT_EQ(br.a.f, -0.125);
  EXPECT_EQ(br.b.f, 3.0);
  br.Take({0.8, 1.0});  // a kept twice
  EXPECT_EQ(br.a.f, -0.0625);
  EXPECT_EQ(br.a.x, 0.4);
  EXPECT_EQ(br.b.x, 0.8);
}

// The next point is the secant point of the two ends, or the midpoint where
// that falls on an end (one value zero) or beyond the bracket.
TEST(FalsePositionTest, NextPointStaysInsideTheBracket) {
  EXPECT_DOUBLE_EQ((FalsePosition<>{{0.0, -1.0}, {1.0, 3.0}}.Next()), 0.25);
  EXPECT_EQ((FalsePosition<>{{0.0, 0.0}, {1.0, 3.0}}.Next()), 0.5);
  EXPECT_EQ((FalsePosition<>{{2.0, -1.0}, {2.0, 1.0}}.Next()), 2.0);
}

// A point whose value is exactly zero is an end, and ends the search there.
TEST(FalsePositionTest, ExactZeroEndsTheSearch) {
  const SearchRun run = Solve([](double x) { return x - 0.25; }, 0.0, 1.0);
  EXPECT_EQ(run.end, FalsePositionEnd::kStopped);
  EXPECT_EQ(run.root, 0.25);
  EXPECT_EQ(run.evaluations, 1);
  EXPECT_EQ(Solve([](double x) { return x; }, 0.0, 1.0).evaluations, 0);
}

TEST(FalsePositionTest, FailuresAndExhaustion) {
  // No change of sign between the ends: no root to bracket, nothing evaluated.
  const SearchRun same_sign = Solve([](double x) { return x * x + 1.0; }, -1.0, 2.0);
  EXPECT_EQ(same_sign.end, FalsePositionEnd::kFailed);
  EXPECT_EQ(same_sign.evaluations, 0);
  // An evaluation that fails ends the search.
  FalsePosition<> br{{0.0, -1.0}, {1.0, 1.0}};
  const auto never = [](const FalsePosition<>&) { return false; };
  EXPECT_EQ(SolveByFalsePosition(br, 10, never, [](double, BracketEnd<>&) { return false; }),
            FalsePositionEnd::kFailed);
  // Steps used up before the stop rule holds.
  const SearchRun short_run = Solve([](double x) { return std::pow(x, 10) - 1.0; }, 0.0, 1.3, 3);
  EXPECT_EQ(short_run.end, FalsePositionEnd::kExhausted);
  EXPECT_EQ(short_run.evaluations, 3);
}

// The data carried with a point come back with the end it made.
TEST(FalsePositionTest, CarriesEachPointsData) {
  struct Tag {
    int order = 0;
  };
  FalsePosition<Tag> br{{0.0, -1.0, {1}}, {2.0, 1.0, {2}}};
  int next_id = 3;
  const auto evaluate = [&](double x, BracketEnd<Tag>& n) {
    n = {x, x - 1.5, {next_id++}};
    return true;
  };
  const auto done = [](const FalsePosition<Tag>& s) { return std::abs(s.Closer().f) <= 1e-15; };
  ASSERT_EQ(SolveByFalsePosition(br, 50, done, evaluate), FalsePositionEnd::kStopped);
  EXPECT_EQ(br.Closer().x, 1.5);
  EXPECT_EQ(br.Closer().data.order, next_id - 1);
  EXPECT_EQ(br.b.data.order, 2);  // the far end never moved: x - 1.5 is a line
}

}  // namespace
}  // namespace valmeko
