/*
 * Turns the geometry, air flow and air properties of a finned-tube bank into a heat-transfer
 * coefficient, and supplies the fin efficiency, contact conductance and hydraulic diameter that go
 * with it. AIRHTC picks a fit by fin type. Each JFIN function first has bank_flow work out the
 * collar diameter, minimum flow area, mass flux and Reynolds number, then evaluates its own
 * j-factor fit and hands j to coefficient_from_j. The functions keep no state between calls; only
 * DHAIR reads shared data, the COILGEO record.
 */
#include "correlations/air_side.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "correlations/single_precision.h"
#include "sim_services/coil_geometry.h"

namespace condenser {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBtuPerHourSquareFootF = 0.005678263;  // Btu/(h ft2 F) -> kW/(m2 K)

// Flow quantities shared by every j-factor correlation.
struct BankFlow {
  double Dc;    // collar diameter
  double Amin;  // minimum free-flow area
  double Gmax;  // mass flux at Amin
  double Re;    // Reynolds number on Dc
  double N;     // rows, as a real number
};

// The pitch ST must exceed the collar diameter, FP must exceed TF and WA must be positive, because
// the fits take the logarithm of Re. Example: DO 0.0095, TF 0.0001, ST 0.0254, FP 0.002, TL 1 and
// NT 10 give Dc 0.0097 and Amin 0.0157 x 0.95 x 10 = 0.149 m2; WA 0.3 then gives Gmax 2.01 and,
// with VISA 1.8e-5, Re about 1084.
BankFlow bank_flow(double DO, double ST, double FP, double TF, double TL, int NR, double WA, double VISA, double NT) {
  BankFlow f;
  f.Dc = DO + 2.0 * TF;
  f.Amin = (ST - f.Dc) * TL * (1.0 - TF / FP) * NT;
  f.Gmax = WA / f.Amin;
  f.Re = f.Dc * f.Gmax / VISA;
  f.N = static_cast<double>(NR);
  return f;
}

// ha = j Gmax cp / Pr^0.66667 (the fit's exponent, not 2/3).
double coefficient_from_j(double j, const BankFlow& f, double VISA, double CPA, double TCXA) {
  // CPA in kJ and TCXA in kW carry the same factor of 1000, so Pr comes out dimensionless, while
  // the single CPA in the next line leaves the result in kW/(m2 K).
  const double Pr = VISA * CPA / TCXA;
  return j * f.Gmax * CPA / std::pow(Pr, 0.66667);
}

// Fin-side hydraulic diameter with the row pitch taken along the fin (SLfin).
double fin_hydraulic_diameter(const BankFlow& f, double DO, double ST, double SL, double SLfin, double FP, double TF,
                              double TL) {
  return 4.0 * f.Amin * SL / ((SLfin * ST - kPi * f.Dc * f.Dc / 4.0) * 2.0 * TL / FP + kPi * DO * TL * (1.0 - TF / FP));
}

}  // namespace

// The upper limit and the cases of AIRHTC must change together, or a type accepted here would get
// a coefficient of 0.
bool fin_type_supported(int ifin) { return ifin >= 1 && ifin <= kFinTypes; }

double AIRHTC(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double DH, int NR,
              int IFIN, double WA, double VISA, double CPA, double TCXA, double NT) {
  // Only type 1 uses the caller's DH. The other types pass fixed pattern lengths in metres, whose
  // ratio LA/LB matters as much as their size: about 0.236 for type 2, 2.22 for type 3 and 1.71
  // for type 4.
  switch (IFIN) {
    case 1:
      return JFIN1(unused, DO, ST, SL, FP, TF, TL, DH, NR, WA, VISA, CPA, TCXA, NT);
    case 2:
      return JFIN2(unused, DO, ST, SL, FP, TF, TL, 0.00108, 0.00458, NR, WA, VISA, CPA, TCXA, NT);
    case 3:
      return JFIN3(unused, DO, ST, SL, FP, TF, TL, 0.0022, 0.00099, NR, WA, VISA, CPA, TCXA, NT);
    case 4:
      return JFIN4(unused, DO, ST, SL, FP, TF, TL, 0.0024, 0.0014, NR, WA, VISA, CPA, TCXA, NT);
    default:
      return 0.0;
  }
}

