/*
 * Drives the root-search routines ITER2A to ITER5A and ITER2B pass by pass and checks the next x,
 * the KONV and DONE flags and the printed messages. The routines keep earlier points and the
 * bracket between calls, so the calls of one search must come in pass order, and pass 1 starts a
 * new search. One helper makes a single call with chosen x and y; the other feeds each new x back
 * through a real function until the search ends.
 */
#include "sim_services/iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"

namespace condenser {
namespace {

using Routine = void (*)(int, double, double, double, double, double, double, double&, bool&, bool&);

// The starting values are ones the tests do not expect: -12345 lies outside the bounds used here,
// and DONE starts true so that a false result shows the routine wrote it.
struct StepResult {
  double xnew = -12345.0;
  bool konv = false;
  bool done = true;
};

StepResult step(Routine routine, int iter, double x, double y, double step_size = 0.5, double xlo = -10.0,
                double xhi = 10.0, double tol = 1e-6) {
  StepResult r;
  r.konv = true;  // as a running search has it
  routine(iter, step_size, xlo, xhi, x, y, tol, r.xnew, r.konv, r.done);
  return r;
}

// Drives a routine as the simulation's loops do, until DONE, KONV false or
// |y| below 1e-12; returns the last x.
double solve(Routine routine, const std::function<double(double)>& f, double x0, double step_size, double xlo,
             double xhi, int& passes) {
  double x = x0;
  bool konv = false, done = false;
  // If no break is taken the loop leaves passes at 61, which the test's limit of 60 rejects.
  for (passes = 1; passes <= 60; ++passes) {
    const double y = f(x);
    if (std::fabs(y) < 1e-12) break;
    double xnew = 0.0;
    routine(passes, step_size, xlo, xhi, x, y, 1e-10, xnew, konv, done);
    // The new x is taken before the flags are looked at, because a pass that sets DONE also
    // delivers the final x, such as the midpoint of a narrow bracket.
    x = xnew;
    if (done || !konv) break;
  }
  return x;
}

TEST(SecantBisection, SolvesKnownEquations) {
  struct Case {
    const char* what;
    std::function<double(double)> f;
    double x0, step, xlo, xhi, root;
  };
  // The first step goes up for y >= 0 and down otherwise, so x^2 - 2 starts away from its root:
  // from 1.0 to 0.9, where y = -1.19. The secant through both points turns back to 0.9 + 1.19 /
  // 1.9, about 1.526.
  const Case cases[] = {
      {"x^2 - 2", [](double x) { return x * x - 2.0; }, 1.0, 0.1, 0.0, 5.0, std::sqrt(2.0)},
      {"cos x - x", [](double x) { return std::cos(x) - x; }, 0.0, 0.2, -1.0, 2.0, 0.7390851332151607},
      {"decreasing exp", [](double x) { return std::exp(-x) - 0.5; }, 3.0, 0.5, 0.0, 10.0, std::log(2.0)},
      // A steep step-like function defeats the secant; bisection of the bracket still finds it.
      {"tanh", [](double x) { return -std::tanh(3.0 * (x - 0.3)); }, -1.0, 0.7, -2.0, 2.0, 0.3},
  };
  for (const auto& c : cases) {
    int passes = 0;
    const double x = solve(ITER5A, c.f, c.x0, c.step, c.xlo, c.xhi, passes);
    EXPECT_NEAR(x, c.root, 1e-9) << c.what;
    EXPECT_LE(passes, 60) << c.what;
  }
}

TEST(SecantBisection, FirstStepFollowsTheSignAndIsClamped) {
  StepResult r = step(ITER4A, 1, 2.0, 0.0, 0.5);  // Y = 0 counts as positive
  EXPECT_DOUBLE_EQ(r.xnew, 2.5);
  EXPECT_TRUE(r.konv);
  EXPECT_FALSE(r.done);
  r = step(ITER4A, 1, 2.0, -1.0, 0.5);
  EXPECT_DOUBLE_EQ(r.xnew, 1.5);
  r = step(ITER4A, 1, 9.0, 1.0, 5.0, -10.0, 10.0, 0.2);  // beyond XHI: XHI - TOL/2
  EXPECT_DOUBLE_EQ(r.xnew, 9.9);
  // -9 - 5 = -14 lies below XLO, so the result is XLO + TOL/2 = -10 + 0.1.
  r = step(ITER4A, 1, -9.0, -1.0, 5.0, -10.0, 10.0, 0.2);
  EXPECT_DOUBLE_EQ(r.xnew, -9.9);
}

TEST(SecantBisection, SecantLeavingTheBracketIsReplacedByItsMidpoint) {
  // The three calls form one search. Y is positive at 0 and negative at 1; the negative value at
  // 0.5 then replaces the end at 1, and the midpoint of [0, 0.5] is 0.25.
  EXPECT_DOUBLE_EQ(step(ITER3A, 1, 0.0, 1.0, 1.0).xnew, 1.0);
  EXPECT_DOUBLE_EQ(step(ITER3A, 2, 1.0, -1.0).xnew, 0.5);  // secant inside [0, 1]
  // Secant through (1, -1) and (0.5, -0.9) lands at -4, outside [0, 0.5].
  const StepResult r = step(ITER3A, 3, 0.5, -0.9);
  EXPECT_DOUBLE_EQ(r.xnew, 0.25);
  EXPECT_FALSE(r.done);
}

TEST(SecantBisection, NarrowBracketEndsTheSearchWithItsMidpoint) {
  // The results are dropped: these calls are made for the opposite signs they leave stored at the
  // two ends of the bracket.
  step(ITER2A, 1, 1.0, 1.0, 1e-7);
  step(ITER2A, 2, 1.0 + 1e-7, -1.0);
  // Whatever X and Y are now, the bracket [1, 1 + 1e-7] is narrower than TOL.
  const StepResult r = step(ITER2A, 3, 7.0, 123.0, 0.5, -10.0, 10.0, 1e-6);
  EXPECT_TRUE(r.done);
  EXPECT_DOUBLE_EQ(r.xnew, 1.0 + 0.5e-7);
}

TEST(SecantBisection, FlatFunctionTakesOneReliefStepThenGivesUp) {
  std::istringstream in;
  std::ostringstream out;
  platform::ConsoleRedirect console(in, out);
  StepResult r = step(ITER4A, 1, 1.0, 2.0, 0.5);
  ASSERT_DOUBLE_EQ(r.xnew, 1.5);
  r = step(ITER4A, 2, 1.5, 2.0);
  // The factor is 0.3 in single precision widened to double. A plain 0.3 would shift the result by
  // about 6e-9, more than EXPECT_DOUBLE_EQ accepts.
  EXPECT_DOUBLE_EQ(r.xnew, 1.5 + 0.30000001192092896 * 0.5);
  EXPECT_TRUE(r.konv);
  // Called directly, not through step, so that xnew can hold a marker; both flags start true, so
  // false shows they were written.
  bool konv = true, done = true;
  double xnew = 42.0;
  ITER4A(3, 0.5, -10.0, 10.0, r.xnew, 2.0, 1e-6, xnew, konv, done);
  EXPECT_FALSE(konv);
  EXPECT_FALSE(done);
  EXPECT_EQ(xnew, 42.0);  // left as it was

  std::vector<std::string> lines;
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
  // rest of the line open.
  EXPECT_EQ(lines[0].rfind(" ITER4A, Y(2) - Y(1) = 0", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], " DIVSION BY ZERO ERROR***");
  EXPECT_EQ(lines[4], " OUT OF ITER4A, KONV=.FALSE.");

  // A new search starts afresh: KONV true and the relief step allowed again.
  r = step(ITER4A, 1, 1.0, 2.0, 0.5);
  EXPECT_TRUE(r.konv);
  // Had pass 1 not cleared the used relief step, this second equal Y would end with KONV false, as
  // the third pass did above.
  r = step(ITER4A, 2, 1.5, 2.0);
  EXPECT_TRUE(r.konv);
}

TEST(SecantBisection, EachCopyKeepsItsOwnStateAndPrintsItsOwnName) {
  // Interleaved searches on two copies do not disturb each other.
  std::istringstream quiet_in;
  std::ostringstream quiet_out;
  auto console = std::make_unique<platform::ConsoleRedirect>(quiet_in, quiet_out);
  const auto f = [](double x) { return x * x - 3.0; };
  const auto g = [](double x) { return 2.0 - x; };
  double xf = 1.0, xg = 0.0;
  bool kf = false, kg = false, df = false, dg = false;
  for (int pass = 1; pass <= 40 && !(df && dg); ++pass) {
    double nf = 0.0, ng = 0.0;
    // The comma keeps the call and the update of x in one statement, so the else still belongs to
    // the if. A finished search is not called again while the other goes on.
    if (!df && std::fabs(f(xf)) > 1e-13) ITER2A(pass, 0.5, 0.0, 5.0, xf, f(xf), 1e-9, nf, kf, df), xf = nf;
    else df = true;
    if (!dg && std::fabs(g(xg)) > 1e-13) ITER3A(pass, 0.5, -5.0, 5.0, xg, g(xg), 1e-9, ng, kg, dg), xg = ng;
    else dg = true;
  }
  EXPECT_NEAR(xf, std::sqrt(3.0), 1e-8);
  EXPECT_NEAR(xg, 2.0, 1e-8);
  // Ends this redirect before the loop below sets up its own for each routine.
  console.reset();

  struct Named {
    Routine routine;
    const char* name;
  };
  // ITER2B is expected to print ITER2A, so the message does not tell those two apart.
  for (const Named n : {Named{ITER2A, "ITER2A"}, Named{ITER3A, "ITER3A"}, Named{ITER4A, "ITER4A"},
                        Named{ITER5A, "ITER5A"}, Named{ITER2B, "ITER2A"}}) {
    std::istringstream in;
    std::ostringstream out;
    platform::ConsoleRedirect console(in, out);
    // Equal Y on both passes makes the difference zero, which brings out the message with the
    // name.
    step(n.routine, 1, 0.0, 1.0);
    step(n.routine, 2, 0.5, 1.0);
    EXPECT_EQ(out.str().rfind(std::string(" ") + n.name + ", Y(2) - Y(1) = ", 0), 0u) << out.str();
  }
}

}  // namespace
}  // namespace condenser
