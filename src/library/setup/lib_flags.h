#pragma once
// Library switches set by FLAGS and the set-up routines.
namespace valmeko {

struct LibFlags {
  // "WRITE ERRORS": 0 silent; otherwise errors are printed on the console,
  // warnings too when it is negative; 3 or -3 also pause for one input line.
  int printswitch = 0;
};

extern LibFlags LIBFLAGS;

}  // namespace valmeko
