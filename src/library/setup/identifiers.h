#pragma once
// Fluid identifiers: the CAS registry number of a fluid-file header, the
// eight-character hash number, and the library's integer fluid code.
#include <string>

namespace valmeko {

// Hash number of a CAS number (with or without dashes) from the built-in table.
// An unlisted CAS number leaves `hash` unchanged, unless `hash` is blank: then it
// receives the CAS number's bare digits (at most 12 characters, dashes removed).
void CASHASH(const std::string& hcas, std::string& hash);

// Fluid code `ifluidid` of a fluid (0 when the library knows no special code).
// A blank hash, or one repeating the CAS number, is first looked up through
// CASHASH; a hash still blank afterwards receives the CAS number.
void HASHID(const std::string& hcas, std::string& hash, int& id);

// Integer key of a fluid identifier: a hash number and the same fluid's CAS
// number written with dashes give the same key. 0 when the text cannot be read.
int FLDIDNUM(const std::string& hid);

}  // namespace valmeko
