#pragma once
// Helmholtz equation-of-state terms of every component slot (FEQTERMS), filled
// from a fluid file's Helmholtz section by RDFEQ or from a BWR section, and the
// per-slot tables of the term sum PHIHLM (HLMCACHE).
//
// The residual Helmholtz energy of a slot is a sum of terms v_k, each
// a * tau^t * delta^d times a family factor (a = afeq, t = tifeq, d = difeq):
//   positions 1 .. N1 (first block):   exp(-g delta^L), g = gfeq, L = ldlifeq;
//                                       L = 0 is a pure power term;
//   the next nfeqgauss positions (Gaussian bell-shaped):
//       exp(A (delta - E)^L + B (tau - G)^P), A = alphafeq, B = betafeq,
//       G = gammafeq, E = deltafeq, L = ldlifeq, P = p5feq;
//   the next nfeqna positions (nonanalytic, end of the second block):
//       Dl^b psi with b = alphafeq, beta = betafeq, Ac = gammafeq,
//       Cn = deltafeq, D = p10feq, Bc = p11feq, ae = p12feq,
//       u = delta - 1, w = 1 - tau, theta = w + Ac |u|^(1/beta),
//       Dl = theta^2 + Bc (u^2)^ae, psi = exp(-Cn u^2 - D (tau - 1)^2);
//   positions N1 + N2 + 1 .. N1 + N2 + N3 (third block), with the tau part
//       Ta = B (tau - G)^2 + s1 and the delta part Da = A (delta - E)^2 + s2
//       (offsets s1 = p10feq, s2 = p11feq), by the form number formfeq:
//       1: exp(1/Ta + Da); 2: exp(1/(Ta + Da)); 3: exp(1/(Ta Da)).
//       Form 1 is a product of a tau and a delta function, forms 2 and 3 are not.
//
// Whoever fills a slot's terms calls PrepareHelmholtzTerms(icomp) afterwards:
// it derives the evaluation plan (distinct and integer exponents, shared
// exponentials, constant derivative factors), so that the term sum forms each
// power once and integer powers by products.
#include <array>
#include <cstdint>

#include "library/limits.h"
#include "library/setup/setup_blocks.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace valmeko {

template <class T>
using TermArray = platform::OneBased<T, kMaxEosTerms>;
template <class T>
using SlotTerms = platform::OneBased2<T, kComponentSlots, kMaxEosTerms>;

// Marker of an exponent that is not an integer (or too large to be taken as one).
inline constexpr std::int32_t kRealExponent = -999999;
// Integer exponents up to this magnitude are formed by products, larger ones as real powers.
inline constexpr int kMaxIntegerPower = 64;

// Distinct exponents of one variable: x^e is formed once per distinct e.
struct PowerSet {
  std::int32_t count = 0;
  TermArray<double> exponent{};
  TermArray<std::int32_t> integer{};  // the exponent as an integer, or kRealExponent
  bool real = false;                  // some exponent needs ln x
};

// How a slot's terms are evaluated; derived from FEQTERMS by PrepareHelmholtzTerms.
struct HelmholtzPlan {
  std::int32_t nterms = 0;      // N1 + N2 + N3 the plan was made for
  std::int32_t nfirst = 0;      // N1
  std::int32_t ngauss = 0;      // Gaussian terms, positions N1 + 1 .. N1 + ngauss
  std::int32_t nnonanalytic = 0;
  bool special = false;         // some third-block term has form 2 or 3
  PowerSet taupowers;           // the distinct t
  PowerSet deltapowers;         // the distinct d
  TermArray<std::int32_t> taupower{};    // per term: its entry of taupowers
  TermArray<std::int32_t> deltapower{};  // per term: its entry of deltapowers
  TermArray<std::int32_t> npower{};      // Gaussian: integer P, or kRealExponent
  // First block: the exponential group of the term (0: pure power term).
  TermArray<std::int32_t> group{};
  // First block: the last term of the run of consecutive terms of k's group.
  TermArray<std::int32_t> groupend{};
  // Constant parts of the derivative factors: t(t-1), t(t-1)(t-2), d(d-1), d(d-1)(d-2).
  TermArray<double> t2{}, t3{}, d2{}, d3{};
  // Distinct (g, L), L != 0, of the first block: exp(-g delta^L) is formed once per group.
  std::int32_t ngroups = 0;
  TermArray<double> groupg{};
  TermArray<std::int32_t> groupl{};
};

struct FeqTerms {
  SlotTerms<double> afeq{};      // coefficient a
  SlotTerms<double> gfeq{};      // g of exp(-g delta^L), first block; 0 otherwise
  SlotTerms<double> tifeq{};     // exponent t of tau
  SlotTerms<double> difeq{};     // exponent d of delta
  SlotTerms<double> dlifeq{};    // exponent l as read
  SlotTerms<std::int32_t> ldlifeq{};  // l truncated toward zero: the exponent used
  SlotTerms<double> p5feq{};     // 5th number of a second- or third-block line
  SlotTerms<double> alphafeq{};  // 6th
  SlotTerms<double> betafeq{};   // 7th
  SlotTerms<double> gammafeq{};  // 8th
  SlotTerms<double> deltafeq{};  // 9th
  SlotTerms<double> p10feq{}, p11feq{}, p12feq{};  // 10th to 12th
  SlotTerms<std::int32_t> formfeq{};  // third block: form 1, 2 or 3 (from p12feq, 0 read as 1); else 0
  SlotArray<std::int32_t> nfeqpoly{};   // N1, first block
  SlotArray<std::int32_t> nfeqcrt{};    // N2, second block
  SlotArray<std::int32_t> nfeqblk3{};   // N3, third block
  SlotArray<std::int32_t> nfeqterms{};  // N1 + N2 + N3
  SlotArray<std::int32_t> nfeqna{};     // nonanalytic terms (last of the second block)
  SlotArray<std::int32_t> nfeqgauss{};  // Gaussian terms: N2 - nfeqna
  SlotArray<bool> lfeqgen{};            // some second- or third-block l or P differs from 2
  SlotArray<std::int32_t> maxlfeq{};    // largest ldlifeq of the slot, at least 0
  SlotArray<HelmholtzPlan> plan{};
};
// Mapped on first use: a run touches only the slots it fills.
extern thread_local constinit platform::LazyBlock<FeqTerms> FEQTERMS;

