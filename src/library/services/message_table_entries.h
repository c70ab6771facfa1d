#pragma once
// The entries of the message table. A pattern is the message text with the
// inserted items written in braces:
//   {TAG}    the recorded tag at its recorded length
//   {TAG1}   its first character, {TAG2} its second
//   {TEXT2}  the recorded second text at its recorded length
//   {V1} {V2} {V3}  the recorded values as trimmed texts
//   {SUB}    the sub-code as an integer text, {SUBM} the sub-code less 100
//   {NUM}    the message number
//   {UNIT1}  " " unit of TAG1 " ",  {UNIT2}  " " unit of TAG2
// No literal text of the table contains a brace.
#include <span>
#include <string_view>

namespace valmeko::message_table {

// Which sub-codes an entry answers.
enum class SubRule { kAny, kEquals, kNotEquals, kBelow, kAtLeast };

struct MessageEntry {
  int number;
  SubRule rule;
  int subcode;  // the value the rule compares with
  std::string_view pattern;
};

// Limit messages of the range check: the body, and the word that follows
// "[" tag when the tag is not blank (empty: the body always stands alone).
struct LimitEntry {
  int number;
  SubRule rule;
  int subcode;
  std::string_view word;
  std::string_view body;
};

std::span<const LimitEntry> LimitEntries();
// Numbers 17 to 362: flash inputs, reference state, saturation bounds,
// transport ranges, set-up, saturation, density and flash iterations,
// mixture critical points and splines.
std::span<const MessageEntry> StateEntries();
// Numbers 501 to 912: models, transport, units, spinodals, the text-driven
// interface, files and pair parameters.
std::span<const MessageEntry> ServiceEntries();

// The state-check text of numbers 700 to 720 and -720 to -700.
inline constexpr std::string_view kStateCheckPattern =
    "[CHECKSTATE warning {NUM}] State appears to be two-phase:  {TAG}";

}  // namespace valmeko::message_table
