// Evaluating a reverse-Polish equation set: a value stack, the named
// registers of one call, the run-long registers V0..V99 and C0..C99 and the
// coefficient rows the commands consume in order.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/eos/reverse_polish.h"
#include "library/eos/reverse_polish_opcodes.h"
#include "library/properties/standard_set.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

using namespace rpn;

constexpr double kBoltzmannConstant = kStandardGasConstant / 6.022140857e23;  // J/K
constexpr double kZeroDensity = 1e-8;  // below it d2P/dD2 takes its zero-density form
// Commands one pass may execute: a jump back without a way out would otherwise never end.
constexpr long kMaxSteps = 1000000;

// Named registers of one evaluation call; they carry from the first pass to the second.
struct Registers {
  // tr and dr are the variables the sums use by default, while tau and del are separate and change
  // only through their own store commands.
  double tr = 0.0, dr = 0.0, tau = 1.0, del = 1.0, tau1 = 1.0, del1 = 1.0, tred = 1.0, dred = 1.0;
  double scale = 1.0;
};

// x^n for an integer n, by products.
double integer_power(double x, int n) {
  double result = 1.0;
  double base = n < 0 ? 1.0 / x : x;
  // Negating in unsigned arithmetic keeps the most negative int from overflowing.
  unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  // Squares base once per binary digit of the exponent. For n = 5 (binary 101) result takes x,
  // skips x^2 and takes x^4, which gives x^5.
  for (; m != 0; m >>= 1, base *= base) {
    if (m & 1u) result *= base;
  }
  return result;
}

// Runs equation sets of one component at one state. The stack and the coefficient position start
// afresh in each pass, but reg_ lasts as long as the object, which is how a first set prepares
// values for a second. The command methods return false once an error has been reported, and pass
// stops there. x, ierr and herr are held by reference, so they must outlive the object.
class Evaluator {
 public:
  Evaluator(int icomp, double T, double D, const CompVec& x, double eta, int& ierr, std::string& herr)
      : icomp_(icomp), k_(static_cast<std::size_t>(icomp)), T_(T), D_(D), x_(x), eta_(eta), ierr_(ierr),
        herr_(herr) {
    // Until a command reduces them, tr and dr are plain T and D, so a set without reducing values
    // works in K and mol/dm3.
    reg_.tr = T;
    reg_.dr = D;
  }

  // Runs one set; false after an error.
  bool pass(int iset, double& result);

 private:
  const RpnSet& set(int iset) const { return RPNSTORE->set[k_][static_cast<std::size_t>(iset)]; }

  // Returns false so that a command can report and stop in one statement.
  bool fail(const std::string& detail) {
    report(detail, ierr_, herr_);
    return false;
  }
  // The depth is raised before the write, so values occupy slots 1 to kRpnStackDepth and the test
  // must come before the increment.
  bool push(double value) {
    if (depth_ >= kRpnStackDepth) return fail("Stack overflow.");
    stack_[static_cast<std::size_t>(++depth_)] = value;
    return true;
  }
  // At least n values on the stack: a command without its operands is a fault of the equation.
  bool need(int n) { return depth_ >= n || fail("Stack underflow."); }
  double& top() { return stack_[static_cast<std::size_t>(depth_)]; }
  double& second() { return stack_[static_cast<std::size_t>(depth_ - 1)]; }
  // Does not test the depth itself; call need first, or the index can run below the stack.
  double pop() { return stack_[static_cast<std::size_t>(depth_--)]; }

  // The next coefficient row.
  const RpnRow* next_row() {
    // Advances before reading, so position_ names the last row consumed. Both ends are tested
    // because a backward jump can take the position below 1.
    if (++position_ < 1 || position_ > kRpnRows) {
      fail("Coefficient row out of range.");
      return nullptr;
    }
    return &RPNCOEF->row[k_][static_cast<std::size_t>(position_)];
  }

  bool sum(std::int32_t opcode, int count);
  bool complex_sum(int count);
  bool binary(std::int32_t opcode);
  bool unary(std::int32_t opcode);
  bool store(std::int32_t opcode);
  bool property(std::int32_t opcode);
  bool value(std::int32_t opcode, bool& known);
  bool conditional(std::int32_t opcode, int iset, int& next, bool& exit);
  void jump(int iset, double label, int& next);

