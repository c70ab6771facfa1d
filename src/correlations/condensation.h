#pragma once
// In-tube condensation coefficients of the Traviss and Shah types, blended into
// the single-phase tube-side coefficient near both ends of the two-phase range,
// and the flow-pattern coefficient at a piece's mean state. Each fetches the
// phase properties it needs from the refrigerant property access.
//
// Units: K, kPa, kg/s, m, kg/(m2 s), Pa s, kW/(m K), kJ/(kg K), kW/(m2 K).
#include <cstdint>

#include "props/access/host_blocks.h"
#include "props/access/library_memo.h"
#include "props/access/library_setup.h"

namespace condenser {

// Local coefficient at temperature T, pressure P and vapour quality X, with the
// phase properties fetched from the refrigerant property access. XL is
// overwritten with the liquid composition at the dew point of the overall
// composition at T. The sixth argument is not read. TL is handed to HTCTUB.
double HTCTRV(double T, double P, double X, CompVec& XL, const CompVec& Y, double unused, double WR, double DI,
              double TL, int ISUR);
double HTCSHA(double T, double P, double X, CompVec& XL, const CompVec& Y, double unused, double WR, double DI,
              double TL, int ISUR);

// Mean state of a condensing piece as the table gives it: T (K), molar
// quality q, phase molar volumes (L/mol), phase molar enthalpies (J/mol) and
// phase compositions.
struct CondensingState {
  double T = 0.0, q = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
  CompVec x{}, y{};
};

// Flow-pattern coefficient at the mean state m, pressure P, mass flux G and
// heat flux (kW/m2); 1e-5 when the refrigerant is not warmer than the air or
// the heat flux is not above 1e-5.
double flow_pattern_coefficient(const CondensingState& m, double P, double G, double heat_flux,
                                bool refrigerant_warmer);

// Micro-fin enhancement factor over mass flux G (kg/(m2 s)) and quality X, at
// least 1.3.
void MFFAC3(double G, double X, double& F);

// Saturated phase properties of one condensing state, per unit mass.
struct CondensingProps {
  double WR = 0.0;    // mass flow, kg/s
  double DI = 0.0;    // inner diameter, m
  double TL = 0.0;    // tube length handed to HTCTUB, m
  int ISUR = 1;       // inside-surface kind
  double cp_l = 0.0;  // kJ/(kg K)
  double mu_l = 0.0;  // Pa s
  double k_l = 0.0;   // kW/(m K)
  double v_l = 0.0;   // m3/kg
  double cp_v = 0.0;
  double mu_v = 0.0;
  double k_v = 0.0;
  double v_v = 0.0;
  double p_reduced = 0.0;  // P / Pc (Shah type only)
};

// CONDMEMO: the phase properties the coefficients last fetched, by the inputs
// of the fetch (T, P, the table switch, the tube's flow and geometry, the
// given liquid, vapour and overall compositions), kept over the span of a
// LibraryMemo: a pure fluid's two-phase piece asks for them at the same
// saturated mean state in every pass of its heat balance. A fetch that noted a
// library failure is not kept. With the properties, the liquid composition
// the fetch returned and the critical pressure it left in REFCOMP.
inline constexpr std::size_t kFetchKey = 7 + 3 * (kMaxComponents + 1);
struct FetchedProps {
  CondensingProps props{};
  CompVec XL{};
  double PCH = 0.0;
};
struct CondMemo {
  std::uint64_t span = 0;  // the LIBMEMO span the answers belong to
  RecentAnswers<kFetchKey, FetchedProps> fetched{};
};
extern thread_local constinit CondMemo CONDMEMO;

// The correlations on given properties.
double traviss_coefficient(const CondensingProps& s, double X);
double shah_coefficient(const CondensingProps& s, double X);

}  // namespace condenser
