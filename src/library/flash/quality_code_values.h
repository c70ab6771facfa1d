#pragma once
// The quality codes a flash returns in place of a molar vapour fraction for a
// single-phase state (QCODES); the rule that chooses them is in quality_codes.h.

namespace valmeko {

inline constexpr double kQualitySupercritical = 999.0;
inline constexpr double kQualitySuperheated = 998.0;
inline constexpr double kQualitySubcooled = -998.0;
// A quality of this magnitude or more is no vapour fraction but stands for a code.
inline constexpr double kQualityCodeMagnitude = 100.0;
// A quality not known as a fraction: the flash's end turns it into the code
// of the side on which its state lies.
inline constexpr double kNoQuality = kQualitySupercritical;

}  // namespace valmeko
