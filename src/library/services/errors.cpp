#include "library/services/errors.h"

#include <algorithm>
#include <cmath>

#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/message_table.h"
#include "platform/console.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko {

thread_local constinit ErrCmn ERRCMN;
thread_local ErrTxt ERRTXT;

namespace {

constexpr int kRecallFlag = 999;      // irecall right after a recall
constexpr int kPausePrintSwitch = 3;  // |print switch| that also pauses after printing

const std::string& BlankMessage() {
  static const std::string blank(kMessageLength, ' ');
  return blank;
}

// A text field of the record cut or blank-filled to the message length, in
// its own buffer (inner routines record a message on nearly every call): only
// the characters the last text wrote (`used`) are blanked again.
void set_field(std::string& field, std::size_t& used, const std::string& text) {
  if (&field == &text || field.size() != kMessageLength) {
    if (&field != &text) field.assign(text, 0, std::min(text.size(), kMessageLength));
    field.resize(kMessageLength, ' ');
    used = kMessageLength;
    return;
  }
  const std::size_t n = text.copy(field.data(), kMessageLength);
  if (used > n) field.replace(n, used - n, used - n, ' ');
  used = n;
}

// Recorded length of a text: as passed, but never more than its 255-character field.
std::int32_t RecordedLength(const std::string& text) {
  return static_cast<std::int32_t>(std::min(text.size(), kMessageLength));
}

// NUM2TXT in real mode, trimmed to its ifirst..ilast range.
std::string ValueText(double x) {
  int ifirst = 0;
  int ilast = 0;
  std::string text;
  NUM2TXT(x, 0, 0, ifirst, ilast, text);
  return text.substr(static_cast<std::size_t>(ifirst - 1), static_cast<std::size_t>(ilast - ifirst + 1));
}

// A message that ends in an empty or blank inserted text ends with ";    ":
// the semicolon becomes a full stop.
void CloseSentence(std::string& herr) {
  if (herr.empty() || herr[0] != '[') return;
  const std::size_t pos = herr.find(";    ");
  if (pos != std::string::npos && pos > 1) herr[pos] = '.';
}

// Errors are printed when the print switch is not 0, warnings only when it is negative.
void PrintMessage(int ierr, const std::string& herr) {
  const int print = LIBFLAGS.printswitch;
  const bool wanted = (ierr > 0 && print != 0) || (ierr < 0 && print < 0);
  if (!wanted) return;
  platform::write_line(platform::fixed(herr, kMessageLength));
  if (std::abs(print) == kPausePrintSwitch) platform::pause();
}

void FormRecordedMessage(int ierr, std::string& herr) {
  const std::string v1 = ValueText(ERRCMN.val1);
  const std::string v2 = ValueText(ERRCMN.val2);
  // The upper limit of message 17 is recorded as 0 when there is none.
  const std::string v3 =
      (ierr == kInputOutsideLimits && ERRCMN.val3 == 0.0) ? std::string("NA") : ValueText(ERRCMN.val3);
  ERRTEXT(ierr, ERRCMN.jerr, ERRTXT.hrout.substr(0, static_cast<std::size_t>(ERRCMN.lenrout)),
          ERRTXT.hstr2.substr(0, static_cast<std::size_t>(ERRCMN.lenstr2)), v1, v2, v3, herr);
  CloseSentence(herr);
  PrintMessage(ierr, herr);
}

}  // namespace

void ERRSET(int ierr, int jerr, const std::string& hrout, const std::string& hstr2, double val1,
            double val2, double val3, int& ierrout, std::string& herr) {
  if (val3 == kRecallMarker) {
    if (ERRCMN.ierrpend != 0) {
      ierrout = ERRCMN.ierrpend;
      herr = ERRTXT.herrpend;
      ERRCMN.irecall = kRecallFlag;
    }
    return;
  }
  ERRCMN.irecall = 0;
  if (ierr == 0) {
    ierrout = 0;
    herr = BlankMessage();
    ERRCMN.ierr = 0;
    return;
  }
  // Recorded before herr is touched: callers may pass herr itself as the second text.
  ERRCMN.jerr = jerr;
  ERRCMN.ierr = ierr;
  ERRCMN.val3 = val3;
  ERRCMN.val1 = val1;
  ERRCMN.val2 = val2;
  ERRCMN.lenrout = RecordedLength(hrout);
  ERRCMN.lenstr2 = RecordedLength(hstr2);
  set_field(ERRTXT.hrout, ERRTXT.routused, hrout);
  set_field(ERRTXT.hstr2, ERRTXT.str2used, hstr2);
  ierrout = ierr;

  if (val3 == kRestoreMarker && ierr == ERRCMN.ierrpend && jerr == ERRCMN.jerrpend) {
    herr = ERRTXT.herrpend;
    ERRCMN.val3 = 0.0;
    return;
  }
  if (AtOuterLevel()) GETERRMSG(ierrout, herr);

  if (val3 == kPendingMarker && ierrout != 0 && (ERRCMN.ierrpend == 0 || ERRCMN.ierrpend < ierrout)) {
    ERRCMN.val3 = 0.0;
    ERRCMN.ierrpend = ierrout;
    ERRCMN.jerrpend = ERRCMN.jerr;
    ERRTXT.herrpend = platform::fixed(herr, kMessageLength);
  }
}

void GETERRMSG(int ierr, std::string& herr) {
  if (!AtOuterLevel()) return;
  if (ierr == 0) {
    herr = BlankMessage();
    return;
  }
  if (ERRCMN.irecall == kRecallFlag && ierr == ERRCMN.ierrpend) {
    herr = ERRTXT.herrpend;
    return;
  }
  if (ierr == ERRCMN.ierr) {
    FormRecordedMessage(ierr, herr);
  } else if (ierr == ERRCMN.ierrpend) {
    herr = ERRTXT.herrpend;
  }
}

void ERRKEEP(int& ierr, int& ierr2, std::string& herr, std::string& herr2) {
  if (ierr > 0) return;
  if (ierr2 > 0 || (ierr == 0 && ierr2 != 0)) {
    ierr = ierr2;
    herr = platform::fixed(herr2, kMessageLength);
    ierr2 = 0;
    herr2 = BlankMessage();
  }
}

void NUM2TXT(double x, int ival, int mode, int& ifirst, int& ilast, std::string& text) {
  ifirst = 2;
  ilast = 2;
  if (mode == 1) {
    // List form: right-adjusted in positions 1..12, position 13 blank.
    text = platform::format_i(ival, 12) + " ";
    const std::size_t blank = text.find_last_of(' ', 11);
    ilast = blank == std::string::npos ? 1 : static_cast<int>(blank) + 2;
    return;
  }
  if (x == 0.0) {
    text = platform::fixed(" 0", kNumberTextLength);
    return;
  }
  text = platform::format_g(x, static_cast<int>(kNumberTextLength), 6);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  ifirst = first == std::string::npos ? static_cast<int>(kNumberTextLength) : static_cast<int>(first) + 1;
  if (last != std::string::npos) ilast = static_cast<int>(last) + 1;
  ifirst = std::min(ifirst, ilast);
  if (text[static_cast<std::size_t>(ilast - 1)] == '.') --ilast;
}

double& RETARG(double& x) { return x; }

}  // namespace valmeko
