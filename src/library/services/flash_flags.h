#pragma once
// Switches and guard words shared by the flash and saturation routines.
// The flash and saturation routines fill the block; it lives with the library
// services because the error service reads its nesting counter.
//
// The nesting counter is the one that matters most, and it has two roles.
// As a call counter, every flash and saturation routine raises it on entry and
// lowers it on every way out, so it is above 0 exactly while such a routine
// runs. As the "RETURN ERRORS" setting, it is parked at -1000 (texts always
// formed) or 1000 (never formed), far from any depth of calls, and the routines
// count up and down from there. Apart from the setting and the reset, code
// reads it through AtOuterLevel (below), not by comparing it with a number.
#include <array>
#include <cstdint>

namespace valmeko {

struct FlashFlags {
  std::int32_t nesting = 0;  // call-nesting counter (see above)
  int energy = 0;            // kCaloricEnergy while enthalpy arguments carry internal energies

  // Saturation status words.
  int satfallback = 0;  // 1 while SATTP runs its fall-back calls (SATT, SATP, TPFLSH)
  int sattguard = 0;    // raised by SATT and SATP around their SATTP call
  int envtrace = 0;     // 1 while the phase-envelope tracer runs

  int tpfl2nest = 0;  // flash lock count: raised by TPFL2 around its saturation calls
  // Saturation-cache valid words, one per cache slot (cleared together).
  std::array<int, 4> satcachevalid{};

  int rootx = 0;  // phase root chosen for composition x: 0 lower Gibbs energy, 1 liquid, 2 vapour
  int rooty = 0;  // the same for composition y

  int ignorebounds = 0;  // "IGNORE BOUNDS": range errors of the limit check become warnings
  int boundsskip = 0;    // companion: 1 while TPDFLSH runs its dew point; saturation skips a limit test

  int pengrobinson = 0;                // Peng-Robinson word
  std::array<int, 3> pengrobinsonaux{};  // the three words kept with it (cleared with it)
};

extern thread_local constinit FlashFlags FLASHFLAGS;

// What the enthalpy arguments carry (FLASHFLAGS.energy), and which maximum
// SATHMAX finds (its iflag).
inline constexpr int kCaloricEnthalpy = 0;
inline constexpr int kCaloricEnergy = 1;  // internal energy

// True at the outer level of calls: no flash or saturation routine is running
// (counter 0), or the "RETURN ERRORS" setting asks for texts always (-1000).
// Only there the error service forms message texts and a routine does the work
// of the outermost call (the arguments check, the final limit check with its
// message). False inside such a routine, and under the setting that asks for
// no texts (1000).
inline bool AtOuterLevel() { return FLASHFLAGS.nesting <= 0; }

// Raises the nesting counter for the lifetime of the object, so that every
// return path (and an exception) lowers it again.
class NestingGuard {
 public:
  NestingGuard() { ++FLASHFLAGS.nesting; }
  ~NestingGuard() { --FLASHFLAGS.nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Raises any integer guard word (lock count, sattguard, tpfl2nest) by one for
// the lifetime of the object.
class CountGuard {
 public:
  explicit CountGuard(int& word) : word_(word) { ++word_; }
  ~CountGuard() { --word_; }
  CountGuard(const CountGuard&) = delete;
  CountGuard& operator=(const CountGuard&) = delete;

 private:
  int& word_;
};

// Sets an integer switch (satfallback, boundsskip, energy) to a value for the
// lifetime of the object and to exit_value (0 unless given) on every way out:
// the routines set such switches on and then off, not back to what they were.
class SwitchGuard {
 public:
  SwitchGuard(int& word, int value, int exit_value = 0) : word_(word), exit_value_(exit_value) {
    word_ = value;
  }
  ~SwitchGuard() { word_ = exit_value_; }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;

 private:
  int& word_;
  int exit_value_;
};

}  // namespace valmeko
