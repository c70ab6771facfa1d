#pragma once
// The AGA8 detail-characterization mixture model: the residual Helmholtz
// energy of the AGA8 compressibility equation (AGASUM), its set-up (SETAGA,
// declared with the set-up's section readers) and its switch-off (AGASWP).
//
// Words of LIBFLAGS: aga8request, the AGA8 state (0 off, 1 switching on
// requested, -1 switching off requested, 2 on and set up); aga8, the AGA8 flag
// (1 while AGA8 is set up: the dispatch and REDTD use it); aga8saved (the
// library's own pure-fluid data are in the save area of AGAPARM); aga8componly
// (AGASUM asks SETAGA for the composition refresh only).
#include <array>
#include <string>

#include "library/eos/cp0_params.h"
#include "library/mixture/aga8_tables.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"
#include "platform/lazy_block.h"

namespace valmeko {

inline constexpr int kAga8StateOff = 0;
inline constexpr int kAga8RequestedOn = 1;
inline constexpr int kAga8RequestedOff = -1;
inline constexpr int kAga8On = 2;

using Aga8TermArray = std::array<double, kAga8Terms + 1>;        // terms 1..58
using Aga8BTerms = std::array<double, kAga8SecondVirialTerms + 1>;  // terms 1..18

// AGAPARM: the AGA8 working store.
struct AgaParm {
  const Aga8Tables* tables = nullptr;  // the tables in use, set by the full set-up
  ComponentArray<int> icomp{};         // AGA8 component number of each component (1..21)
  CompVec x{};                         // composition of the current evaluation
  CompVec xlast{};                     // composition of the mixture parameters below
  bool xlastvalid = false;
  // Per component: K_i^(5/2), E_i^(5/2), G_i, Q_i, F_i and the diagonal B terms.
  ComponentArray<double> k25{}, e25{}, gi{}, qi{}, fi{};
  ComponentArray<Aga8BTerms> bdiag{};
  // Per pair i < j: (K_ij^5 - 1)(K_i K_j)^(5/2), (U_ij^5 - 1)(E_i E_j)^(5/2),
  // (G_ij - 1)(G_i + G_j)/2 and the pair B terms.
  platform::OneBased2<double, kMaxComponents, kMaxComponents> kij5{}, uij5{}, gij{};
  platform::OneBased2<Aga8BTerms, kMaxComponents, kMaxComponents> bpair{};
  // Mixture parameters of xlast.
  double K3 = 0.0, U = 0.0, G = 0.0, Q2 = 0.0, F = 0.0;
  Aga8BTerms Bn{};
  Aga8TermArray Cn{};
  // Temperature cache: T_last and T_last^(-u_n).
  double tlast = 0.0;
  Aga8TermArray tpow{};
  // Save area of the library's own data while AGA8 is on.
  std::string savedmodel;
  double savedrgas = 0.0;
  SlotArray<double> savedwmas{}, savedreos{};
  Cp0Parms savedcp0{};
  RefState savedref{};
};
extern thread_local constinit platform::LazyObject<AgaParm> AGAPARM;

// tau^itau delta^idel d^(itau+idel) alpha_r / dtau^itau ddelta^idel of the
// AGA8 equation for composition x (itau 0..2, idel 0..3; other orders 0).
// Refreshes the mixture parameters when a mole fraction changed by more than 1e-10.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x);

// Switches AGA8 off (state -1 or 2) and restores the library's own data.
void AGASWP();

// The residual part at temperature T [K] and density rho [mol/dm3] from the
// mixture parameters in AGAPARM: out[itau][idel].
using Aga8Derivatives = std::array<std::array<double, 4>, 3>;
Aga8Derivatives Aga8Residual(double T, double rho);

// Mixture parameters of composition x into AGAPARM from its per-component and
// per-pair constants.
void Aga8MixtureParameters(const CompVec& x);

// Per-component and per-pair constants of AGAPARM from tables and the component map.
void Aga8ComponentConstants(const Aga8Tables& tables, int nc);

}  // namespace valmeko