  // Gas constant and reducing values of the pure component (REDTD also sets GASCONST.rxgas).
  struct Reduced {
    double R, tau, Dred;
  };
  // REDTD has to run before GASCONST.rxgas is read, because it sets that constant for this
  // component. With Tred = 300 and T = 150, tau is 2.
  Reduced reduce() const {
    double Tred = 0.0, Dred = 0.0;
    REDTD(x_pure(), Tred, Dred);
    return {GASCONST.rxgas, Tred / T_, Dred};
  }
  // Residual derivative of the pure component at T and D, in the DERIVORD convention.
  double residual(const Reduced& r, int itau, int idel, double D) const {
    // PHIRX returns derivatives already multiplied by tau^itau and delta^idel, so the pressure
    // formulas below use them without further factors.
    return PHIRX(itau, idel, r.tau, D / r.Dred, x_pure());
  }
  CompVec x_pure() const {
    CompVec x{};
    // A slot above kMaxComponents is not written, and the composition then stays all zero.
    if (icomp_ <= static_cast<int>(kMaxComponents)) x[k_] = 1.0;
    return x;
  }

  int icomp_;
  std::size_t k_;
  double T_, D_;
  const CompVec& x_;
  double eta_;
  int& ierr_;
  std::string& herr_;
  Registers reg_;
  std::array<double, kRpnStackDepth + 1> stack_{};  // slot 0 is never used
  int depth_ = 0;
  int position_ = 0;  // last coefficient row consumed
};

// Adds one term per coefficient row and pushes the total. A term is c1 * X^c2 * Y^c3 * del^c4,
// where the opcode chooses X and Y, times an exponential or logarithmic factor when the row's l is
// positive. A count of 0 pushes 0, or EXP100(0) for kSumEx.
bool Evaluator::sum(std::int32_t opcode, int count) {
  double total = 0.0;
  for (int k = 1; k <= count; ++k) {
    const RpnRow* row = next_row();
    if (row == nullptr) return false;
    const auto& c = row->c;
    // p and q divide the exponents, so a row can hold whole numbers for thirds: under kSumTThird,
    // c2 = 2 means X^(2/3).
    double X = reg_.tr, Y = reg_.dr, p = 1.0, q = 1.0;
    switch (opcode) {
      case kSumDel: Y = reg_.del; break;
      case kSumTau: X = reg_.tau; break;
      case kSumDThird: q = 3.0; break;
      case kSumTThird: p = 3.0; break;
      case kSumTauDel: X = reg_.tau, Y = reg_.del; break;
      case kSumLogD: Y = LOGP(reg_.dr); break;
      case kSumLogT: X = LOGP(reg_.tr); break;
      default: break;
    }
    double term = c[1] * std::pow(X, c[2] / p);
    if (c[3] != 0.0) term *= std::pow(Y, c[3] / q);
    if (c[4] != 0.0) term *= std::pow(reg_.del, c[4]);
    if (row->l > 0) {
      // Uses Y as chosen above but not the divisor q. With Y = 2 and l = 3, yl is 8 and the term
      // is multiplied by EXP100(-8), or by LOGP(8) under kSumLogL.
      const double yl = integer_power(Y, row->l);
      term *= opcode == kSumLogL ? LOGP(yl) : EXP100(-yl);
    }
    total += term;
  }
  return push(opcode == kSumEx ? EXP100(total) : total);
}

// Each row gives a power term in tr and dr times the exponential of two distances: dr from c9,
// with exponent c4 and factor c6, and tr from c8, with exponent c5 and factor c7. With tr = 1.1,
// c8 = 1 and c5 = 2, the second part is 0.01 * c7.
bool Evaluator::complex_sum(int count) {
  double total = 0.0;
  for (int k = 1; k <= count; ++k) {
    const RpnRow* row = next_row();
    if (row == nullptr) return false;
    const auto& c = row->c;
    double B = reg_.tr - c[8];
    double A = reg_.dr - c[9];
    // An exponent of exactly 1 also selects the absolute distance, so the exponential is then
    // symmetric about the centre; other exponents take the signed distance.
    if (c[5] == 1.0) B = std::abs(B);
    if (c[4] == 1.0) A = std::abs(A);
    total += c[1] * std::pow(reg_.tr, c[2]) * std::pow(reg_.dr, c[3]) *
             EXP100(c[6] * std::pow(A, c[4]) + c[7] * std::pow(B, c[5]));
  }
  return push(total);
}

