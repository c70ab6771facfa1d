/*
 * Gives each command of a reverse-Polish equation a number and maps the fixed command words to
 * those numbers. The reader in the setup source compares a word with the whole table first; only a
 * word not found there is taken apart into a prefix and a register, label, operator or plain
 * number, which is added to a base opcode. Faults met on the way go through one helper that fills
 * the caller's error code and message.
 */
#pragma once
// Opcodes of the reverse-Polish equations and the keywords that name them.
// The numbers matter to the programs themselves in one place: the label
// number that JMPn pushes (1500 + n) is the opcode of the label JPn.
#include <cstdint>
#include <string_view>

namespace valmeko::rpn {

// From kPopIf on, the values are mostly bases to which the reader adds a number, so a stored
// opcode need not be an enumerator. "V12" becomes 1100 + 12 = 1112 and "JUMP>=" becomes 640 + 3 =
// 643. A new opcode must stay out of the ranges these sums can reach, or two commands would share
// a number.
enum Opcode : std::int32_t {
  kSum = 1, kSumEx = 2, kSumDel = 3, kSumTau = 4, kSumDThird = 5, kSumTThird = 6, kSumTauDel = 7,
  kSumLogD = 8, kSumLogT = 9, kSumLogL = 10,
  kComplex = 51,
  kAdd = 101, kSubtract = 102, kMultiply = 103, kDivide = 104,
  kAnd = 111, kOr = 112, kXor = 113, kXand = 114,
  kGreater = 121, kLess = 122, kGreaterEqual = 123, kLessEqual = 124, kEqual = 125, kNotEqual = 126,
  kPower = 135,
  kSquare = 201, kSqrt = 202, kCube = 203, kCbrt = 204, kSign = 205, kAbs = 206, kInverse = 207,
  kExp = 221, kLog = 222, kLog10 = 223, kPowerTen = 224, kSin = 225, kCos = 226, kTan = 227,
  kSinh = 228, kCosh = 229, kTanh = 230, kNot = 231,
  kConstant = 301, kThird = 302, kTwoThirds = 303, kBoltzmann = 304, kPi = 306, kGasConstant = 307,
  kMolarMass = 308,
  kTemperature = 401, kDensity = 402, kTau = 403, kDel = 404, kTau1 = 405, kDel1 = 406, kTr = 407, kDr = 408,
  kTcrit = 409, kDcrit = 410, kPcrit = 411, kTred = 412, kDred = 413,
  kStoreTr = 451, kStoreDr = 452, kStoreTau = 453, kStoreDel = 454, kStoreTau1 = 455, kStoreDel1 = 456,
  kStoreTred = 457, kStoreDred = 458, kReduce = 459,
  kPressure = 501, kDpDd = 502, kD2pDd2 = 503, kDpDt = 504, kEta = 505, kCollision = 506, kCollision0 = 507,
  kCollision1 = 508, kCollision2 = 509, kCollision3 = 510, kOmegas = 511, kCv = 512, kCp = 513, kSound = 514,
  kDup = 601, kPop = 602, kExit = 603, kJump = 604,
  kPopIf = 620, kExitIf = 630, kJumpIf = 640,  // + operator number 1..6
  kPushV = 1100, kPushC = 1200, kStoreV = 1300, kStoreC = 1400, kLabel = 1500, kPushLabel = 1600,  // + n
  kNumber = 2000,  // + n, 0..999
};

// Operators of the conditional commands, numbered 1..6.
inline constexpr std::string_view kOperators[] = {"=", "<=", ">=", "<", ">", "<>"};

// The word is matched exactly, after the header line has been upper-cased and any ":count" cut
// off, so an entry must be in upper case and hold no colon.
struct Keyword {
  std::string_view word;
  Opcode opcode;
};

// Whole words must be found here before prefixes are tried: "CP" would otherwise match the
// register prefix "C" and fail on reading "P" as a number. Likewise "POP" alone gives 602, while
// "POP<=" is not in the table and becomes 620 + 2 = 622.
inline constexpr Keyword kKeywords[] = {
    {"SUM", kSum}, {"SUMEX", kSumEx}, {"SUMDEL", kSumDel}, {"SUMTAU", kSumTau}, {"SUMDTHRD", kSumDThird},
    {"SUMTTHRD", kSumTThird}, {"SUMTAUDEL", kSumTauDel}, {"SUMLOGD", kSumLogD}, {"SUMLOGT", kSumLogT},
    {"SUMLOGL", kSumLogL}, {"CMPLX", kComplex},
    {"+", kAdd}, {"-", kSubtract}, {"*", kMultiply}, {"/", kDivide},
    {"AND", kAnd}, {"OR", kOr}, {"XOR", kXor}, {"XAND", kXand},
    {">", kGreater}, {"<", kLess}, {">=", kGreaterEqual}, {"<=", kLessEqual}, {"=", kEqual}, {"<>", kNotEqual},
    {"POWR", kPower},
    {"SQR", kSquare}, {"SQRT", kSqrt}, {"CUBE", kCube}, {"CBRT", kCbrt}, {"SIGN", kSign}, {"ABS", kAbs},
    {"INV", kInverse}, {"EXP", kExp}, {"LOG", kLog}, {"LOG10", kLog10}, {"POWERTEN", kPowerTen},
    {"SIN", kSin}, {"COS", kCos}, {"TAN", kTan}, {"SINH", kSinh}, {"COSH", kCosh}, {"TANH", kTanh}, {"NOT", kNot},
    {"CNST", kConstant}, {"THRD", kThird}, {"THRD2", kTwoThirds}, {"BOLTZ", kBoltzmann}, {"PI", kPi},
    {"RGAS", kGasConstant}, {"WMAS", kMolarMass},
    {"TEMP", kTemperature}, {"DENS", kDensity}, {"TAU", kTau}, {"DEL", kDel}, {"TAU1", kTau1}, {"DEL1", kDel1},
    {"TR", kTr}, {"DR", kDr}, {"TC", kTcrit}, {"DC", kDcrit}, {"PC", kPcrit}, {"TRED", kTred}, {"DRED", kDred},
    {"=TR", kStoreTr}, {"=DR", kStoreDr}, {"=TAU", kStoreTau}, {"=DEL", kStoreDel}, {"=TAU1", kStoreTau1},
    {"=DEL1", kStoreDel1}, {"=TRED", kStoreTred}, {"=DRED", kStoreDred}, {"RED", kReduce},
    {"P", kPressure}, {"DPDD", kDpDd}, {"D2PDD2", kD2pDd2}, {"DPDT", kDpDt}, {"ETA", kEta}, {"CI", kCollision},
    {"CI0", kCollision0}, {"CI1", kCollision1}, {"CI2", kCollision2}, {"CI3", kCollision3}, {"OMEGAS", kOmegas},
    {"CV", kCv}, {"CP", kCp}, {"SND", kSound},
    {"DUP", kDup}, {"POP", kPop}, {"EXIT", kExit}, {"JUMP", kJump},
};

// The limit follows from the bases lying 100 apart: register 100 of kPushV would be 1200, which is
// kPushC.
inline constexpr int kMaxRegister = 99;  // registers and labels 0..99
// The reader takes at most three digits, so the highest number opcode is 2999.
inline constexpr int kMaxNumber = 999;   // numbers pushed by a number command

}  // namespace valmeko::rpn

#include <string>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko::rpn {

// kEquationTextError with the detail of the fault (it stands where the message
// names the routine's tag).
inline void report(const std::string& detail, int& ierr, std::string& herr) {
  // The caller still has to return its own failure result after this call.
  ERRSET(kEquationTextError, 0, detail, "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko::rpn
