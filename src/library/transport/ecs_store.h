#pragma once
// ECSTRN: the extended-corresponding-states transport data of each slot,
// filled by RDTRN from the "TRN" section (model "ECS") of the fluid file.
#include <cstddef>
#include <cstdint>

#include "library/transport/transport_slots.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr std::size_t kMaxEcsTerms = 10;    // rows of each polynomial
inline constexpr std::size_t kEcsTermValues = 4;   // coefficient, exponent(s), unused

template <class T>
using EcsTable = platform::OneBased<platform::OneBased2<T, kMaxEcsTerms, kEcsTermValues>, kComponentSlots>;

struct EcsTrn {
  TrnSlots<double> trnTmin{};  // lower temperature limit [K]
  TrnSlots<double> trnTmax{};  // upper temperature limit [K]
  TrnSlots<double> trnPmax{};  // upper pressure limit [kPa]
  TrnSlots<double> trnDmax{};  // upper density limit [mol/dm3]
  TrnSlots<double> etaDilFactor{};  // factor on the Lennard-Jones dilute-gas viscosity (1 unless given)
  // 0 estimate the Lennard-Jones parameters from the critical point, 2 scale the
  // reference fluid's, any other value use ljSigma and ljEpsk.
  TrnSlots<std::int32_t> ljMode{};
  TrnSlots<double> ljSigma{};  // [nm]
  TrnSlots<double> ljEpsk{};   // epsilon/k [K]
  // Internal (Eucken) factor: coefficient, exponent of T, two unused numbers per term.
  TrnSlots<std::int32_t> fintTerms{};
  EcsTable<double> fintTerm{};
  // Viscosity shape correction: main terms, lines of the alternative set (the
  // first a switch line of reduced-temperature and reduced-density thresholds),
  // a spare count; each line coefficient, exponents of reduced T and density, unused.
  TrnSlots<std::int32_t> psiTerms{}, psiAltTerms{}, psiSpare{};
  EcsTable<double> psiTerm{};
  // Thermal-conductivity shape correction, as for psi.
  TrnSlots<std::int32_t> chiTerms{}, chiAltTerms{}, chiSpare{};
  EcsTable<double> chiTerm{};
};
extern thread_local constinit platform::LazyBlock<EcsTrn> ECSTRN;

}  // namespace valmeko
