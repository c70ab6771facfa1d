#pragma once
// Stores of the Helmholtz mixture model: the pair and departure-model stores
// read from the mixture-parameter file HMX.BNC (BNCSTORE, MXMSTORE), the
// working pair tables of the current mixture (MIXPAIRS), the Peng-Robinson and
// transport pair values (PRKIJS, TRNBNC) and the departure-function cache
// (DEPCACHE). Texts are kept without trailing blanks.
#include <array>
#include <cstdint>
#include <string>

#include "library/limits.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kPairValues = 6;          // numbers of a model, TC, VC, ST line
inline constexpr std::size_t kTransportPairValues = 9; // numbers of a TRN line
inline constexpr std::size_t kCriticalLineValues = 11; // room per critical-line fit
inline constexpr std::size_t kDepartureColumns = 12;   // columns of a departure term table
inline constexpr std::size_t kDepartureGroups = 3;
inline constexpr std::size_t kMaxDeltaPower = 22;      // highest power of delta in a departure term
inline constexpr std::size_t kParameterNameLength = 8;
inline constexpr std::size_t kMixturePairs = kMaxComponents * (kMaxComponents - 1) / 2;  // 190
inline constexpr std::size_t kPrPairValues = 6;

using PairValues = platform::OneBased<double, kPairValues>;
using DepartureTable = platform::OneBased2<double, kMaxDepartureTerms, kDepartureColumns>;
using PairValueArray = platform::MappedArray<platform::OneBased<PairValues, kMaxPairs>>;

// Pairs read from the pair section of HMX.BNC, numbered in file order.
struct BncStore {
  std::int32_t nbncpair = 0;
  platform::OneBased2<std::int32_t, kMaxPairs, 2> bncid{};
  platform::OneBased<std::string, kMaxPairs> bnccode;
  platform::OneBased2<std::int32_t, kMaxPairs, 2> bncclass{};
  // The value tables are mapped as the file's pairs fill them.
  PairValueArray bncpar;
  PairValueArray bncgg;
  platform::OneBased<std::int32_t, kMaxPairs> bncggchar{};
  platform::OneBased2<std::int32_t, kMaxPairs, 2> bncggclass{};
  PairValueArray bnctc, bncvc;
  platform::OneBased<std::int32_t, kMaxPairs> bnctcform{}, bncvcform{};
  PairValueArray bncprkij;
  PairValueArray bncst;
  platform::MappedArray<platform::OneBased<platform::OneBased<double, kTransportPairValues>, kMaxPairs>> bnctrn;
  platform::OneBased<std::string, kMaxPairs> bncref;
};
extern thread_local constinit platform::LazyObject<BncStore> BNCSTORE;

// Departure models of the departure section, numbered in file order.
struct MxmStore {
  std::int32_t nmxm = 0;
  platform::OneBased<std::string, kMaxDepartureModels> mxmcode;
  platform::OneBased<std::string, kMaxDepartureModels> mxmdesc;
  platform::OneBased2<std::string, kMaxDepartureModels, kPairValues> mxmparname;
  platform::OneBased<PairValues, kMaxDepartureModels> mxmdefault{};
  // K1, C1, column flag, K2, C2, K3, C3.
  platform::OneBased2<std::int32_t, kMaxDepartureModels, 7> mxmcount{};
  platform::OneBased<DepartureTable, kMaxDepartureModels> mxmcoef{};
  std::int32_t ixr0 = 0;  // model with code "XR0", 0 when absent
  std::int32_t ilj6 = 0;  // model with code "LJ6", 0 when absent
};
extern thread_local constinit platform::LazyObject<MxmStore> MXMSTORE;

template <class T>
using PairMatrix = platform::OneBased2<T, kMaxComponents, kMaxComponents>;

// Working pair tables of the current mixture; pair (i, j) is kept at [i][j], i < j
// (the combined constants also on the diagonal).
struct MixPairs {
  PairMatrix<std::int32_t> pairmodel{};     // departure model in MXMSTORE, 0 none
  PairMatrix<std::int32_t> pairclass{};     // reducing-rule class
  PairMatrix<std::int32_t> pairdepclass{};  // class of the departure function
  PairMatrix<std::int32_t> pairmatch{};     // how the pair was found in BNCSTORE (1..8), 0 not found
  PairMatrix<std::int32_t> pairrev{};       // 1: parameters belong to the order (j, i)
  PairMatrix<std::string> paircode;         // model code, "i=j" until assigned
  PairMatrix<PairValues> pairpar{};
  PairMatrix<PairValues> pairbeta{};
  PairMatrix<platform::OneBased<double, kCriticalLineValues>> pairtc{}, pairvc{};
  PairMatrix<std::int32_t> pairtcform{}, pairvcform{};
  PairMatrix<platform::OneBased<std::int32_t, kDepartureGroups>> pairnterm{};
  platform::MappedArray<PairMatrix<DepartureTable>> paircoef;  // mapped for the pairs a mixture uses
  platform::OneBased<std::string, kMixturePairs> pairref;
  std::array<std::string, kMixturePairs + 1> pairsource;  // entry 0: the last mixture file name
  // Combined constants of CMBHMX.
  PairMatrix<double> tij{}, vij{}, atij{}, avij{};
  PairMatrix<double> p1sq{}, p3sq{}, q1sq{}, q3sq{};
  PairMatrix<std::int32_t> depslot{};   // departure slot, 0 none
  PairMatrix<std::int32_t> maxpower{};  // highest power of delta precomputed for the pair
};
extern thread_local constinit platform::LazyObject<MixPairs> MIXPAIRS;