double JFIN1(double, double DO, double ST, double SL, double FP, double TF, double TL, double DH, int NR, double WA,
             double VISA, double CPA, double TCXA, double NT) {
  const BankFlow f = bank_flow(DO, ST, FP, TF, TL, NR, WA, VISA, NT);
  const double lnRe = std::log(f.Re);
  double j;
  if (NR == 1) {
    // Published one-row plain-fin correlation (leading constant 0.108).
    j = 0.108 * std::pow(f.Re, -0.29) * std::pow(ST / SL, 1.9 - 0.23 * lnRe) * std::pow(FP / f.Dc, -1.084) *
        std::pow(FP / DH, -0.786) * std::pow(FP / ST, 0.126 * lnRe - 0.236);
  } else {
    const double N = f.N;
    // All four exponents depend on the flow through ln Re, so j is not a plain power of Re. With N
    // = 2, FP/Dc = 0.2 and Re = 1000, p3 = -0.361 - 0.0122 + 0.0053 = -0.368.
    const double p3 = -0.361 - 0.042 * N / lnRe + 0.158 * std::log(N * std::pow(FP / f.Dc, 0.41));
    const double p4 = -1.224 - 0.076 * std::pow(SL / DH, 1.42) / lnRe;
    const double p5 = -0.083 + 0.058 * N / lnRe;
    const double p6 = -5.735 + 1.21 * std::log(f.Re / N);
    j = 0.086 * std::pow(f.Re, p3) * std::pow(N, p4) * std::pow(FP / f.Dc, p5) * std::pow(FP / DH, p6) *
        std::pow(FP / ST, -0.93);
  }
  return coefficient_from_j(j, f, VISA, CPA, TCXA);
}

double JFIN2(double, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB, int NR,
             double WA, double VISA, double CPA, double TCXA, double NT) {
  const BankFlow f = bank_flow(DO, ST, FP, TF, TL, NR, WA, VISA, NT);
  const double N = f.N;
  const double lnRe = std::log(f.Re);
  // The fin surface is longer than the row pitch by 1/cos(theta). For 0.00108 over 0.00458, theta
  // is about 13.3 degrees and the length along the fin 1.027 SL.
  const double theta = std::atan(LA / LB);
  const double Dhf = fin_hydraulic_diameter(f, DO, ST, SL, SL / std::cos(theta), FP, TF, TL);
  const double j1 = -0.229 + 0.115 * std::pow(FP / f.Dc, 0.6) * std::pow(SL / Dhf, 0.54) * std::pow(N, -0.284) *
                                 std::log(0.5 * LA / LB);
  // The denominator vanishes near Re = 10 (ln 10 = 2.303), so the fit needs Re well above that.
  const double j2 = -0.251 + 0.232 * std::pow(N, 1.37) / (lnRe - 2.303);
  const double j3 = -0.439 * std::pow(FP / Dhf, 0.09) * std::pow(SL / ST, -1.75) * std::pow(N, -0.93);
  const double j4 = 0.502 * (lnRe - 2.54);
  const double j = 0.324 * std::pow(f.Re, j1) * std::pow(FP / SL, j2) * std::pow(LA / LB, j3) * std::pow(SL / ST, j4) *
                   std::pow(N, 0.428);
  return coefficient_from_j(j, f, VISA, CPA, TCXA);
}