// a (second) and b (top) give one value in place of a.
bool Evaluator::binary(std::int32_t opcode) {
  if (!need(2)) return false;
  const double b = pop();
  // After the pop, the top slot is the left operand, and writing to it leaves the result in place
  // without a push. A stack of 7 then 2 on top gives 7 - 2 = 5 for kSubtract.
  double& a = top();
  // Any nonzero value counts as true for the logical commands.
  const bool a_set = a != 0.0, b_set = b != 0.0;
  switch (opcode) {
    case kAdd: a = a + b; break;
    case kSubtract: a = a - b; break;
    case kMultiply: a = a * b; break;
    case kDivide: a = DIVZ(a, b); break;
    case kAnd: a = a_set && b_set ? 1.0 : 0.0; break;
    case kOr: a = a_set || b_set ? 1.0 : 0.0; break;
    case kXor: a = a_set != b_set ? 1.0 : 0.0; break;
    case kXand: a = !a_set && !b_set ? 1.0 : 0.0; break;
    // The top value is the left operand of a comparison.
    case kGreater: a = b > a ? 1.0 : 0.0; break;
    case kLess: a = b < a ? 1.0 : 0.0; break;
    case kGreaterEqual: a = b >= a ? 1.0 : 0.0; break;
    case kLessEqual: a = b <= a ? 1.0 : 0.0; break;
    case kEqual: a = ISEQUAL(b, a) ? 1.0 : 0.0; break;
    case kNotEqual: a = ISEQUAL(b, a) ? 0.0 : 1.0; break;
    case kPower: a = POWZ(a, b); break;
    default: return fail("Unknown index.");
  }
  return true;
}

// Replaces the top value in place, so the depth does not change and no overflow test is needed.
bool Evaluator::unary(std::int32_t opcode) {
  if (!need(1)) return false;
  double& x = top();
  switch (opcode) {
    case kSquare: x = x * x; break;
    case kSqrt: x = SQRTP(x); break;
    case kCube: x = x * x * x; break;
    case kCbrt: x = CBRTS(x); break;
    case kSign: x = -x; break;
    case kAbs: x = std::abs(x); break;
    case kInverse: x = DIVZ(1.0, x); break;
    case kExp: x = EXP100(x); break;
    case kLog: x = LOGP(x); break;
    // Zero or a negative value stays on the stack unchanged.
    case kLog10: x = x > 0.0 ? std::log10(x) : x; break;
    case kPowerTen: x = std::pow(10.0, x); break;
    case kSin: x = std::sin(x); break;
    case kCos: x = std::cos(x); break;
    case kTan: x = std::tan(x); break;
    case kSinh: x = std::sinh(x); break;
    case kCosh: x = std::cosh(x); break;
    case kTanh: x = std::tanh(x); break;
    case kNot: x = x == 0.0 ? 1.0 : 0.0; break;
    default: return fail("Unknown index.");
  }
  return true;
}

bool Evaluator::store(std::int32_t opcode) {
  // The one command here that reads a coefficient row and leaves the stack alone, so it is handled
  // before the operand test. The row gives the scale, tred and dred, and tr and dr follow at once:
  // T = 300 with tred = 150 makes tr 2. tau and del are not touched.
  if (opcode == kReduce) {
    const RpnRow* row = next_row();
    if (row == nullptr) return false;
    reg_.scale = row->c[1];
    reg_.tred = row->c[2];
    reg_.dred = row->c[3];
    reg_.tr = DIVZ(T_, reg_.tred);
    reg_.dr = DIVZ(D_, reg_.dred);
    return true;
  }
  if (!need(1)) return false;
  const double v = pop();
  switch (opcode) {
    case kStoreTr: reg_.tr = v; break;
    case kStoreDr: reg_.dr = v; break;
    case kStoreTau: reg_.tau = v; break;
    case kStoreDel: reg_.del = v; break;
    case kStoreTau1: reg_.tau1 = v; break;
    case kStoreDel1: reg_.del1 = v; break;
    // Storing a reducing value also recomputes the reduced variable, overwriting anything an
    // earlier kStoreTr put there.
    case kStoreTred: reg_.tred = v, reg_.tr = DIVZ(T_, v); break;
    case kStoreDred: reg_.dred = v, reg_.dr = DIVZ(D_, v); break;
    default: return fail("Unknown index.");
  }
  return true;
}

