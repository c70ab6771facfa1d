#pragma once
// The library's error record and message service.
//
// A routine that fails hands ERRSET a message number (positive error, negative
// warning), a sub-code, its own tag, a second text and up to three values.
// ERRSET keeps them in the error record (ERRCMN, ERRTXT) and, unless message
// forming is suppressed by the nesting counter of FLASHFLAGS, has GETERRMSG
// turn the record into the 255-character message of the routine's error pair.
// One error can be kept aside as the pending error and recalled later; the
// third value carries the markers that do this.
#include <cstddef>
#include <cstdint>
#include <string>

namespace valmeko {

inline constexpr std::size_t kMessageLength = 255;   // error messages, tags and second texts
inline constexpr std::size_t kNumberTextLength = 13;  // value texts of NUM2TXT

// Markers carried in the third value of an ERRSET call.
inline constexpr double kPendingMarker = -9999970.0;  // record and keep as the pending error
inline constexpr double kRecallMarker = 999.0;        // hand back the pending error, record nothing
inline constexpr double kRestoreMarker = 998.0;       // same number and sub-code as pending: its text

// Numeric part of the error record.
struct ErrCmn {
  double val1 = 0.0;
  double val2 = 0.0;
  double val3 = 0.0;           // also the marker word; 0 after a marker was acted on
  std::int32_t ierr = 0;       // number of the last recorded message, 0 when cleared
  std::int32_t jerr = 0;       // its sub-code
  std::int32_t lenrout = 0;    // length of the tag as recorded (at most 255)
  std::int32_t lenstr2 = 0;    // length of the second text as recorded (at most 255)
  std::int32_t ierrpend = 0;   // number of the pending error, 0 when none
  std::int32_t irecall = 0;    // 999 right after ERRSET recalled the pending error
  std::int32_t jerrpend = 0;   // sub-code of the pending error
};

// Text part of the error record (each 255 characters, blank-filled).
struct ErrTxt {
  std::string hrout = std::string(kMessageLength, ' ');     // tag of the last message
  std::string hstr2 = std::string(kMessageLength, ' ');     // second text of the last message
  std::string herrpend = std::string(kMessageLength, ' ');  // message text of the pending error
  // Characters of hrout and hstr2 that the last recorded texts wrote; the rest are blanks.
  std::size_t routused = 0, str2used = 0;
};

extern thread_local constinit ErrCmn ERRCMN;
extern thread_local ErrTxt ERRTXT;

// Records message ierr (0 clears) with sub-code jerr, tag hrout, second text
// hstr2 and values val1..val3; sets ierrout = ierr and forms herr (255
// characters) unless the nesting counter is above 0. The tag and the second
// text are inserted at the length passed (a 255-character field inserts all
// its blanks). val3 may be one of the markers above.
void ERRSET(int ierr, int jerr, const std::string& hrout, const std::string& hstr2, double val1,
            double val2, double val3, int& ierrout, std::string& herr);

// Forms the message for ierr from the last recorded (or the pending) error and
// prints it when the print switch of LIBFLAGS asks. Returns at once while the
// nesting counter is above 0; a number that is neither recorded nor pending
// leaves herr as it was.
void GETERRMSG(int ierr, std::string& herr);

// Merges the result (ierr2, herr2) of a later step into the result so far
// (ierr, herr): an error beats a warning or success, a warning beats only
// success, an existing error is never replaced. When the second pair is
// taken it is cleared to (0, blank).
void ERRKEEP(int& ierr, int& ierr2, std::string& herr, std::string& herr2);

// Writes a number for a message into the 13-character text. mode 1: the
// integer ival right-adjusted in positions 1..12, ifirst = 2 and ilast the
// position of its first character (the integer is text(ilast..12)). Otherwise
// x in general editing G13.6, with ifirst..ilast (1-based) the trimmed number;
// a trailing full stop of the fixed form is dropped from that range.
void NUM2TXT(double x, int ival, int mode, int& ifirst, int& ilast, std::string& text);

// Hands its argument back unchanged.
double& RETARG(double& x);

}  // namespace valmeko
