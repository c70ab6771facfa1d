#pragma once
// ANCCOEF: coefficients of the auxiliary equations of each component (ancillary
// vapour and liquid pressure, saturated densities, melting and sublimation
// lines, surface tension, dielectric constant), filled by RDANC while SETUP
// reads the fluid files and read by the auxiliary-equation routines.
//
// The blocks are zero at program start and are never cleared: a set-up
// overwrites the slots of the components whose sections it reads (the model
// code QKB stored for a component without the section keeps the evaluation
// routines away from stale data). The surface-tension pair tables are the
// exception: the pair assignment clears and refills them on every mixture set-up.
// The form digit of an ancillary, melting or sublimation model lives with its
// model code in MODELCODES.form (set by the fluid-file reader).
#include <cstddef>
#include <cstdint>

#include "library/limits.h"
#include "platform/lazy_block.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kMaxAncillaryTerms = 8;    // PS, PL, DL, DV, MLT, SBL terms per component
inline constexpr std::size_t kMaxSurfaceTensionTerms = 5;
inline constexpr std::size_t kMaxDielectricTerms = 15;
inline constexpr std::size_t kSurfaceTensionPairTables = 6;

template <class T, std::size_t N>
using PerComponent = platform::OneBased2<T, kMaxComponents, N>;

// One ancillary, melting-line or sublimation-line equation per component.
struct AncillaryBlock {
  PerComponent<double, kMaxAncillaryTerms> coef{};  // a_k
  PerComponent<double, kMaxAncillaryTerms> expo{};  // t_k
  platform::OneBased<double, kMaxComponents> tred{};  // reducing temperature [K]
  platform::OneBased<double, kMaxComponents> vred{};  // reducing value: kPa (PS, PL, MLT, SBL), mol/dm3 (DL, DV)
  // N1, N2, N3: PS, PL, DL and DV use N1 terms; MLT and SBL N1 + N2 + N3 terms in three groups.
  PerComponent<std::int32_t, 3> nterms{};
};

struct AncCoef {
  // Dielectric constant: N1 + N2 + N3 + N4 terms of coefficient c and exponents t, d, e.
  PerComponent<double, kMaxDielectricTerms> cde{}, tde{}, dde{}, ede{};
  platform::OneBased<double, kMaxComponents> rde1{};  // R1 [K]
  platform::OneBased<double, kMaxComponents> rde2{};  // R2 [mol/dm3]
  platform::OneBased<double, kMaxComponents> rde3{};  // R3: pressure [MPa] of DE1, density factor of DE5
  PerComponent<std::int32_t, 4> nde{};                // N1..N4
  // Surface-tension mixing values of each component pair (table 1 is the one evaluated).
  platform::OneBased<platform::OneBased2<double, kMaxComponents, kMaxComponents>, kSurfaceTensionPairTables>
      stnpair{};
  // Surface tension ST1: sigma = sum sigma0_k (1 - T/Tc)^n_k.
  PerComponent<double, kMaxSurfaceTensionTerms> sigma0{};  // [N/m]
  PerComponent<double, kMaxSurfaceTensionTerms> sigexp{};
  platform::OneBased<std::int32_t, kMaxComponents> nsigma{};
  AncillaryBlock sbl;  // sublimation line
  AncillaryBlock dv;   // saturated-vapour density
  AncillaryBlock dl;   // saturated-liquid density
  AncillaryBlock pl;   // liquid-line (bubble) pressure of a pseudo-pure fluid
  AncillaryBlock mlt;  // melting line
  AncillaryBlock ps;   // vapour pressure
};
extern thread_local constinit platform::LazyBlock<AncCoef> ANCCOEF;

}  // namespace valmeko
