#pragma once
// Constant tables of the AGA8 detail characterization method: the 58 terms of
// the equation (coefficient a, exponents b, c*k, k, u and the flags g, q, f,
// s, w), the characterization parameters and ideal-gas heat capacities of its
// 21 components and the binary interaction parameters.
//
// The published values are written into aga8_published_tables.cpp by
// tools/make_aga8_tables.py.
#include <array>

namespace valmeko {

inline constexpr int kAga8Terms = 58;
inline constexpr int kAga8SecondVirialTerms = 18;  // terms 1..18 enter B
inline constexpr int kAga8FirstDensityTerm = 13;   // terms 13..58 carry C
inline constexpr int kAga8Components = 21;

struct Aga8Tables {
  // Terms 1..58 (index 0 unused).
  std::array<double, kAga8Terms + 1> a{};
  std::array<int, kAga8Terms + 1> b{};
  std::array<int, kAga8Terms + 1> ck{};  // c_n k_n, 0 where c_n = 0
  std::array<double, kAga8Terms + 1> u{};
  std::array<int, kAga8Terms + 1> g{}, q{}, f{}, s{}, w{};

  // Components 1..21: molar mass [g/mol], energy E [K], size K [(dm3/mol)^(1/3)],
  // orientation G, quadrupole Q, high-temperature F, dipole S, association W.
  std::array<double, kAga8Components + 1> M{}, E{}, K{}, G{}, Q{}, F{}, S{}, W{};

  // Ideal-gas heat capacity cp0/R = c0 + sum_m sinh_coef_m (th_m/T / sinh(th_m/T))^2
  //                                    + sum_m cosh_coef_m (th_m/T / cosh(th_m/T))^2;
  // a characteristic temperature of 0 marks an unused term.
  std::array<double, kAga8Components + 1> c0{};
  std::array<std::array<double, 2>, kAga8Components + 1> sinh_coef{}, sinh_theta{}, cosh_coef{}, cosh_theta{};

  // Binary interaction parameters (1 where the standard gives none).
  using Pairs = std::array<std::array<double, kAga8Components + 1>, kAga8Components + 1>;
  Pairs Eij{}, Uij{}, Kij{}, Gij{};
};

// The tables of the standard.
const Aga8Tables& Aga8PublishedTables();

// A table set whose binary parameters are all 1 (no interaction), for filling.
Aga8Tables Aga8TablesWithoutInteractions();

}  // namespace valmeko