// Peng-Robinson pair values per ordered pair of components; the first is kij.
struct PrKijs {
  PairMatrix<platform::OneBased<double, kPrPairValues>> fprkij{};  // used by the Peng-Robinson routines
  PairMatrix<platform::OneBased<double, kPrPairValues>> prkij2{};  // as found in the file or estimated
};
extern thread_local constinit platform::LazyBlock<PrKijs> PRKIJS;

// Transport mixing values of the TRN lines: matrix k holds value k at (i, j) and (j, i).
struct TrnBnc {
  platform::OneBased<PairMatrix<double>, kTransportPairValues> trnpair{};
};
extern thread_local constinit platform::LazyBlock<TrnBnc> TRNBNC;

inline constexpr std::size_t kDerivativeOrders = 16;  // K = itau + 4 idel + 1

// Departure-function cache, one entry per departure slot. A state within
// kDepartureSameState of the stored one in tau and in delta (absolute) takes
// its values: a stiff liquid's P(T, D) then carries the terms of a state up
// to that far away, by up to some 5e-12 of D R T (1.1e-7 kPa in the cold
// liquids of R417A, R438A and R448A), which is part of what P(T, D) resolves
// there.
inline constexpr double kDepartureSameState = 1e-12;
struct DepCacheEntry {
  double tau = 0.0, delta = 0.0;  // key of the stored values; 0 never matches
  std::array<bool, kDerivativeOrders + 1> formed{};
  std::array<double, kDerivativeOrders + 1> value{};
  std::array<double, kMaxDepartureTerms + 1> term{};
  std::array<double, kMaxDepartureTerms + 1> power{};  // delta^l of the group-1 terms
  // Normalised derivative factors of each term, tau^a (d^a f/dtau^a)/f and
  // likewise in delta, a = 0..3: formed for the first derivative asked and
  // shared by every order asked at exactly the same tau and delta (a state
  // merely within the key's tolerance forms its own, as its terms always did).
  bool factors = false;
  double factortau = 0.0, factordelta = 0.0;
  // The tau factors of the terms without a tau exponential (groups 1 and 2)
  // depend on the coefficients alone: formed once after each set-up of them.
  bool constantfactors = false;
  std::array<std::array<double, 4>, kMaxDepartureTerms + 1> taufactor{};
  std::array<std::array<double, 4>, kMaxDepartureTerms + 1> deltafactor{};
};
struct DepCache {
  platform::OneBased<DepCacheEntry, kMixturePairs> entry{};
};
extern thread_local constinit platform::LazyBlock<DepCache> DEPCACHE;

// The last critical-point estimates from the pairs' critical lines (CRTHMX
// without an envelope): the density solver asks one for its composition on
// every call, and the phase-equilibrium iterations alternate between the
// compositions of the two phases and the feed (sixteen entries keep the feed's
// through a saturation iteration's new phase compositions; a stored estimate
// answers as a computed one does, bit for bit). Cleared with the departure
// cache and by CMBHMX, so that a new set-up or new pair parameters never meet
// an old estimate.
inline constexpr std::size_t kCritCacheEntries = 16;
struct MixCritEntry {
  bool valid = false;
  std::int32_t nc = 0;
  platform::OneBased<double, kMaxComponents> z{};
  double tc = 0.0, pc = 0.0, dc = 0.0;
  bool pressure = true;   // false: pc not yet evaluated (an estimate for the density solver)
  double rxgas = 0.0;     // gas constant left by the pressure evaluation
  std::int32_t code = 0;  // message number the estimate recorded, 0 none
};
struct MixCritCache {
  std::array<MixCritEntry, kCritCacheEntries> entry{};
  std::size_t next = 0;  // entry the next new composition replaces
};
extern thread_local constinit MixCritCache MIXCRITCACHE;

// The reducing values (Tred, rhored) of the last compositions of a Helmholtz
// mixture: every evaluation of the equation of state asks for them, and the
// phase-equilibrium iterations alternate between a few compositions. Cleared
// with the critical-point estimates.
inline constexpr std::size_t kReducingCacheEntries = 4;
struct MixRedEntry {
  bool valid = false;
  std::int32_t nc = 0;
  platform::OneBased<double, kMaxComponents> z{};
  double tred = 0.0, dred = 0.0;
};
struct MixRedCache {
  std::array<MixRedEntry, kReducingCacheEntries> entry{};
  std::size_t next = 0;  // entry the next new composition replaces
  std::size_t last = 0;  // entry last found or stored
};
extern thread_local constinit MixRedCache MIXREDCACHE;

// Pair number of (i, j), i < j, among the nc components: (1,2), (1,3), ..., (2,3), ...
int PairNumber(int i, int j, int nc);

// Every departure-cache entry emptied: keys 0, no order formed, term values 0.
void ClearDepartureCache();

// The departure terms' factors that depend on the coefficients alone
// forgotten: CMBHMX after the pair parameters change.
void ForgetDepartureFactors();

// Position of ammonia in an ammonia + water mixture (1 or 2), else 0.
int AmmoniaComponent();

}  // namespace valmeko
