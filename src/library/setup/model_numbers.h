#pragma once
// Model numbers of the equation of state, derived from three-character model codes.
#include <string>

namespace valmeko {

inline constexpr int kModelHmx = 10;  // Helmholtz mixture model
inline constexpr int kModelFe = 20;   // Helmholtz terms
inline constexpr int kModelBwr = 30;
inline constexpr int kModelAga = 40;  // AGA8
inline constexpr int kModelPr = 50;   // Peng-Robinson with volume translation
inline constexpr int kModelPr3 = 53;  // Peng-Robinson without volume translation
inline constexpr int kModelEcs = 60;  // extended corresponding states
inline constexpr int kModelQkb = 70;  // the fluid file's standard model

// Number of a model code; exact, case-sensitive comparison of three characters, 0 when unknown.
int ModelNumber(const std::string& code);

// Sets the model number of component (slot) i from its code.
void SETCMPMOD(int i, const std::string& code);

// Makes the code the mixture model: code and number, and the last non-AGA code.
void SETMIXMOD(const std::string& code);

}  // namespace valmeko