double JFIN3(double, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB, int NR,
             double WA, double VISA, double CPA, double TCXA, double NT) {
  const BankFlow f = bank_flow(DO, ST, FP, TF, TL, NR, WA, VISA, NT);
  const double N = f.N;
  const double Fs = (FP - TF) / f.Dc;
  double j;
  // One or two rows take the second fit at any Re; three or more take it only above 700.
  if (NR > 2 && f.Re <= 700.0) {
    // This Reynolds number is built on the bare tube, not the collar, and feeds k3 alone. With DO
    // 0.0095 and Dc 0.0097, Re 700 corresponds to Reo 686.
    const double Reo = DO * f.Gmax / VISA;
    const double ln_pitch = std::log(ST / SL);
    const double k1 = -0.2555 - 0.0487 * N - 0.0312 / Fs;
    const double k2 = 0.9703 - 0.0455 * std::sqrt(f.Re) - 0.4986 * ln_pitch * ln_pitch;
    const double k3 = 5.5349 * Fs + 0.2405 - 0.003 * Reo;
    j = 0.9047 * std::pow(f.Re, k1) * std::pow(Fs, k2) * std::pow(ST / SL, k3) * std::pow(LA / LB, -0.0305) *
        std::pow(N, 0.0782);
  } else {
    const double ratio = LA / LB;
    const double k5 = 0.017 * ST / SL - 0.535 - 0.0107 * N;
    // Example: N = 4 and Re = 1600 give N/Re = 0.0025, so k6 = (-33.41 + 24.20) x 0.05 + 0.4115 =
    // -0.049.
    const double k6 = (5.5756 * std::log(N / f.Re) + 24.2028) * std::sqrt(N / f.Re) + 0.4115;
    const double k7 = (1.0491 * std::log(ratio) - 0.216 * ratio * ratio) * ratio + 0.2646;
    const double k8 = (0.0046 * std::log(f.Re) - 0.0433) * std::sqrt(f.Re) + 0.3749;
    j = 1.0691 * std::pow(f.Re, k5) * std::pow(Fs, k6) * std::pow(ratio, k7) * std::pow(N, k8);
  }
  return coefficient_from_j(j, f, VISA, CPA, TCXA);
}

double JFIN4(double, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB, int NR,
             double WA, double VISA, double CPA, double TCXA, double NT) {
  const BankFlow f = bank_flow(DO, ST, FP, TF, TL, NR, WA, VISA, NT);
  const double N = f.N;
  const double lnRe = std::log(f.Re);
  const double Dhf = fin_hydraulic_diameter(f, DO, ST, SL, SL, FP, TF, TL);
  double j;
  // Re of exactly 1000 takes the second fit. The two fits use different groups (FP/Dc below, FP/SL
  // above), so nothing here makes them meet at the switch.
  if (f.Re < 1000.0) {
    const double l1 = -0.991 - 0.1055 * std::pow(SL / ST, 3.1) * std::log(LB / LA);
    const double l2 = -0.7344 + 2.1059 * std::pow(N, 0.55) / (lnRe - 3.2);
    const double l3 = 0.08485 * std::pow(SL / ST, -4.4) * std::pow(N, -0.68);
    // Zero for a single row, which removes FP/SL from the fit.
    const double l4 = -0.1741 * std::log(N);
    j = 14.3117 * std::pow(f.Re, l1) * std::pow(FP / f.Dc, l2) * std::pow(LB / LA, l3) * std::pow(FP / SL, l4) *
        std::pow(SL / ST, -1.724);
  } else {
    const double l5 = -0.6027 + 0.02593 * std::pow(SL / Dhf, 0.52) * std::pow(N, -0.5) * std::log(LB / LA);
    const double l6 = -0.4776 + 0.40774 * std::pow(N, 0.7) / (lnRe - 4.4);
    const double l7 = -0.58655 * std::pow(FP / Dhf, 2.3) * std::pow(SL / ST, -1.6) * std::pow(N, -0.65);
    const double l8 = 0.0814 * (lnRe - 3.0);
    j = 1.1373 * std::pow(f.Re, l5) * std::pow(FP / SL, l6) * std::pow(LB / LA, l7) * std::pow(SL / ST, l8) *
        std::pow(N, 0.3545);
  }
  return coefficient_from_j(j, f, VISA, CPA, TCXA);
}

double JFIN0(double, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB, int NR,
             double WA, double VISA, double CPA, double TCXA, double NT) {
  const BankFlow f = bank_flow(DO, ST, FP, TF, TL, NR, WA, VISA, NT);
  const double N = f.N;
  const double lnRe = std::log(f.Re);
  const double m1 = -0.674 - 0.3769 * FP / f.Dc + 0.1316 * N / lnRe - 1.8857 * N / f.Re;
  const double m2 = 0.996 * N / lnRe - 0.0178 + 26.7 * N / f.Re;
  // With FP/Dc = 0.2 and Re = 1000 this is 1.865 - 2.080 + 0.249 = 0.034, so four rows raise j by
  // only about 5 percent through this factor.
  const double m3 = 1.865 - 14.37 / lnRe + 1244.03 * FP / (f.Dc * f.Re);
  const double j = 1.6409 * std::pow(f.Re, m1) * std::pow(LA / LB, 1.16) * std::pow(ST / SL, 1.37) *
                   std::pow(FP / f.Dc, m2) * std::pow(N, m3);
  return coefficient_from_j(j, f, VISA, CPA, TCXA);
}

