#pragma once
// Numbers as the input files write them: "12", "-1.5", ".5", "1.5D3", "1.5e-3",
// "1.5+3" (exponent without letter), "2.Q0". Shared by the list-directed and
// fixed-column readers.
#include <string_view>

namespace platform {

// A real number; the whole token must be the number. With `implied_decimals`
// > 0 a number written without a decimal point is scaled by 10**-implied_decimals
// (as a fixed-column field reads them: "60" with 8 implied decimals is 6e-7). False for a
// malformed token, an empty one, or a value beyond the double range.
bool parse_real(std::string_view token, double& value, int implied_decimals = 0);

// A fixed-column field holding one number between blanks, read in one pass
// when it is a plain decimal ([sign]digits[.digits][letter[sign]digits]) of at
// most 19 digits that one exact multiplication or division by a power of ten
// gives: true with the value parse_real gives for the field without its
// blanks. False, value untouched, for every other field (blank ones included);
// the caller then reads it in full.
bool parse_plain_field(std::string_view field, int implied_decimals, double& value);

// An integer: optional sign and digits only. False for anything else or a
// value beyond the int range.
bool parse_integer(std::string_view token, int& value);

}  // namespace platform