// Computes one value from the state or the transport tables and pushes it; nothing is taken from
// the stack.
bool Evaluator::property(std::int32_t opcode) {
  double result = 0.0;
  switch (opcode) {
    case kPressure: PRESTD(T_, D_, x_pure(), result); break;
    case kDpDd: {
      const Reduced r = reduce();
      // Follows from P = R T D (1 + delta * dalpha/ddelta), differentiated once in D at constant
      // T.
      result = r.R * T_ * (1.0 + 2.0 * residual(r, 0, 1, D_) + residual(r, 0, 2, D_));
      break;
    }
    case kD2pDd2: {
      const Reduced r = reduce();
      if (D_ > kZeroDensity) {
        result = r.R * T_ / D_ * (2.0 * residual(r, 0, 1, D_) + 4.0 * residual(r, 0, 2, D_) + residual(r, 0, 3, D_));
      } else {
        // The form above divides by D, so near zero density its limit is used: 2 R T times the
        // slope of the first residual term, taken at kZeroDensity in place of D.
        result = 2.0 * r.R * T_ * residual(r, 0, 1, kZeroDensity) / kZeroDensity;
      }
      break;
    }
    case kDpDt: {
      if (std::abs(D_) <= 1e-12) {
        result = 1.0;
      } else {
        const Reduced r = reduce();
        // The temperature derivative at constant density; the mixed term is subtracted because tau
        // falls as T rises.
        result = r.R * D_ * (1.0 + residual(r, 0, 1, D_) - residual(r, 1, 1, D_));
      }
      break;
    }
    case kEta: result = eta_; break;
    case kCollision: {
      const double sigma = TRNVARS.sigma[k_];
      const double omega = COLINT(icomp_, T_, TRNVARS.epsk[k_], TRNCODES.hcieta[k_]);
      // A power law in T / tDilute, divided by sigma squared and the collision integral.
      result = DIVZ(TRNVARS.rpnConst1[k_] * std::pow(DIVZ(T_, TRNVARS.tDilute[k_]), TRNVARS.rpnConst2[k_]),
                    sigma * sigma * omega);
      break;
    }
    case kCollision0: case kCollision1: case kCollision2: case kCollision3: {
      static const std::string kCodes[] = {"CI0", "CI1", "CI2", "CI3"};
      // The index relies on kCollision0 to kCollision3 being consecutive opcodes.
      result = COLINT(icomp_, T_, TRNVARS.epsk[k_], kCodes[opcode - kCollision0]);
      break;
    }
    case kOmegas: result = OMEGAS(2, 2, DIVZ(T_, TRNVARS.epsk[k_])); break;
    case kCv: case kCp: case kSound: {
      double P = 0.0, e = 0.0, h = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0, w = 0.0, hjt = 0.0;
      // One call yields all three properties. It takes the caller's composition, unlike the
      // residual derivatives, which use x_pure().
      PROPSTD(T_, D_, x_, P, e, h, s, Cv, Cp, w, hjt);
      result = opcode == kCv ? Cv : opcode == kCp ? Cp : w;
      break;
    }
    default: return fail("Unknown index.");
  }
  return push(result);
}

