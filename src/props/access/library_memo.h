#pragma once
// The property library's last answers, kept for reuse within a run. The coil
// asks the library again and again for a state it asked for a moment ago: the
// condensing coefficient of a pure fluid is fetched at the same saturated mean
// state in every pass of a tube's heat balance, the bend and jumper pressure
// drops flash the tube outlet state the tube loop has just flashed, the
// transport properties solve again for the density the volume look-up has just
// solved for. While a LibraryMemo lives (the driver holds one over the coil
// simulation, when the library cannot be reloaded) the calls below answer a
// repeat of one of their last kMemoEntries successful calls with that call's
// outputs instead of asking the library; otherwise, and for every call that is
// not a bit-for-bit repeat, they are the library's routines of the same name.
//
// A repeat is a call whose inputs are equal bit for bit (the composition in
// every slot). Only calls that return code 0 with a blank message (and, for
// the routines without a code, valid T and D) are kept, so an answer from the
// memo never carries a note or leaves an output as the caller set it; the
// message comes back as the same number of blanks.
//
// For a pure fluid every kept answer of the sample runs was the library's own
// answer at that point of the run, bit for bit (checked by asking the library
// again on every hit). A blend's
// answer depends on the calls made just before it by some 1e-14 (the mixture
// departure function reuses the terms of a state within 1e-12 in tau and delta
// of the last one it evaluated): for a blend an answer from the memo, and the
// library's answers after a call it skipped, may differ by that much from a
// run without the memo.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "library/setup/compositions.h"

namespace condenser {

inline constexpr std::size_t kMemoEntries = 8;

// The answers of the last kMemoEntries calls of one routine, newest last.
// Key: the call's inputs as N numbers.
template <std::size_t N, class Answer>
struct RecentAnswers {
  using Key = std::array<double, N>;
  std::array<Key, kMemoEntries> keys{};
  std::array<Answer, kMemoEntries> answers{};
  std::size_t filled = 0;
  std::size_t next = 0;  // slot the next answer replaces

  // The kept answer of the inputs key, nullptr when none. The first number
  // (a temperature or pressure) tells most keys apart: the whole key is
  // compared only where it matches.
  const Answer* find(const Key& key) const {
    for (std::size_t i = 1; i <= filled; ++i) {
      const std::size_t slot = (next + kMemoEntries - i) % kMemoEntries;
      if (std::bit_cast<std::uint64_t>(keys[slot][0]) != std::bit_cast<std::uint64_t>(key[0])) continue;
      if (std::memcmp(keys[slot].data(), key.data(), sizeof(Key)) == 0) return &answers[slot];
    }
    return nullptr;
  }
  void keep(const Key& key, const Answer& answer) {
    keys[next] = key;
    answers[next] = answer;
    next = (next + 1) % kMemoEntries;
    if (filled < kMemoEntries) ++filled;
  }
  void forget() { filled = next = 0; }
};

inline constexpr std::size_t kStateKey = 2 + valmeko::kMaxComponents + 1;  // two numbers and a composition
inline constexpr std::size_t kDensityKey = kStateKey + 3;                  // T, P, z, kph, kguess, guess

struct FlashAnswer {
  double T = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  valmeko::CompVec x{}, y{};
  std::size_t blanks = 0;  // length of the blank message
};
struct DensityAnswer {
  double D = 0.0;
  std::size_t blanks = 0;
};
struct StandardAnswer {
  double P = 0.0, e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0, hjt = 0.0;
};
struct TransportAnswer {
  double eta = 0.0, tcx = 0.0;
  std::size_t blanks = 0;
};

// LIBMEMO: the kept answers, per routine, and what a memo of a higher layer
// needs to keep answers of its own over the same span.
struct LibMemo {
  int holders = 0;             // live LibraryMemo guards
  std::uint64_t span = 0;      // raised when a memo's span begins: answers of an earlier span are stale
  std::uint64_t failures = 0;  // library failures passed to note_library_error (written or not)
  RecentAnswers<kStateKey, FlashAnswer> phflsh{};
  RecentAnswers<kDensityKey, DensityAnswer> tprho{};
  RecentAnswers<kStateKey, TransportAnswer> trnprp{};
  RecentAnswers<kStateKey, double> hoftd{};
  RecentAnswers<kStateKey, StandardAnswer> propstd{};
};
extern thread_local constinit LibMemo LIBMEMO;

// Keeps the library's answers for reuse while it lives; the memo is empty at
// its start and forgotten at its end.
class LibraryMemo {
 public:
  LibraryMemo();
  ~LibraryMemo();
  LibraryMemo(const LibraryMemo&) = delete;
  LibraryMemo& operator=(const LibraryMemo&) = delete;
};

// The library's routines of the same names and arguments, answered from
// LIBMEMO where they may be.
namespace memo {

void PHFLSH(double P, double h, const valmeko::CompVec& z, double& T, double& D, double& Dl, double& Dv,
            valmeko::CompVec& x, valmeko::CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr);
void TPRHO(double T, double P, const valmeko::CompVec& x, int kph, int kguess, double& D, int& ierr,
           std::string& herr);
void TRNPRP(double T, double D, const valmeko::CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr);
void HOFTD(double T, double D, const valmeko::CompVec& x, double& h);
void PROPSTD(double T, double D, const valmeko::CompVec& x, double& P, double& e, double& h, double& s, double& cv,
             double& cp, double& w, double& hjt);

}  // namespace memo

}  // namespace condenser
