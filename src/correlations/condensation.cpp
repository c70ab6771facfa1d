#include "correlations/condensation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>

#include "correlations/flow_pattern.h"
#include "correlations/tube_side.h"
#include "props/access/library_properties.h"
#include "props/access/property_access.h"

namespace condenser {

thread_local constinit CondMemo CONDMEMO;

namespace {


// Micro-fin factor coefficients in storage order: X^2 terms of Fa and Fc, their
// X terms, their constants, then Fb's X^2, X and constant terms.
constexpr std::array<double, 9> MFDAT = {-0.64, -4.4, 1.08, 7.66, 1.48, 0.56, -0.88, 1.62, 1.56};

bool micro_fin(int ISUR) { return ISUR == 3 && micro_fin_geometry_set(); }

// A power whose base repeats from call to call: a piece's heat balance asks for
// the coefficient at the same saturated properties in every pass, only the
// quality changes. Each call site keeps its own, with its own fixed exponent.
struct LastPower {
  std::uint64_t base = 0;  // bits of the last base
  double value = 0.0;      // its power
  bool set = false;
};

double repeated_pow(LastPower& last, double base, double exponent) {
  const auto bits = std::bit_cast<std::uint64_t>(base);
  if (!last.set || last.base != bits) last = LastPower{bits, std::pow(base, exponent), true};
  return last.value;
}

// The Shah correlation's powers of the liquid-only Reynolds and Prandtl numbers
// and of the reduced pressure.
struct ShahPowers {
  LastPower Relo, Prl, p_reduced;
};
thread_local constinit ShahPowers shah_powers;

double liquid_coefficient(const CondensingProps& s) { return HTCTUB(s.cp_l, s.mu_l, s.k_l, s.WR, s.DI, s.TL, s.ISUR); }

double vapour_coefficient(const CondensingProps& s) { return HTCTUB(s.cp_v, s.mu_v, s.k_v, s.WR, s.DI, s.TL, s.ISUR); }

// Heat capacity (kJ/(kg K)) and molar volume of one phase of composition x.
void phase_properties(double T, double P, const CompVec& x, double molar_mass, bool liquid, double& cp_mass,
                      double& volume) {
  volume = 0.0;
  branch_volume_tp(P, T, x, liquid, volume);
  double h = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  HTVW(kFullProperties, T, volume, x, h, cv, cp, w);
  cp_mass = cp / molar_mass;
}

// Fetches the saturated-phase properties of the state; XL receives the dew-point
// liquid composition of the overall composition at T.
CondensingProps fetch_from_access(double T, double P, CompVec& XL, const CompVec& Y, double WR, double DI, double TL,
                                  int ISUR) {
  CondensingProps s;
  s.WR = WR;
  s.DI = DI;
  s.TL = TL;
  s.ISUR = ISUR;
  CompVec vapour = REFCOMP.XMOLE;
  double p_dew = 0.0, vl_dew = 0.0, vv_dew = 0.0;
  int ierr = 0;
  BBLTTB(T, XL, vapour, p_dew, vl_dew, vv_dew, false, ierr);
  double Ml = 0.0, Mv = 0.0;
  DOTPRD(XL, REFCOMP.WM, Ml);
  DOTPRD(Y, REFCOMP.WM, Mv);
  double vl = 0.0, vv = 0.0;
  phase_properties(T, P, XL, Ml, true, s.cp_l, vl);
  phase_properties(T, P, Y, Mv, false, s.cp_v, vv);
  s.v_l = vl / Ml;
  s.v_v = vv / Mv;
  TRNPTB(HOSTNC.ICOMP, T, P, vl, XL, s.mu_l, s.k_l, kLiquidPhase);
  TRNPTB(HOSTNC.ICOMP, T, P, vv, Y, s.mu_v, s.k_v, kVapourPhase);
  return s;
}

std::array<double, kFetchKey> fetch_key(double T, double P, const CompVec& XL, const CompVec& Y, double WR, double DI,
                                        double TL, int ISUR) {
  std::array<double, kFetchKey> key{T, P, double(TABLEHDR.IUSETB), WR, DI, TL, double(ISUR)};
  std::size_t k = 7;
  for (const CompVec* c : std::initializer_list<const CompVec*>{&XL, &Y, &REFCOMP.XMOLE}) {
    for (double x : *c) key[k++] = x;
  }
  return key;
}

// fetch_from_access, answered from CONDMEMO where it may be.
CondensingProps fetch_properties(double T, double P, CompVec& XL, const CompVec& Y, double WR, double DI, double TL,
                                 int ISUR) {
  if (LIBMEMO.holders == 0) return fetch_from_access(T, P, XL, Y, WR, DI, TL, ISUR);
  if (CONDMEMO.span != LIBMEMO.span) {
    CONDMEMO.fetched.forget();
    CONDMEMO.span = LIBMEMO.span;
  }
  const auto key = fetch_key(T, P, XL, Y, WR, DI, TL, ISUR);
  if (const FetchedProps* kept = CONDMEMO.fetched.find(key)) {
    XL = kept->XL;
    REFCOMP.PCH = kept->PCH;
    return kept->props;
  }
  const std::uint64_t failures = LIBMEMO.failures;
  const CondensingProps s = fetch_from_access(T, P, XL, Y, WR, DI, TL, ISUR);
  if (LIBMEMO.failures == failures) CONDMEMO.fetched.keep(key, FetchedProps{s, XL, REFCOMP.PCH});
  return s;
}

// Phase properties of the flow-pattern correlation at a mean state, in the
// units it takes: viscosities uPa s, conductivities W/(m K), molar heat
// capacities, surface tension N/m.
struct FlowPatternProps {
  double mu_l = 0.0, k_l = 0.0, mu_v = 0.0, k_v = 0.0, cp_l = 0.0, cp_v = 0.0, sigma = 0.0;
};

FlowPatternProps fetch_flow_pattern_properties(const CondensingState& m, double P) {
  double mu_l = 0, k_l = 0, mu_v = 0, k_v = 0;
  TRNPTB(HOSTNC.ICOMP, m.T, P, m.vl, m.x, mu_l, k_l, kLiquidPhase);
  TRNPTB(HOSTNC.ICOMP, m.T, P, m.vv, m.y, mu_v, k_v, kVapourPhase);
  double cv = 0, cp_l = 0, cp_v = 0;
  CPCVTD(m.T, 1.0 / m.vl, m.x, cv, cp_l);
  CPCVTD(m.T, 1.0 / m.vv, m.y, cv, cp_v);
  double d_l = 1.0 / m.vl, sigma = 0;
  int ierr = 0;
  std::string herr;
  STNSAT(m.T, d_l, m.x, sigma, ierr, herr);
  return {mu_l * 1e6, k_l * 1000.0, mu_v * 1e6, k_v * 1000.0, cp_l, cp_v, sigma};
}

}  // namespace

double flow_pattern_coefficient(const CondensingState& m, double P, double G, double heat_flux,
                                bool refrigerant_warmer) {
  if (!refrigerant_warmer || !(heat_flux > 1e-5)) return 1e-5;
  const double q = std::clamp(m.q, 0.0001, 0.9999);
  const FlowPatternProps f = fetch_flow_pattern_properties(m, P);
  std::string regime;
  double g_wavy = 0, g_mist = 0, g_strat = 0, g_bub = 0, h = 0;
  HTCHJ(q, P, m.x, m.y, G, heat_flux, m.hl, m.hv, 1.0 / m.vl, 1.0 / m.vv, f.mu_l, f.mu_v, f.k_l, f.k_v, f.cp_l,
        f.cp_v, f.sigma, regime, g_wavy, g_mist, g_strat, g_bub, 0.0, 0.0, h);
  return h;
}

double traviss_coefficient(const CondensingProps& s, double X) {
  const double G = tube_mass_flux(s.WR, s.DI);
  const double xc = std::min(std::max(X, 0.1), 0.95);
  const double Prl = s.cp_l * s.mu_l / s.k_l;
  const double Rel =
      micro_fin(s.ISUR) ? G * (1.0 - xc) * MFGEOM.MFDEQ / s.mu_l * MFGEOM.MFREF : G * (1.0 - xc) * s.DI / s.mu_l;
  const double Xtt = std::pow((1.0 - xc) / xc, 0.9) * std::sqrt(s.v_l / s.v_v) * std::pow(s.mu_l / s.mu_v, 0.1);
  const double F = 0.15 * (1.0 / Xtt + 2.85 / std::pow(Xtt, 0.476));
  double F2;
  if (Rel < 50.0) {
    F2 = 0.707 * Prl * std::sqrt(Rel);
  } else if (Rel < 1125.0) {
    F2 = 5.0 * Prl + 5.0 * std::log(1.0 + Prl * (0.09636 * std::pow(Rel, 0.585) - 1.0));
  } else {
    F2 = 5.0 * Prl + 5.0 * std::log(1.0 + 5.0 * Prl) + 2.5 * std::log(0.0031 * std::pow(Rel, 0.812));
  }
  const double n = F > 2.0 ? 1.15 : 1.0;
  double h = (s.k_l / s.DI) * Prl * std::pow(Rel, 0.9) * std::pow(F, n) / F2;
  if (micro_fin(s.ISUR)) h *= s.DI / MFGEOM.MFDEQ;
  // Blends into the single-phase coefficients, on the unclamped quality.
  if (X < 0.1) h = (h * X + (0.1 - X) * liquid_coefficient(s)) / 0.1;
  if (X > 0.95) h = (h * (1.0 - X) + (X - 0.95) * vapour_coefficient(s)) / 0.05;
  return h;
}

double shah_coefficient(const CondensingProps& s, double X) {
  const double G = tube_mass_flux(s.WR, s.DI);
  double h;
  if (X < 0.0) {
    h = liquid_coefficient(s);
  } else if (X > 1.0) {
    h = vapour_coefficient(s);
  } else {
    const double Prl = s.cp_l * s.mu_l / s.k_l;
    const double Relo = micro_fin(s.ISUR) ? MFGEOM.MFDEQ * G / s.mu_l * MFGEOM.MFREF : G * s.DI / s.mu_l;
    ShahPowers& kept = shah_powers;
    double hlo = 0.023 * (s.k_l / s.DI) * repeated_pow(kept.Relo, Relo, 0.8) * repeated_pow(kept.Prl, Prl, 0.4);
    if (micro_fin(s.ISUR)) hlo *= s.DI / MFGEOM.MFDEQ;
    h = hlo * (std::pow(1.0 - X, 0.8) +
               3.8 * std::pow(X, 0.76) * std::pow(1.0 - X, 0.04) / repeated_pow(kept.p_reduced, s.p_reduced, 0.38));
    if (X < 0.1) {
      h = (h * X + (0.1 - X) * liquid_coefficient(s)) / 0.1;
    } else if (X > 0.95) {
      h = (h * (1.0 - X) + (X - 0.95) * vapour_coefficient(s)) / 0.05;
    }
  }
  if (micro_fin(s.ISUR)) {
    h *= MFGEOM.MFHTF;
  } else if (s.ISUR == 2) {
    double F = 0.0;
    MFFAC3(G, X, F);
    h *= F;
  }
  return h;
}

double HTCTRV(double T, double P, double X, CompVec& XL, const CompVec& Y, double, double WR, double DI, double TL,
              int ISUR) {
  const CondensingProps s = fetch_properties(T, P, XL, Y, WR, DI, TL, ISUR);
  return traviss_coefficient(s, X);
}

double HTCSHA(double T, double P, double X, CompVec& XL, const CompVec& Y, double, double WR, double DI, double TL,
              int ISUR) {
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
  CRITW(REFCOMP.XMOLE, Tc, Pc, vc);
  CondensingProps s = fetch_properties(T, P, XL, Y, WR, DI, TL, ISUR);
  s.p_reduced = P / Pc;
  return shah_coefficient(s, X);
}

void MFFAC3(double G, double X, double& F) {
  const double Fa = (MFDAT[0] * X + MFDAT[2]) * X + MFDAT[4];
  const double Fc = (MFDAT[1] * X + MFDAT[3]) * X + MFDAT[5];
  const double Fb = (MFDAT[6] * X + MFDAT[7]) * X + MFDAT[8];
  F = std::max(reference_flux_factor(G, Fa, Fb, Fc), 1.3);
}

}  // namespace condenser
