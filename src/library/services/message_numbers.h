#pragma once
// Names of the library's error and warning numbers (positive an error,
// negative a warning), each beside the words the message table gives it.
// Code that registers or tests one of these numbers uses its name.

namespace valmeko {

// "[SETUP warning -101] Error in opening fluid file for component ..., which
// may be required for the calculation of transport properties"
inline constexpr int kReferenceFileMissing = -101;
// "[SETUP error 102] Error in file or premature end of file ..."
inline constexpr int kFileError = 102;
// "[SETUP error 105] Selected equation ... not found for component ..."
inline constexpr int kModelNotFound = 105;
// "[TRNPRP warning -510] Pure fluid correlation out of range; attempted to use
// ECS method, it generated error: ..." (returned as +510 when that failed too)
inline constexpr int kEcsFallbackFailed = 510;
// "[ALLPROPS warning -851] Number of inputs exceeds length of output array."
inline constexpr int kMoreInputsThanOutputs = -851;

}  // namespace valmeko
