#pragma once
// The value a test puts into an error variable before a call, to see whether
// the call set it (or left it alone). It is no error or warning number of the
// library, so it cannot be mistaken for one.
namespace valmeko {

inline constexpr int kErrorNotSet = -12345;

}  // namespace valmeko
