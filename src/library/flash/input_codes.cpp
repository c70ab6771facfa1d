// Two-letter input codes of the flashes.
#include "library/flash/input_codes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// The non-canonical pairs that are swapped.
constexpr std::array<std::string_view, 18> kSwapped{"PT", "PD", "DT", "EP", "HP", "SP", "ET", "HT", "ST",
                                                    "ED", "HD", "SD", "HE", "ES", "HS", "QT", "QP", "QD"};

// Knows capitals only, so the code must be upper-cased first; 0 marks a letter that no input code
// may hold.
int letter_code(char c) {
  switch (c) {
    case 'D': return kLetterDensity;
    case 'E': return kLetterEnergy;
    case 'H': return kLetterEnthalpy;
    case 'P': return kLetterPressure;
    case 'Q': return kLetterQuality;
    case 'S': return kLetterEntropy;
    case 'T': return kLetterTemperature;
    default: return 0;
  }
}

// Places a given T, D or P (letter code k) into its output.
void place(int k, double v, double& T, double& D, double& P) {
  // Other letter codes write nothing, so the starting 300, 0, 0 stand.
  if (k == kLetterTemperature) T = v;
  else if (k == kLetterDensity) D = v;
  else if (k == kLetterPressure) P = v;
}

}  // namespace

void GETINPUTS(const std::string& code, std::string& ncode, char& c1, char& c2, int& k1, int& k2, double a,
               double b, double& a2, double& b2, double& T, double& D, double& P, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  T = 300.0, P = 0.0, D = 0.0;
  a2 = a, b2 = b;
  const std::string cut(platform::before_nul(code));
  ncode = cut.substr(0, std::min<std::size_t>(2, cut.size()));
  // A code of fewer than two characters is padded, so that both letters can be read; the blank
  // then gets letter code 0 and is refused.
  ncode.resize(2, ' ');
  ncode = platform::to_upper(ncode);
  // Values travel with their letters: "PT" with 100 and 300 becomes "TP" with a2 = 300 and b2 =
  // 100, and "PD" becomes "DP".
  if (std::find(kSwapped.begin(), kSwapped.end(), std::string_view(ncode)) != kSwapped.end()) {
    std::swap(ncode[0], ncode[1]);
    std::swap(a2, b2);
  }
  c1 = ncode[0], c2 = ncode[1];
  k1 = letter_code(c1), k2 = letter_code(c2);
  place(k1, a2, T, D, P);
  if (k2 == kLetterDensity || k2 == kLetterPressure) place(k2, b2, T, D, P);
  // "HE" was turned into "EH" above, so this one comparison refuses both orders.
  if (k1 == 0 || k2 == 0 || ncode == "EH") {
    T = 300.0, P = 0.0, D = 0.0;  // an invalid code gives no state
    // The message shows the letters as the caller gave them, before upper-casing and swapping.
    ERRSET(kInvalidInput, 0, "GETINPUTS", cut.substr(0, std::min<std::size_t>(2, cut.size())), 0.0, 0.0, 0.0,
           ierr, herr);
  }
}

}  // namespace valmeko
