/*
 * Checks the air-side coefficient, fin efficiency and bank geometry routines against formulas
 * written out again in the tests. A Bank holds the tube and fin dimensions and derives mass
 * velocity, Reynolds and Prandtl numbers from them. Each test builds its j factor from these,
 * turns it into a coefficient with Bank::h and compares that with the result of JFIN1, JFIN0 or
 * AIRHTC. FINEFF and HCONT are given all their inputs as arguments, whereas DHAIR reads the global
 * COILGEO, which its test has to fill first and put back afterwards.
 */
#include "correlations/air_side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "coil/coil_blocks.h"

namespace condenser {
namespace {

constexpr double kPi = std::numbers::pi;

// A plain-fin bank: 9.52 mm tubes on 25.4 x 22 mm pitches, 1.8 mm fin pitch.
struct Bank {
  double DO = 9.52e-3, ST = 25.4e-3, SL = 22.0e-3, FP = 1.8e-3, TF = 0.12e-3, TL = 0.5;
  // Energy is in kJ throughout: CPA in kJ/(kg K) and TCXA in kW/(m K), so Pr = 1.85e-5 x 1.006 /
  // 2.63e-5 = 0.708 is dimensionless and h comes out in kW/(m2 K).
  double WA = 0.2, VISA = 1.85e-5, CPA = 1.006, TCXA = 2.63e-5, NT = 20.0;
  double Dc() const { return DO + 2.0 * TF; }
  // Free area between the fin collars of NT tubes, less the share TF/FP blocked by the fins: 15.64
  // mm x 0.5 m x 0.9333 x 20 = 0.146 m2. With WA = 0.2 kg/s this gives Gmax = 1.37 kg/(m2 s) and
  // Re = 723.
  double Amin() const { return (ST - Dc()) * TL * (1.0 - TF / FP) * NT; }
  double Gmax() const { return WA / Amin(); }
  double Re() const { return Dc() * Gmax() / VISA; }
  double Pr() const { return VISA * CPA / TCXA; }
  // Colburn analogy: h = j G cp / Pr^(2/3), with the fits' exponent 0.66667.
  double h(double j) const { return j * Gmax() * CPA / std::pow(Pr(), 0.66667); }
  // SLfin enters the fin surface only; the flow length in the numerator stays SL. A flat fin
  // passes SL itself, a wavy one the longer path along its slope.
  double Dhf(double SLfin) const {
    return 4.0 * Amin() * SL /
           ((SLfin * ST - kPi * Dc() * Dc() / 4.0) * 2.0 * TL / FP + kPi * DO * TL * (1.0 - TF / FP));
  }
};

TEST(Jfin1, OneRowFollowsThePublishedPlainFinCorrelation) {
  const Bank b;
  // At Re = 723, L = 6.58, so the exponent of ST/SL is 1.9 - 0.23 L = 0.39, that of FP/ST is 0.59,
  // and j comes to about 0.033.
  const double DH = 3.0e-3, Re = b.Re(), L = std::log(Re);
  // Plain fins, one row: j = 0.108 Re^-0.29 (Pt/Pl)^P1 (Fp/Dc)^-1.084 (Fp/Dh)^-0.786 (Fp/Pt)^P2.
  const double j = 0.108 * std::pow(Re, -0.29) * std::pow(b.ST / b.SL, 1.9 - 0.23 * L) *
                   std::pow(b.FP / b.Dc(), -1.084) * std::pow(b.FP / DH, -0.786) *
                   std::pow(b.FP / b.ST, -0.236 + 0.126 * L);
  // The tolerance is relative to the expected value, so only rounding may separate the two; a
  // changed constant or exponent in either copy shows up.
  EXPECT_NEAR(JFIN1(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, DH, 1, b.WA, b.VISA, b.CPA, b.TCXA, b.NT), b.h(j),
              1e-12 * b.h(j));
  EXPECT_GT(j, 0.005);  // a plausible plain-fin j near Re 700
  EXPECT_LT(j, 0.05);
}

TEST(Jfin1, SeveralRowsFollowThePublishedPlainFinCorrelation) {
  const Bank b;
  // N is a double because it enters logarithms, powers and divisions; the routine itself gets the
  // row count as the integer 3. L = ln Re is a divisor in P3, P4 and P5, so these exponents have
  // no value at Re = 1.
  const double DH = 3.0e-3, Re = b.Re(), L = std::log(Re), N = 3.0;
  const double P3 = -0.361 - 0.042 * N / L + 0.158 * std::log(N * std::pow(b.FP / b.Dc(), 0.41));
  const double P4 = -1.224 - 0.076 * std::pow(b.SL / DH, 1.42) / L;
  const double P5 = -0.083 + 0.058 * N / L;
  // Re/N = 241 here, which gives P6 = -5.735 + 1.21 x 5.48 = 0.90; the exponent changes sign at a
  // lower Re per row.
  const double P6 = -5.735 + 1.21 * std::log(Re / N);
  const double j = 0.086 * std::pow(Re, P3) * std::pow(N, P4) * std::pow(b.FP / b.Dc(), P5) * std::pow(b.FP / DH, P6) *
                   std::pow(b.FP / b.ST, -0.93);
  EXPECT_NEAR(JFIN1(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, DH, 3, b.WA, b.VISA, b.CPA, b.TCXA, b.NT), b.h(j),
              1e-12 * b.h(j));
}

TEST(Jfin2, MatchesItsCorrelation) {
  const Bank b;
  // AIRHTC has no arguments for LA and LB, so these two must equal the values it uses for fin type
  // 2; changing them on one side alone breaks the match.
  const double LA = 0.00108, LB = 0.00458, N = 2.0, Re = b.Re(), L = std::log(Re);
  // LA/LB is the slope of the wave, so the fin is longer than its flat projection by
  // 1/cos(atan(0.236)) = 1.027: 22.6 mm instead of 22 mm.
  const double Dhf = b.Dhf(b.SL / std::cos(std::atan(LA / LB)));
  const double J1 = -0.229 + 0.115 * std::pow(b.FP / b.Dc(), 0.6) * std::pow(b.SL / Dhf, 0.54) * std::pow(N, -0.284) *
                                 std::log(0.5 * LA / LB);
  // The divisor L - 2.303 vanishes at Re = 10, far below the 723 of this bank.
  const double J2 = -0.251 + 0.232 * std::pow(N, 1.37) / (L - 2.303);
  const double J3 = -0.439 * std::pow(b.FP / Dhf, 0.09) * std::pow(b.SL / b.ST, -1.75) * std::pow(N, -0.93);
  const double J4 = 0.502 * (L - 2.54);
  const double j = 0.324 * std::pow(Re, J1) * std::pow(b.FP / b.SL, J2) * std::pow(LA / LB, J3) *
                   std::pow(b.SL / b.ST, J4) * std::pow(N, 0.428);
  // The hydraulic diameter goes in as 0.0 because the expected j for this fin type does not
  // contain it. The 2, 2 that follow are the row count and the fin type.
  const double h = AIRHTC(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, 0.0, 2, 2, b.WA, b.VISA, b.CPA, b.TCXA, b.NT);
  EXPECT_NEAR(h, b.h(j), 1e-12 * b.h(j));
}

TEST(Jfin3, BranchesOnRowsAndReynoldsNumber) {
  const Bank b;  // Re about 720
  const double LA = 0.0022, LB = 0.00099, Re = b.Re(), Fs = (b.FP - b.TF) / b.Dc();
  // Guards the precondition of the loop below: with three rows the upper form applies only from Re
  // 700, and the bank clears that by little. A small change to its dimensions or air flow could
  // move it to the other branch.
  ASSERT_GT(Re, 700.0);
  auto upper = [&](double N) {
    const double r = LA / LB;
    const double K5 = 0.017 * b.ST / b.SL - 0.535 - 0.0107 * N;
    const double K6 = (5.5756 * std::log(N / Re) + 24.2028) * std::sqrt(N / Re) + 0.4115;
    const double K7 = (1.0491 * std::log(r) - 0.216 * r * r) * r + 0.2646;
    const double K8 = (0.0046 * std::log(Re) - 0.0433) * std::sqrt(Re) + 0.3749;
    return 1.0691 * std::pow(Re, K5) * std::pow(Fs, K6) * std::pow(r, K7) * std::pow(N, K8);
  };
  // Two and three rows share one formula here, so only N differs between the passes.
  for (int rows : {2, 3}) {
    const double h = AIRHTC(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, 0.0, rows, 3, b.WA, b.VISA, b.CPA, b.TCXA, b.NT);
    EXPECT_NEAR(h, b.h(upper(rows)), 1e-12 * h) << rows << " rows";
  }
  // Below Re 700 with three rows: the low-Reynolds form.
  Bank slow;
  // Three quarters of the air flow scales Re from 723 to 542, below the switch at 700. The
  // geometry is unchanged, which is why Fs from the first bank still holds.
  slow.WA = 0.15;
  const double Re2 = slow.Re(), N = 3.0;
  // Reo is built on the bare tube diameter DO, while Re uses the collar diameter Dc; here they are
  // about 529 and 542.
  const double Reo = slow.DO * slow.Gmax() / slow.VISA, lp = std::log(slow.ST / slow.SL);
  const double K1 = -0.2555 - 0.0487 * N - 0.0312 / Fs;
  const double K2 = 0.9703 - 0.0455 * std::sqrt(Re2) - 0.4986 * lp * lp;
  const double K3 = 5.5349 * Fs + 0.2405 - 0.003 * Reo;
  const double j = 0.9047 * std::pow(Re2, K1) * std::pow(Fs, K2) * std::pow(slow.ST / slow.SL, K3) *
                   std::pow(LA / LB, -0.0305) * std::pow(N, 0.0782);
  const double h = AIRHTC(0.0, slow.DO, slow.ST, slow.SL, slow.FP, slow.TF, slow.TL, 0.0, 3, 3, slow.WA, slow.VISA,
                          slow.CPA, slow.TCXA, slow.NT);
  EXPECT_NEAR(h, slow.h(j), 1e-12 * h);
}

TEST(Jfin4, BothReynoldsRanges) {
  const double LA = 0.0024, LB = 0.0014, N = 2.0;
  // The two flows fall on either side of the switch at Re 1000: 0.2 gives 723 and 0.4 gives 1446.
  for (double WA : {0.2, 0.4}) {
    Bank b;
    b.WA = WA;
    const double Re = b.Re(), L = std::log(Re), Dhf = b.Dhf(b.SL);
    double j;
    if (Re < 1000.0) {
      // LB/LA is 0.583, so its logarithm is negative. The ratio is inverted compared with fin
      // types 2 and 3, which use LA/LB.
      const double L1 = -0.991 - 0.1055 * std::pow(b.SL / b.ST, 3.1) * std::log(LB / LA);
      const double L2 = -0.7344 + 2.1059 * std::pow(N, 0.55) / (L - 3.2);
      const double L3 = 0.08485 * std::pow(b.SL / b.ST, -4.4) * std::pow(N, -0.68);
      const double L4 = -0.1741 * std::log(N);
      j = 14.3117 * std::pow(Re, L1) * std::pow(b.FP / b.Dc(), L2) * std::pow(LB / LA, L3) * std::pow(b.FP / b.SL, L4) *
          std::pow(b.SL / b.ST, -1.724);
    } else {
      const double L5 = -0.6027 + 0.02593 * std::pow(b.SL / Dhf, 0.52) * std::pow(N, -0.5) * std::log(LB / LA);
      const double L6 = -0.4776 + 0.40774 * std::pow(N, 0.7) / (L - 4.4);
      const double L7 = -0.58655 * std::pow(b.FP / Dhf, 2.3) * std::pow(b.SL / b.ST, -1.6) * std::pow(N, -0.65);
      const double L8 = 0.0814 * (L - 3.0);
      j = 1.1373 * std::pow(Re, L5) * std::pow(b.FP / b.SL, L6) * std::pow(LB / LA, L7) * std::pow(b.SL / b.ST, L8) *
          std::pow(N, 0.3545);
    }
    const double h = AIRHTC(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, 0.0, 2, 4, b.WA, b.VISA, b.CPA, b.TCXA, b.NT);
    EXPECT_NEAR(h, b.h(j), 1e-12 * h) << "Re " << Re;
  }
}

TEST(Jfin0, MatchesItsCorrelation) {
  const Bank b;
  const double LA = 0.002, LB = 0.001, N = 2.0, Re = b.Re(), L = std::log(Re);
  const double M1 = -0.674 - 0.3769 * b.FP / b.Dc() + 0.1316 * N / L - 1.8857 * N / Re;
  const double M2 = 0.996 * N / L - 0.0178 + 26.7 * N / Re;
  const double M3 = 1.865 - 14.37 / L + 1244.03 * b.FP / (b.Dc() * Re);
  const double j = 1.6409 * std::pow(Re, M1) * std::pow(LA / LB, 1.16) * std::pow(b.ST / b.SL, 1.37) *
                   std::pow(b.FP / b.Dc(), M2) * std::pow(N, M3);
  // JFIN0 is called directly because AIRHTC supports types 1 to 4 only; unlike AIRHTC it takes LA
  // and LB as arguments, so the test is free to choose them.
  const double h = JFIN0(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, LA, LB, 2, b.WA, b.VISA, b.CPA, b.TCXA, b.NT);
  EXPECT_NEAR(h, b.h(j), 1e-12 * h);
}

TEST(Airhtc, UnknownFinTypeGivesZeroWithoutAsking) {
  const Bank b;
  // Captures standard output so that a prompt or message from the unknown type would be noticed.
  // The capture ends only after both calls, so one check covers them.
  testing::internal::CaptureStdout();
  for (int ifin : {0, 5}) {
    EXPECT_EQ(AIRHTC(0.0, b.DO, b.ST, b.SL, b.FP, b.TF, b.TL, 3e-3, 2, ifin, b.WA, b.VISA, b.CPA, b.TCXA, b.NT), 0.0);
    EXPECT_FALSE(fin_type_supported(ifin));
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (int ifin = 1; ifin <= 4; ++ifin) EXPECT_TRUE(fin_type_supported(ifin));
}

// Annular fin of inner radius r1 and corrected outer radius r2 with an
// adiabatic tip: the exact Bessel-function efficiency.
double annular_fin_efficiency(double m, double r1, double r2) {
  // Needs m > 0 and r2 > r1: K grows without bound at zero argument, and the prefactor divides by
  // m and by r2^2 - r1^2.
  const double num = std::cyl_bessel_k(1, m * r1) * std::cyl_bessel_i(1, m * r2) -
                     std::cyl_bessel_i(1, m * r1) * std::cyl_bessel_k(1, m * r2);
  const double den = std::cyl_bessel_i(0, m * r1) * std::cyl_bessel_k(1, m * r2) +
                     std::cyl_bessel_k(0, m * r1) * std::cyl_bessel_i(1, m * r2);
  return 2.0 * r1 / (m * (r2 * r2 - r1 * r1)) * num / den;
}

TEST(Fineff, SchmidtClosedFormAndTheExactAnnularFin) {
  const double P1 = 25.4e-3, P2 = 22.0e-3, D = 9.76e-3, TF = 0.12e-3, KF = 0.204;
  // XM is half the pitch P1 and XL half the distance to the nearest tube of the staggered next
  // row. For these pitches both are 12.70 mm, so hi/lo is practically 1.
  const double r = D / 2.0, XM = P1 / 2.0, XL = std::hypot(P2, XM) / 2.0;
  const double lo = std::min(XM, XL), hi = std::max(XM, XL);
  // Radius of the round fin that stands in for the hexagonal cell around a tube: 1.27 x 12.7 mm x
  // sqrt(0.7) = 13.5 mm, or 2.77 times r.
  const double Req = r * 1.27 * (lo / r) * std::sqrt(hi / lo - 0.3);
  const double phi = (Req / r - 1.0) * (1.0 + 0.35 * std::log(Req / r));
  for (double HA : {0.02, 0.06, 0.15}) {
    // HA and KF are both in kW units, so m is in 1/m. For HA = 0.06, m = 70.0, the tanh argument
    // is 0.82 and the efficiency about 0.82.
    const double m = std::sqrt(2.0 * HA / (KF * TF));
    const double eta = std::tanh(m * r * phi) / (m * r * phi);
    EXPECT_NEAR(FINEFF(P1, P2, D, TF, KF, HA), eta, 1e-14) << HA;
    // Both sides use the same Req, so the 0.02 covers only the error of the tanh form against the
    // Bessel solution, not that of replacing the hexagon by a circle.
    EXPECT_NEAR(FINEFF(P1, P2, D, TF, KF, HA), annular_fin_efficiency(m, r, Req), 0.02) << HA;
  }
}

TEST(Fineff, TendsToOneWithoutAirSideCoefficient) {
  // The closed form is 0/0 at a zero coefficient, so the value 1 cannot come from the formula
  // itself. The next check approaches the limit: at 1e-14 the tanh argument is about 3.3e-7 and
  // the efficiency differs from 1 by some 4e-14.
  EXPECT_EQ(FINEFF(25.4e-3, 22e-3, 9.76e-3, 1.2e-4, 0.204, 0.0), 1.0);
  EXPECT_NEAR(FINEFF(25.4e-3, 22e-3, 9.76e-3, 1.2e-4, 0.204, 1e-14), 1.0, 1e-12);
}

TEST(Hcont, InchPoundFit) {
  const double DO = 9.52e-3, FP = 1.8e-3, TF = 0.12e-3;
  // Fins per inch, 14.1 here. DO and TF are converted to inches as well, since the fit's constants
  // belong to those units.
  const double fpi = 0.0254 / FP;
  const double Dp = std::pow(0.009 * fpi * 44.2 / (DO / 0.0254), 0.75);
  const double Tp = std::pow(TF / 0.0254 * fpi, 1.25);
  const double hx = std::exp(2.889 * Dp * Tp + 6.902);  // Btu/(h ft2 F)
  // 5.678263e-3 converts Btu/(h ft2 F) to kW/(m2 K).
  EXPECT_NEAR(HCONT(DO, FP, TF), hx * 5.678263e-3 / 0.625, 1e-9 * hx);
}

TEST(Dhair, HydraulicDiameterOfTheBank) {
  // DHAIR takes only a slot number and reads the rest from COILGEO, so the whole block is copied
  // and put back at the end to keep later tests unaffected. The checks are EXPECT, not ASSERT, so
  // a mismatch still reaches the restoring line.
  CoilGeo saved = COILGEO;
  CoilGeo& g = COILGEO;
  const int k = 2;
  g.DO[k] = 9.52e-3;
  g.PT[k] = 25.4e-3;
  g.PR[k] = 22e-3;
  g.TLEN[k] = 0.5;
  g.FPITCH[k] = 1.8e-3;
  g.FTHK[k] = 0.12e-3;
  g.NROW[k] = 2;
  g.NTUBE[k] = 23;
  // Rows count from 1, entry 0 being a filler: 12 and 11 tubes, which add up to the NTUBE of 23.
  g.NTROW[k] = {0, 12, 11, 0, 0, 0};
  auto expected = [&](double Hb, double nmax) {
    // nf is the number of fins, 278, and Lf the tube length left bare between them, 0.467 m.
    const double nf = 0.5 / 1.8e-3, Lf = 0.5 - 0.12e-3 * nf, DO = 9.52e-3;
    return 4.0 * 2 * 22e-3 * (Hb * Lf - nmax * DO * Lf) /
           ((2 * 22e-3 * Hb - kPi / 4.0 * DO * DO * 23) * 2.0 * nf + kPi * DO * 23 * Lf);
  };
  EXPECT_NEAR(DHAIR(k), expected((12 - 1 + 0.75) * 25.4e-3, 12), 1e-7 * DHAIR(k));
  // With equal rows the expected height gains half a pitch, from 11.75 to 12.25 pitches. NTUBE and
  // NROW stay at 23 and 2, and the expected value uses the same numbers.
  g.NTROW[k] = {0, 12, 12, 12, 12, 12};
  EXPECT_NEAR(DHAIR(k), expected((12 - 1 + 0.75 + 0.5) * 25.4e-3, 12), 1e-7 * DHAIR(k));
  COILGEO = saved;
}

}  // namespace
}  // namespace condenser
