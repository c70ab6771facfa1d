#pragma once
// Thermal-conductivity data of each slot, filled by RDTCX (conductivity
// section) and RDTK (critical-enhancement section) and read by the
// conductivity routines; they live until a later set-up reads a section for
// the same slot (SETUP clears the four conductivity limits first).
#include <cstddef>
#include <cstdint>

#include "library/transport/transport_slots.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr std::size_t kMaxConductivityTerms = 40;   // coefficient records per slot, all groups
inline constexpr std::size_t kMaxEnhancementTerms = 40;    // critical-enhancement terms per slot
inline constexpr std::size_t kMaxEnhancementConstants = 200;  // constants of a "TK6" section
inline constexpr std::size_t kMaxTcxChungRows = 10;        // Chung table of "TC5"
inline constexpr std::size_t kTcxChungColumns = 5;         // sigma, epsk, omega, mur, kappa
inline constexpr std::size_t kEnhancementLimits = 4;

// TCXDATA
struct TcxData {
  TrnSlots<double> tmin{};  // lower temperature limit [K]
  TrnSlots<double> tmax{};  // upper temperature limit [K]
  TrnSlots<double> pmax{};  // upper pressure limit [kPa]
  TrnSlots<double> dmax{};  // upper density limit [mol/dm3]
  // Coefficient a and exponents t, d, l of each term; the dilute numerator,
  // dilute denominator, background numerator and background denominator
  // groups follow one another ("TC2" and "TC3" use fixed positions instead).
  TrnSlotRows<double, kMaxConductivityTerms> a{}, t{}, d{}, l{};
  TrnSlots<double> t0red{}, l0red{};           // dilute-gas reducing temperature [K] and conductivity [W/(m K)]
  TrnSlots<double> tbred{}, dbred{}, lbred{};  // background reducing T [K], density [mol/dm3], conductivity
  TrnSlots<std::int32_t> n1{}, n2{}, n3{}, n4{};  // term counts of the four groups
  TrnSlotRows<std::int32_t, kMaxConductivityTerms> flag{};  // term flags of "TC0" (kept, not evaluated)
  // Chung method ("TC5", components only).
  platform::OneBased<double, kMaxComponents> sigma{}, epsk{}, omega{}, mur{}, kappa{};
  platform::OneBased<platform::OneBased2<double, kMaxTcxChungRows, kTcxChungColumns>, kMaxComponents> chungRows{};
  platform::OneBased<std::int32_t, kMaxComponents> n5{};
  double chungDilute = 0.0;  // dilute conductivity last computed by the "TC5" form
};
extern thread_local constinit platform::LazyBlock<TcxData> TCXDATA;

// TKDATA
struct TkData {
  TrnSlotRows<double, kEnhancementLimits> limits{};  // the first tells whether a section was read
  TrnSlots<std::int32_t> m1{}, m2{}, m3{};  // single-part terms, (unused), second-part terms of "TK1"
  TrnSlots<double> tkred{}, dkred{}, lkred{};  // reducing T [K], density [mol/dm3], conductivity factor
  TrnSlots<double> tk4extra{};                 // second value of a "TK4" reducing line (unused)
  TrnSlots<double> t2red{}, d2red{};           // reducing T and density of the second part of "TK1"
  // Terms: c and e1..e4 ("TK3": c(1..9) are nu, gamma, R0, two unused values, xi0 [m],
  // Gamma, qD^-1 [m], Tref [K]; "TK4": c(1..6) its six constants).
  TrnSlotRows<double, kMaxEnhancementTerms> c{}, e1{}, e2{}, e3{}, e4{};
  TrnSlotRows<std::int32_t, kMaxEnhancementTerms> flag{};  // term flags (kept, not evaluated)
  TrnSlotRows<std::int32_t, kMaxEnhancementTerms> p{}, q{};  // integer powers of the second part of "TK1"
};
extern thread_local constinit platform::LazyBlock<TkData> TKDATA;

// TKPARMS: the constants of a "TK6" section in file order (positions as the "TK3" list).
struct TkParms {
  TrnSlotRows<double, kMaxEnhancementConstants> value{};
};
extern thread_local constinit platform::LazyBlock<TkParms> TKPARMS;

}  // namespace valmeko