// Constants, variables and registers; `known` is false for an opcode of no such command.
bool Evaluator::value(std::int32_t opcode, bool& known) {
  known = true;
  // The opcode carries the register number as its offset from the start of the bank.
  if (opcode >= kPushV && opcode <= kPushV + kMaxRegister) return push(RPNREGISTERS.v[opcode - kPushV]);
  if (opcode >= kPushC && opcode <= kPushC + kMaxRegister) return push(RPNREGISTERS.c[opcode - kPushC]);
  // Pushes the opcode of the label and not its bare number, since jump searches for that opcode:
  // kPushLabel + 5 pushes kLabel + 5.
  if (opcode >= kPushLabel && opcode <= kPushLabel + kMaxRegister) return push(opcode - kPushLabel + kLabel);
  if (opcode >= kNumber && opcode <= kNumber + kMaxNumber) return push(opcode - kNumber);
  switch (opcode) {
    case kConstant: {
      const RpnRow* row = next_row();
      return row != nullptr && push(row->c[1]);
    }
    case kThird: return push(1.0 / 3.0);
    case kTwoThirds: return push(2.0 / 3.0);
    case kBoltzmann: return push(kBoltzmannConstant);
    case kPi: return push(std::numbers::pi);
    case kGasConstant: return push(kStandardGasConstant);
    case kMolarMass: return push(FLDCONST.wmas[k_]);
    case kTemperature: return push(T_);
    case kDensity: return push(D_);
    case kTau: return push(reg_.tau);
    case kDel: return push(reg_.del);
    case kTau1: return push(reg_.tau1);
    case kDel1: return push(reg_.del1);
    case kTr: return push(reg_.tr);
    case kDr: return push(reg_.dr);
    case kTcrit: return push(FLDCONST.tcrit[k_]);
    case kDcrit: return push(FLDCONST.dcrit[k_]);
    case kPcrit: return push(FLDCONST.pcrit[k_]);
    case kTred: return push(reg_.tred);
    case kDred: return push(reg_.dred);
    default: break;
  }
  // Returns true with known false, so that pass can tell an unknown opcode from a push that has
  // failed and reported its own error.
  known = false;
  return true;
}

// To the command after the label, moving the coefficient position over the
// commands in between; an absent label goes on with the next command.
void Evaluator::jump(int iset, double label, int& next) {
  const RpnSet& s = set(iset);
  // pass has already moved next on, so the jump command itself is one before it.
  const int from = next - 1;
  // The search starts at the first command each time, so the earliest of duplicate labels wins.
  for (int target = 1; target <= s.ncommands; ++target) {
    if (s.opcode[static_cast<std::size_t>(target)] != label) continue;
    const int lo = std::min(from, target), hi = std::max(from, target);
    int rows = 0;
    for (int i = lo; i <= hi; ++i) rows += s.count[static_cast<std::size_t>(i)];
    // The rows passed over are added going forward and taken back going backward, so each command
    // meets its own rows again. With a label at 1, a sum of 3 rows at 2 and a jump at 3, the
    // position goes back by 3 and the run resumes at 2.
    position_ += target >= from ? rows : -rows;
    next = target + 1;
    return;
  }
}

// The opcode is a family base plus a test number from 1 to 6. The two compared values are removed
// whatever the outcome, with the top one as the left operand. Test 5 of the kPopIf family on 7, 2,
// 5 (5 on top) finds 5 > 2 and so drops the 7 as well.
bool Evaluator::conditional(std::int32_t opcode, int iset, int& next, bool& exit) {
  const int base = opcode >= kJumpIf ? kJumpIf : opcode >= kExitIf ? kExitIf : kPopIf;
  const int op = opcode - base;
  if (op < 1 || op > 6) return fail("Unknown index.");
  // A conditional jump also needs its label, which lies beneath the two compared values.
  if (!need(base == kJumpIf ? 3 : 2)) return false;
  const double b = pop();
  const double a = pop();
  bool truth = false;
  switch (op) {
    case 1: truth = ISEQUAL(b, a); break;
    case 2: truth = b <= a; break;
    case 3: truth = b >= a; break;
    case 4: truth = b < a; break;
    case 5: truth = b > a; break;
    default: truth = b != a; break;
  }
  if (base == kPopIf) {
    if (truth && !need(1)) return false;
    if (truth) pop();
  } else if (base == kExitIf) {
    exit = truth;
  } else {
    // The label is removed even when the test fails, so both branches leave the same depth.
    const double label = pop();
    if (truth) jump(iset, label, next);
  }
  return true;
}

