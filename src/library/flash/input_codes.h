#pragma once
// Two-letter input codes of the flashes ("TP", "PH", "DS", ...).
#include <string>

namespace valmeko {

// Letter codes of the letters of an input code (0 for any other letter): a
// letter's place in the alphabet. The same numbers name the property of the
// root searches (ROOTFIND, TSATXA), of HSEPRP and of QITER2.
inline constexpr int kLetterDensity = 4;      // D
inline constexpr int kLetterEnergy = 5;       // E
inline constexpr int kLetterEnthalpy = 8;     // H
inline constexpr int kLetterPressure = 16;    // P
inline constexpr int kLetterQuality = 17;     // Q
inline constexpr int kLetterEntropy = 19;     // S
inline constexpr int kLetterTemperature = 20; // T

// Upper-cases code (cut at a NUL), puts its two letters into canonical order
// (T, P, D, S, E, H, Q) in ncode, swapping the values a, b into a2, b2 with
// them, sets the letters c1, c2 and their codes k1, k2, and places a given
// temperature, density or pressure into T, D, P (300, 0, 0 otherwise). Error
// kInvalidInput for a letter outside "TPDEHSQ" and for "EH".
void GETINPUTS(const std::string& code, std::string& ncode, char& c1, char& c2, int& k1, int& k2, double a,
               double b, double& a2, double& b2, double& T, double& D, double& P, int& ierr, std::string& herr);

}  // namespace valmeko