double DHAIR(int ICOIL) {
  const CoilGeo& g = COILGEO;
  const auto k = static_cast<std::size_t>(ICOIL);
  const auto& rows = g.NTROW[k];
  // Rows are counted from 1; the scans skip entry 0.
  const int nmax = *std::max_element(rows.begin() + 1, rows.end());
  const int nmin = *std::min_element(rows.begin() + 1, rows.end());
  const double PT = g.PT[k];
  const double DO = g.DO[k];
  // Bank height in tube pitches: nmax - 0.25, or half a pitch more when the rows have equal tube
  // counts. Ten tubes give 9.75 or 10.25 pitches.
  double Hb = (nmax - 1 + 0.75) * PT;
  if (nmax == nmin) Hb += 0.5 * PT;
  // The fin count stays a real number. A 1 m tube with pitch 0.002 and thickness 0.0001 has 500
  // fins and 0.95 m of open length.
  const double nf = g.TLEN[k] / g.FPITCH[k];
  const double Lf = g.TLEN[k] - g.FTHK[k] * nf;
  const double nrow = static_cast<double>(g.NROW[k]);
  const double ntube = static_cast<double>(g.NTUBE[k]);
  // Four times the free flow area times the bank depth, over the wetted surface: both faces of the
  // fins less the tube holes, plus the tube wall left bare between fins.
  return 4.0 * nrow * g.PR[k] * (Hb * Lf - nmax * DO * Lf) /
         ((nrow * g.PR[k] * Hb - kQuarterPiSingle * DO * DO * ntube) * 2.0 * nf + kPiSingle * DO * ntube * Lf);
}

double FINEFF(double P1, double P2, double D, double TF, double KF, double HA) {
  const double XM = P1 / 2.0;
  const double XL = std::sqrt(P2 * P2 + XM * XM) / 2.0;
  const double r = D / 2.0;
  // Sorting the two half-distances keeps hi/lo at 1 or more, so the root below has an argument of
  // at least 0.7.
  const double lo = std::min(XM, XL);
  const double hi = std::max(XM, XL);
  const double Req_r = 1.27 * (lo / r) * std::sqrt(hi / lo - 0.3);
  const double phi = (Req_r - 1.0) * (1.0 + 0.35 * std::log(Req_r));
  // The factor 2 counts both fin faces. HA and KF are both in kW, so m is in 1/m. Example: HA
  // 0.06, KF 0.2 and TF 0.0001 give m = 77.5; with r 0.00485 and phi 2.42 the efficiency is
  // tanh(0.91)/0.91 = 0.79.
  const double m = std::sqrt(2.0 * HA / (KF * TF));
  const double mrphi = m * r * phi;
  // tanh(z)/z -> 1 - z^2/3 as z -> 0 (no air-side coefficient: an isothermal fin).
  if (std::fabs(mrphi) < 1e-6) return 1.0 - mrphi * mrphi / 3.0;
  return std::tanh(mrphi) / mrphi;
}

double HCONT(double DO, double FP, double TF) {
  const double fpi = 0.0254 / FP;  // fins per inch
  const double Dp = std::pow(0.009 * fpi * 44.2 / (DO / 0.0254), 0.75);
  // The inch factors cancel, leaving TF/FP to the power 1.25.
  const double Tp = std::pow((TF / 0.0254) * fpi, 1.25);
  const double hx = std::exp(2.889 * Dp * Tp + 6.902);  // Btu/(h ft2 F)
  // The constants amount to 1.6 times the converted hx. DO 0.009525, FP 0.002 and TF 0.0001 give
  // hx about 1607, or 9.13 kW/(m2 K), and a result of about 14.6.
  return 1.0 / (10.0 / (kBtuPerHourSquareFootF * hx) * 0.0625);
}

}  // namespace condenser
