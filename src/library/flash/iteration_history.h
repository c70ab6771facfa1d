#pragma once
// History and prediction of the scalar iterations of the flash and saturation
// routines: each iteration owns a point record (values of its variable x) and
// a value record (its residual f at the same points) plus four integer words,
// and ITERPRED proposes the next point from them.
#include <cstddef>
#include <string>

#include "library/eos/logp.h"
#include "library/services/arithmetic.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kIterHistSlots = 20;

// One record of an iteration history (slots 1..20, named below).
using IterHist = platform::OneBased<double, kIterHistSlots>;

// Slot numbers of an IterHist.
namespace hist {
inline constexpr std::size_t kPrevious = 1;     // point of the previous call (after a call: the newest)
inline constexpr std::size_t kNewest = 2;       // written by the caller before each call
inline constexpr std::size_t kOlder = 3;        // point before kPrevious
inline constexpr std::size_t kNegBest = 4;      // negative residual closest to zero (reset -1e20)
inline constexpr std::size_t kPosBest = 5;      // positive residual closest to zero (reset +1e20)
inline constexpr std::size_t kLowBound = 6;     // caller's lower bound of x (point record only)
inline constexpr std::size_t kHighBound = 7;    // caller's upper bound of x
inline constexpr std::size_t kNegFirst = 8;     // as kNegBest, from record-only calls
inline constexpr std::size_t kPosFirst = 9;     // as kPosBest, from record-only calls
inline constexpr std::size_t kRecent = 10;      // ten most recent points, newest in slot 10 (10..19)
inline constexpr std::size_t kRecentCount = 10;
inline constexpr std::size_t kStallPause = 20;  // value record: stall-test pause counter
}  // namespace hist

// The two records and the four words one iteration keeps beside them.
struct IterState {
  IterHist xh{};         // point record
  IterHist fh{};         // value record
  int iter = 0;          // iteration number (read by ITERPRED only)
  int count = 0;         // subdivision counter (signed)
  bool haveNeg = false;  // a negative residual has been seen
  bool havePos = false;  // a positive residual has been seen
};

// Request codes of ITERPRED.
namespace iterpred {
inline constexpr int kReset = 0;
inline constexpr int kRecord = 1;
inline constexpr int kSecant = 2;
inline constexpr int kRegulaFalsi = 3;
inline constexpr int kBounds = 4;
inline constexpr int kSubdivideIfWorse = 5;
inline constexpr int kSubdivide = 6;
inline constexpr int kSubdivideBounds = 7;
inline constexpr int kSpline = 8;
inline constexpr int kRescale = 11;
inline constexpr int kPredict = 1234;  // record, secant, regula falsi, bounds

// negOk: whether x may become zero or negative.
inline constexpr int kKeepPositive = 0;
inline constexpr int kAllowNegative = 1;  // a signed variable

// mode: the tolerance of the stall test, the relative change of the recent
// residuals below which they count as stalled (any mode not named: 10).
inline constexpr int kStallLoose = 0;                  // 10
inline constexpr int kBoundsWithoutProgressTest = 11;  // 10; the bounds step without its no-progress test
inline constexpr int kStallOne = 20;                   // 1
inline constexpr int kStallTenth = 21;                 // 0.1
inline constexpr int kStallHundredth = 22;             // 0.01
inline constexpr int kStallNever = 25;                 // 0: no stall is ever seen
}  // namespace iterpred

// Records the newest point of (xh, fh) and proposes the next x, as the request
// code says, with negOk and mode as named in iterpred. kReset and kRecord
// leave x.
void ITERPRED(int code, int negOk, int mode, IterHist& xh, IterHist& fh, double& x, int iter, int& count,
              bool& haveNeg, bool& havePos);

// The same on the records and words of one IterState.
inline void ITERPRED(int code, int negOk, int mode, IterState& st, double& x) {
  ITERPRED(code, negOk, mode, st.xh, st.fh, x, st.iter, st.count, st.haveNeg, st.havePos);
}

// Solves the tridiagonal system l(i-1) sol(i-1) + d(i) sol(i) + u(i) sol(i+1) =
// r(i), i = 1..n (n >= 2, n <= kTridiagMax), by elimination without pivoting; a
// zero pivot gives a zero quotient. Arrays are indexed 1..n.
inline constexpr std::size_t kTridiagMax = 8;
using TridiagVec = platform::OneBased<double, kTridiagMax>;
void TRIDIAG(int n, const TridiagVec& d, const TridiagVec& u, const TridiagVec& l, const TridiagVec& r,
             TridiagVec& sol);

// Multiplies tol by 10 once for each of k1..k5 that equals iter.
void TOLX10(double& tol, int iter, int k1, int k2, int k3, int k4, int k5);

// value = h, e or s (icode their letter code, input_codes.h) at T [K], D
// [mol/dm3] and z; 0 for any other icode or T <= 0.
void HSEPRP(int icode, double T, double D, const CompVec& z, double& value);

}  // namespace valmeko
