#pragma once
// GETENUM: keywords of the string interface to their numbers.
#include <string>

namespace valmeko {

// Groups searched by GETENUM.
inline constexpr int kAllGroups = 0;
inline constexpr int kUnitSystemGroup = 1;
inline constexpr int kPropertyGroup = 2;
inline constexpr int kFluidInfoGroup = 3;

inline constexpr int kUnrecognisedKeyword = -9999970;

// Keyword hkey (first 255 characters, cut at a NUL, letters a-z upper-cased,
// leading blanks significant, trailing blanks ignored) to its number in the
// groups that iselect names (0 all, in the order 1, 2, 3). A blank keyword
// gives -9999970 without error; an unrecognised one (or a selector outside
// 0..3) -9999970 and error 811.
void GETENUM(int iselect, const std::string& hkey, int& ienum, int& ierr, std::string& herr);

}  // namespace valmeko
