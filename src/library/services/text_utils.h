#pragma once
// Text operations shared by the set-up, the fluid-file readers and the
// text-driven interface. Texts are fixed-length, blank-padded fields; text
// from a calling program may end in a NUL. Results have the field lengths
// stated below (blank-filled, or cut at that length).
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace valmeko {

inline constexpr std::size_t kLongTextLength = 10000;  // fluid lists and long commands

// Reads one line of an open fluid file (cut at 255 characters), removes its
// leading blanks and puts into text: mode 3 its first three characters (the
// section keywords), mode 255 the whole line. Any other mode, the end of the
// file or a read error give a blank text.
void RDLINE(platform::LineReader& unit, int mode, std::string& text);

std::string LADJ(std::string_view s);   // s without leading blanks (255)
std::string LADJL(std::string_view s);  // the same for 10000 characters

// s cut at its first NUL, letters a-z turned to A-Z (10000).
std::string UPCASEL(std::string_view s);

// s with the letters A-Z among its first n characters turned to a-z (255).
std::string LOCASE(std::string_view s, int n);

std::string CUTNUL(std::string_view s);   // s before its first NUL (255)
std::string CUTNULL(std::string_view s);  // the same for 10000 characters

// s with every occurrence of old (at its full length, trailing blanks
// included) replaced by new_text, searching again from the start after each
// replacement, at most 255 times (255).
std::string REPLSTR(std::string_view s, std::string_view old, std::string_view new_text);

// n >= 0: ipos is the position (from 1) of the last occurrence in s of the
// first n characters of sub (overlapping occurrences count; at most the
// hundredth), 0 when there is none. n < 0: ipos is the last position among 1
// to -n (at most the length of s) whose character is neither blank nor NUL, 0
// when there is none.
void COUNTSTR(std::string_view s, std::string_view sub, int n, int& ipos);

// Splits s (cut at its first NUL) into at most nmax fields (fields(1..nmax),
// 255 characters each, leading blanks removed) at the separators of seps (its
// characters before the first blank). The first separator of the list that
// occurs anywhere in the text is used at its first occurrence. n is the number
// of fields taken; when text is left after nmax fields, ierr is
// kFailedWithoutMessage and herr
// holds that text (not left-adjusted). nmax is limited to the room in fields.
void SPLITSTR(int nmax, std::string_view s, std::string_view seps, int& n, std::span<std::string> fields, int& ierr,
              std::string& herr);

}  // namespace valmeko
