#pragma once
// Converged two-phase states of a blend at given pressure, kept for the
// pressure flashes with enthalpy, entropy or energy. At one pressure and
// composition the two-phase value (h, s or e) is one smooth function of T; a
// coil flashes many values at each of a few pressures, in turn, and the
// states found before place the next temperature within a small fraction of
// the glide, where the bubble and dew points alone leave the first pass some
// 1e-3 of the span off. States are kept by the exact bits of the pressure and
// the composition.
#include <array>
#include <cstdint>

#include "library/setup/compositions.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr int kIsobarSlots = 8;          // pressures kept
inline constexpr int kIsobarStatesPerSlot = 6;  // states kept per pressure

struct TwoPhaseState {
  double given = 0.0;           // the value the flash was given
  double T = 0.0, value = 0.0;  // temperature and the state's h, s or e
  double q = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
};

// The bubble and dew points of a pressure: temperatures and values.
struct IsobarEnds {
  double t_bubble = 0.0, t_dew = 0.0, v_bubble = 0.0, v_dew = 0.0;
};

struct TwoPhaseIsobarStore {
  struct Slot {
    bool used = false;
    int property = 0;  // the flash's property code (HSEPRP)
    double p = 0.0;
    IsobarEnds ends{};
    CompVec z{};
    std::array<TwoPhaseState, kIsobarStatesPerSlot> states{};
    int count = 0, next = 0;  // states held, and the one replaced next
    std::uint64_t last_use = 0;
  };
  std::array<Slot, kIsobarSlots> slots{};
  std::uint64_t clock = 0;
};

extern thread_local constinit platform::LazyBlock<TwoPhaseIsobarStore> ISOBARSTORE;

// True when two sets of ends are those of one pressure under one reference
// state (temperatures to 1e-9 K, values to 1e-9 of the span). A reference
// state set since (SETREF resets no store) moves the values.
bool SameIsobarEnds(const IsobarEnds& a, const IsobarEnds& b);

// The states kept at P for z and the property code, nullptr when none or when
// they were kept with other ends.
const TwoPhaseIsobarStore::Slot* IsobarStates(double P, const CompVec& z, int property, const IsobarEnds& ends);

// The pressure nearest to P within `within` of it (relative) that holds at
// least one state for z and the property, P itself and the slot `besides`
// excluded; nullptr when none.
const TwoPhaseIsobarStore::Slot* NeighbourIsobar(double P, const CompVec& z, int property, double within,
                                                 const TwoPhaseIsobarStore::Slot* besides = nullptr);

// Keeps a converged state at P (replacing the oldest of the pressure's; all
// of them when they were kept with other ends). A
// flash given the same value again returns the kept state, so that a repeated
// call answers as the first did, bit for bit.
void KeepIsobarState(double P, const CompVec& z, int property, const IsobarEnds& ends, const TwoPhaseState& state);

// Forgets every state (library reset).
void ResetIsobarStore();

}  // namespace valmeko
