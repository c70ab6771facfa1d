#pragma once
// Reduced collision integrals Omega* of the dilute-gas transport properties,
// as functions of T* = T/(epsilon/k), and the collision-integral section of a
// fluid file (RDCI is declared with the other section readers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/transport/transport_slots.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr std::size_t kMaxCollisionTerms = 15;

// CIPARMS: coefficients of the collision-integral forms, per slot.
struct CiParms {
  TrnSlots<std::int32_t> ciTerms{};                         // terms of a "CI1" or "CI3" form
  TrnSlotRows<double, kMaxCollisionTerms> ciCoef{};         // b_k
  TrnSlotRows<std::int32_t, kMaxCollisionTerms> ciExp{};    // integer exponent n_k
  TrnSlots<std::int32_t> ci2Terms{};                        // terms of a "CI2" form
  TrnSlotRows<double, kMaxCollisionTerms> ci2Coef{};
};
extern thread_local constinit platform::LazyBlock<CiParms> CIPARMS;

// Omega* of slot icomp at T (K) with epsk = epsilon/k (K) by the model code:
// "CI0" the Lennard-Jones 12-6 Omega(2,2)*, "CI1" exp(sum b_k (ln T*)^n_k),
// "CI2" 1/sum c_k T*^((k-4)/3), "CI3" exp(sum b_k T*^n_k); any other code 1.
double COLINT(int icomp, double T, double epsk, const std::string& code);

// Omega(1,1)* for l = s = 1, else Omega(2,2)*, of the Lennard-Jones 12-6
// potential (Neufeld, Janzen and Aziz); 0 for T* < 1e-20.
double OMEGAS(int l, int s, double tstar);

}  // namespace valmeko