// Runs the commands of one set in order, sending each to a handler by the range its opcode falls
// in. The ranges depend on the numbering of the opcodes, so a new opcode must lie inside the range
// of the handler meant for it.
bool Evaluator::pass(int iset, double& result) {
  const RpnSet& s = set(iset);
  stack_.fill(0.0);
  depth_ = 0;
  // One before the first row, because next_row advances before it reads: with first_row 5 the
  // position starts at 4.
  position_ = s.first_row - 1;
  long steps = 0;
  for (int next = 1; next <= s.ncommands;) {
    if (++steps > kMaxSteps) return fail("Endless loop.");
    const std::int32_t opcode = s.opcode[static_cast<std::size_t>(next)];
    const int count = s.count[static_cast<std::size_t>(next)];
    // Advanced before the command runs, so that a jump can overwrite it.
    ++next;
    bool ok = true;
    bool exit = false;
    if (opcode == 0) return fail("Notation missing.");
    if (opcode >= kSum && opcode <= kSumLogL) {
      ok = sum(opcode, count);
    } else if (opcode == kComplex) {
      ok = complex_sum(count);
    } else if (opcode >= kAdd && opcode <= kPower) {
      ok = binary(opcode);
    } else if (opcode >= kSquare && opcode <= kNot) {
      ok = unary(opcode);
    } else if (opcode >= kStoreTr && opcode <= kReduce) {
      ok = store(opcode);
    } else if (opcode >= kPressure && opcode <= kSound) {
      ok = property(opcode);
    } else if (opcode == kDup) {
      ok = need(1) && push(top());
    } else if (opcode == kPop) {
      ok = need(1);
      if (ok) pop();
    } else if (opcode == kExit) {
      // Leaving early is no error: the value on top at that moment becomes the result.
      exit = true;
    } else if (opcode == kJump) {
      ok = need(1);
      if (ok) jump(iset, pop(), next);
    } else if (opcode > kPopIf && opcode < kJumpIf + 10) {
      ok = conditional(opcode, iset, next, exit);
    } else if ((opcode >= kStoreV && opcode <= kStoreV + kMaxRegister) ||
               (opcode >= kStoreC && opcode <= kStoreC + kMaxRegister)) {
      // These registers outlive the call, so a value stored here is seen by later sets and later
      // components on this thread.
      const bool v_bank = opcode < kStoreC;
      auto& bank = v_bank ? RPNREGISTERS.v : RPNREGISTERS.c;
      ok = need(1);
      if (ok) bank[static_cast<std::size_t>(opcode - (v_bank ? kStoreV : kStoreC))] = pop();
    } else if (opcode >= kLabel && opcode <= kLabel + kMaxRegister) {
      // a label does nothing when it is reached
    } else {
      bool known = false;
      ok = value(opcode, known);
      if (ok && !known) return fail("Unknown index.");
    }
    if (!ok) return false;
    if (exit) break;
  }
  // An empty stack leaves result as the caller passed it. The scale stays in reg_, so one set by
  // the first set also multiplies the second set's value unless that set replaces it.
  if (depth_ > 0) result = reg_.scale * top();
  return true;
}

}  // namespace

double RPNEQN(int iflag, int icomp, int iset, double T, double D, const CompVec& x, double eta, int& ierr,
              std::string& herr) {
  ierr = 0;
  herr.clear();
  if (iflag != 0) {
    report("Incorrect input for iFlag.", ierr, herr);
    return 0.0;
  }
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots) || iset < 1 || iset > kRpnSets) {
    report("Unknown index.", ierr, herr);
    return 0.0;
  }
  const auto& sets = RPNSTORE->set[static_cast<std::size_t>(icomp)];
  // An empty set returns before any pass runs, so its preparatory set does not run either and the
  // lasting registers keep their values.
  if (T <= 0.0 || D < 0.0 || sets[static_cast<std::size_t>(iset)].ncommands == 0) return 0.0;
  Evaluator evaluator(icomp, T, D, x, eta, ierr, herr);
  double result = 0.0;
  // The set to run beforehand, or 0 for none: iset 8 runs set 6 and then set 8, while sets 1, 6
  // and 10 to 15 run alone.
  const int first = iset >= 2 && iset <= 5 ? 1 : iset >= 7 && iset <= 9 ? 6 : 0;
  // An empty preparatory set is skipped without error. If it fails, result is still 0, because
  // pass assigns it only on success.
  if (first != 0 && sets[static_cast<std::size_t>(first)].ncommands > 0 && !evaluator.pass(first, result)) {
    return result;
  }
  // If this pass fails after a good first one, result still holds the first set's value, so the
  // caller has to look at ierr.
  evaluator.pass(iset, result);
  return result;
}

}  // namespace valmeko
