#pragma once
// The message table: the words of every numbered error and warning of the
// library, and the routine that builds one message from the error record.
#include <string>

namespace valmeko {

// Builds the 255-character message for number ierr with sub-code jerr. hrout
// and hstr2 are the recorded tag and second text at their recorded lengths,
// vtext1..vtext3 the recorded values already written as trimmed texts. Sub-code
// kGenericWarningSubcode gives the generic warning "[tag warning n] text2",
// kGenericErrorSubcode the generic error, for any number. herr is written only when the number and sub-code
// select a text; otherwise it is left exactly as it was.
void ERRTEXT(int ierr, int jerr, const std::string& hrout, const std::string& hstr2,
             const std::string& vtext1, const std::string& vtext2, const std::string& vtext3,
             std::string& herr);

}  // namespace valmeko