// Derives FEQTERMS.plan[icomp] from the slot's terms and invalidates the
// slot's tables in HLMCACHE. icomp outside 1..41 is ignored.
void PrepareHelmholtzTerms(int icomp);

// Every slot without terms (a reload of the fluids); the stored states are forgotten.
void EmptyHelmholtzTerms();

// Orders of the derivatives kept per state: 0..3 in tau and in delta.
inline constexpr int kHelmholtzOrders = 4;

// A nonanalytic term (see above) at the state of its slot's nonanalytic
// factors: the powers and the exponential of its value, and the Taylor
// coefficients of the term, taylor[i][j] = d^(i+j) v / (dtau^i ddelta^j) / (i! j!),
// for the orders the slot keeps.
struct NonanalyticFactors {
  double tau_power = 0.0;    // tau^t
  double delta_power = 0.0;  // delta^d
  double u_power = 0.0;      // |u|^(1/beta)
  double u2_power = 0.0;     // (u^2)^ae
  double dl_power = 0.0;     // Dl^b
  double psi = 0.0;          // exp(-Cn u^2 - D (tau - 1)^2)
  std::array<std::array<double, kHelmholtzOrders>, kHelmholtzOrders> taylor{};
};

// The parts of a slot's tables that depend on tau alone, built for one tau.
struct HlmTauParts {
  double tau = 0.0;  // the tau they were built for; 0: none (or not to be taken again)
  bool factors = false;  // f[1..3] formed
  TermArray<double> taupow{};      // tau^t of each distinct t (HelmholtzPlan::taupowers)
  TermArray<double> tauexponent{};  // tau part of the exponent of a Gaussian or third-block term
  // Derivative factors of the terms that are a tau function times a delta function:
  // f[i][k] = tau^i (d^i v_k/dtau^i) / v_k; f[0] is 1, and the first block's f
  // (constants) are set by PrepareHelmholtzTerms.
  std::array<TermArray<double>, kHelmholtzOrders> f{};
};

// The parts that depend on delta alone, built for one delta.
struct HlmDeltaParts {
  double delta = 0.0;  // 0: none
  std::int32_t factors = 0;  // h[1..factors] formed (0, 2 or 3)
  TermArray<double> deltapow{};  // delta^d of each distinct d
  TermArray<double> deltaexponent{};
  // First block: g delta^L and exp(-g delta^L) of each exponential group (group 0: 0 and 1).
  TermArray<double> groupw{};
  TermArray<double> groupexp{};
  // h[j][k] = delta^j (d^j v_k/ddelta^j) / v_k; h[0] is 1, and the constant h
  // of first-block terms without an exponential are set by PrepareHelmholtzTerms.
  std::array<TermArray<double>, kHelmholtzOrders> h{};
};

// A slot keeps the parts of its last few tau and delta values: a solver
// alternates between the phases of a few compositions, so a variable often
// comes back to exactly a value it had, and its parts (the same numbers, as
// they depend on that value alone) are then taken instead of formed again.
inline constexpr std::size_t kHlmRecentParts = 4;

// The tables of one slot at the last state evaluated.
struct HlmSlotCache {
  double tau = 0.0;    // state of the tables; 0: no valid state
  double delta = 0.0;
  std::array<std::array<double, kHelmholtzOrders>, kHelmholtzOrders> result{};  // [itau][idel]
  std::array<std::array<std::int32_t, kHelmholtzOrders>, kHelmholtzOrders> valid{};
  bool taufactors = false;    // F tables built for the state
  std::int32_t deltafactors = 0;  // H tables h[1..deltafactors] built for the state
  // Parts of recent values (while caching is on); those of the state are
  // recenttau[tauentry] and recentdelta[deltaentry], and a new value's replace
  // the entries nexttau and nextdelta.
  std::array<HlmTauParts, kHlmRecentParts> recenttau{};
  std::array<HlmDeltaParts, kHlmRecentParts> recentdelta{};
  std::int32_t tauentry = 0, deltaentry = 0;
  std::int32_t nexttau = 0, nextdelta = 0;
  TermArray<double> value{};      // v_k
  // Nonanalytic terms: their factors at (nonanalytictau, nonanalyticdelta), exactly
  // that state (0: none), and the orders their Taylor coefficients are kept to
  // (phihlm_nonanalytic.cpp; 0: none).
  TermArray<NonanalyticFactors> nonanalytic{};
  double nonanalytictau = 0.0;
  double nonanalyticdelta = 0.0;
  std::int32_t nonanalyticorders = 0;
};

// Mapped on first use: a run touches only the slots it evaluates.
struct HlmCache {
  std::uint64_t withterms = 0;  // bit s: slot s has a plan with terms (the others' tables hold only 0)
  SlotArray<HlmSlotCache> slot{};
};
static_assert(kComponentSlots < 64, "one bit per slot");
extern thread_local constinit platform::LazyBlock<HlmCache> HLMCACHE;

}  // namespace valmeko
