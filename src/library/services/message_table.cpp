#include "library/services/message_table.h"

#include <cctype>
#include <string_view>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/services/message_table_entries.h"
#include "platform/fixed_text.h"

namespace valmeko {

namespace message_table {

namespace {

// Limit messages of the range check (temperature 1, density 2, pressure 4,
// composition 8, solid phase 16), chosen by number and sub-code. A body that
// ends in ";" gets a full stop from GETERRMSG when a tag stands in front.
constexpr LimitEntry kLimitEntries[] = {
    {1, SubRule::kEquals, 8, " error 1]",
     " Temperature above 1.5x(upper limit): T = {V1} K, Tmax = {V2} K;"},
    // Below the triple point: "error" for both signs.
    {1, SubRule::kEquals, 4, " error 1]",
     " Temperature {TEXT2} triple-point or minimum temperature: T = {V1} K, Tmin = {V2} K;"},
    {-1, SubRule::kEquals, 4, " error 1]",
     " Temperature {TEXT2} triple-point or minimum temperature: T = {V1} K, Tmin = {V2} K;"},
    {-1, SubRule::kEquals, 7, " warning -1]",
     " Temperature above upper limit: T = {V1} K, Tmax = {V2} K;"},
    {2, SubRule::kEquals, 1, " error 2]", " Density below zero: D = {V1} mol/L;"},
    {2, SubRule::kEquals, 2, " error 2]",
     " Density below triple-point vapor density: D = {V1} mol/L, Dtrp = {V2} mol/L."},
    {2, SubRule::kEquals, 4, " error 2]",
     " Density above triple-point liquid density: D = {V1} mol/L, Dtrp = {V2} mol/L."},
    {2, SubRule::kEquals, 5, " error 2]",
     " Density above upper limit: D = {V1} mol/L, Dmax = {V2} mol/L;"},
    {4, SubRule::kEquals, 1, " error 4]", " Pressure below zero: P = {V1} MPa;"},
    {4, SubRule::kEquals, 5, " error 4]",
     " Pressure above melting pressure: P = {V1} MPa, Pmelt = {V2} MPa;"},
    {4, SubRule::kEquals, 7, " error 4]",
     " Pressure above 2x(upper limit): P = {V1} MPa, Pmax = {V2} MPa;"},
    {-4, SubRule::kEquals, 2, " warning -4]",
     " Pressure {TEXT2} triple-point pressure: P = {V1} MPa, Ptrp = {V2} MPa."},
    {-4, SubRule::kEquals, 6, " warning -4]",
     " Pressure above upper limit: P = {V1} MPa, Pmax = {V2} MPa;"},
    {8, SubRule::kAny, 0, " error 8]",
     " Compositions out of range, xsum = {V1} mol frac, x(i) = {TEXT2}"},
    {16, SubRule::kEquals, 2, "", " Inputs are within the solid phase;"},
};

// The texts put into a pattern.
struct Inserts {
  std::string_view tag;
  std::string_view text2;
  std::string where;  // " (" text2 ")" when text2 holds something, else empty
  std::string_view v1, v2, v3;
  std::string sub, subm, num;
  std::string tag1, tag2;
  std::string unit1, unit2;
};

bool Matches(SubRule rule, int subcode, int jerr) {
  switch (rule) {
    case SubRule::kAny: return true;
    case SubRule::kEquals: return jerr == subcode;
    case SubRule::kNotEquals: return jerr != subcode;
    case SubRule::kBelow: return jerr < subcode;
    case SubRule::kAtLeast: return jerr >= subcode;
  }
  return false;
}

// An integer as NUM2TXT writes it, without blanks.
std::string IntegerText(int value) {
  int ifirst = 0;
  int ilast = 0;
  std::string text;
  NUM2TXT(0.0, value, 1, ifirst, ilast, text);
  return text.substr(static_cast<std::size_t>(ilast - 1), static_cast<std::size_t>(12 - ilast + 1));
}

// Unit of one letter of a two-letter input code ("TP", "DH", ...).
std::string_view UnitOf(char letter) {
  switch (letter) {
    case 'T': return "K";
    case 'P': return "MPa";
    case 'D': return "mol/l";
    case 'E':
    case 'H': return "J/mol";
    case 'S': return "J/mol-K";
    default: return "";
  }
}

// The n-th character (0-based) of the tag; a short tag reads as blank-filled.
char TagChar(std::string_view tag, std::size_t n) { return n < tag.size() ? tag[n] : ' '; }

std::string_view Lookup(std::string_view item, const Inserts& in) {
  if (item == "TAG") return in.tag;
  if (item == "TEXT2") return in.text2;
  if (item == "WHERE") return in.where;
  if (item == "V1") return in.v1;
  if (item == "V2") return in.v2;
  if (item == "V3") return in.v3;
  if (item == "SUB") return in.sub;
  if (item == "SUBM") return in.subm;
  if (item == "NUM") return in.num;
  if (item == "TAG1") return in.tag1;
  if (item == "TAG2") return in.tag2;
  if (item == "UNIT1") return in.unit1;
  return in.unit2;  // "UNIT2", the only one left
}

// The pattern with its items replaced; inserted texts are not scanned again.
std::string Expand(std::string_view pattern, const Inserts& in) {
  std::string out;
  out.reserve(kMessageLength);
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const std::size_t open = pattern.find('{', pos);
    if (open == std::string_view::npos) {
      out.append(pattern.substr(pos));
      break;
    }
    const std::size_t close = pattern.find('}', open);
    out.append(pattern.substr(pos, open - pos));
    out.append(Lookup(pattern.substr(open + 1, close - open - 1), in));
    pos = close + 1;
  }
  return out;
}

const LimitEntry* FindLimit(int ierr, int jerr) {
  for (const LimitEntry& entry : kLimitEntries) {
    if (entry.number == ierr && Matches(entry.rule, entry.subcode, jerr)) return &entry;
  }
  return nullptr;
}

const MessageEntry* FindEntry(std::span<const MessageEntry> entries, int ierr, int jerr) {
  for (const MessageEntry& entry : entries) {
    if (entry.number == ierr && Matches(entry.rule, entry.subcode, jerr)) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const LimitEntry> LimitEntries() { return kLimitEntries; }

}  // namespace message_table

void ERRTEXT(int ierr, int jerr, const std::string& hrout, const std::string& hstr2,
             const std::string& vtext1, const std::string& vtext2, const std::string& vtext3,
             std::string& herr) {
  using namespace message_table;
  Inserts in{hrout, hstr2, {}, vtext1, vtext2, vtext3, IntegerText(jerr), IntegerText(jerr - 100),
             IntegerText(ierr), {}, {}, {}, {}};
  if (!platform::is_blank(hstr2)) in.where = " (" + std::string(platform::trim(hstr2)) + ")";
  // Only numbers 17 and 248 use the letters of the tag and their units. 17's
  // value is the one its letter (hstr2) names: mostly the tag's second, the
  // first for an enthalpy-entropy flash's h.
  const char letter1 = TagChar(hrout, 0);
  const bool own_letter = ierr == kInputOutsideLimits && hstr2.size() == 1;
  const char letter2 =
      own_letter ? static_cast<char>(std::toupper(static_cast<unsigned char>(hstr2[0]))) : TagChar(hrout, 1);
  in.tag1 = std::string(1, letter1);
  in.tag2 = std::string(1, letter2);
  in.unit1.append(" ").append(UnitOf(letter1)).append(" ");
  in.unit2.append(" ").append(UnitOf(letter2));

  if (jerr == kGenericWarningSubcode || jerr == kGenericErrorSubcode) {
    const char* word = jerr == kGenericWarningSubcode ? " warning " : " error ";
    herr = platform::fixed("[" + hrout + word + in.num + "] " + hstr2, kMessageLength);
    return;
  }
  if (const LimitEntry* limit = FindLimit(ierr, jerr)) {
    const std::string body = Expand(limit->body, in);
    const bool tagged = !limit->word.empty() && !platform::is_blank(hrout);
    herr = platform::fixed(tagged ? "[" + hrout + std::string(limit->word) + body : body, kMessageLength);
    return;
  }
  const MessageEntry* entry = FindEntry(StateEntries(), ierr, jerr);
  if (entry == nullptr) entry = FindEntry(ServiceEntries(), ierr, jerr);
  if (entry != nullptr) {
    herr = platform::fixed(Expand(entry->pattern, in), kMessageLength);
  } else if (IsStateCheck(ierr)) {
    herr = platform::fixed(Expand(kStateCheckPattern, in), kMessageLength);
  }
}

}  // namespace valmeko
