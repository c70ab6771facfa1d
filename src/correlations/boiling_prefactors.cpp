/*
 * Computes a nucleate-boiling prefactor for each pure component from its saturated properties at 0
 * degC and keeps the results per thread in BOILPF. NBPREF drives the work: it forces one component
 * at a time, turns molar library properties into mass-based ones and feeds the bubble size scale
 * into the power-law product. HOSTNC must already describe the mixture, and a thread sees only the
 * values from its own run.
 */
#include "correlations/boiling_prefactors.h"

#include <cmath>

#include "correlations/single_precision.h"
#include "correlations/tube_side.h"
#include "props/access/library_setup.h"
#include "props/access/property_access.h"

namespace condenser {

thread_local constinit BoilPf BOILPF;

namespace {

// Bubble departure size 0.511 sqrt(2 sigma / ((rho_l - rho_v) g)); factor and
// g = 9.81 m/s2 single-precision values.
constexpr double kBubbleSizeFactor = 0.5110000120475888;  // 0.511
constexpr double kGravitySingle = 9.8100004196167;        // 9.81 m/s2

// Boiling prefactor 207 (k_l / d_b)^0.255 (rho_v / rho_l)^0.581 Pr_l^0.533; the
// exponents are single-precision values.
constexpr double kPrefactorFactor = 207.0;
constexpr double kConductionExponent = 0.2549999952316284;  // 0.255
constexpr double kDensityExponent = 0.5809999704360962;     // 0.581
constexpr double kPrandtlExponent = 0.5329999923706055;     // 0.533

}  // namespace

// Needs rho_l above rho_v, since the root fails once the densities meet. With sigma = 0.01 N/m and
// a difference of 1200 kg/m3 the result is about 0.00067 m.
double bubble_size_scale(double sigma, double rho_l, double rho_v) {
  return kBubbleSizeFactor * std::sqrt(2.0 * sigma / ((rho_l - rho_v) * kGravitySingle));
}

double boiling_prefactor(double k_l, double d_b, double rho_l, double rho_v, double Pr_l) {
  return kPrefactorFactor * std::pow(k_l / d_b, kConductionExponent) * std::pow(rho_v / rho_l, kDensityExponent) *
         std::pow(Pr_l, kPrandtlExponent);
}

void NBPREF() {
  constexpr double kT0 = kKelvinSingle;  // the prefactors are taken at 0 degC
  double lowest_boiling = 10000.0;
  for (int c = 1; c <= HOSTNC.NC; ++c) {
    RSTNC(c);
    CompVec x{}, y{};
    x[static_cast<std::size_t>(c)] = y[static_cast<std::size_t>(c)] = 1.0;
    double M = 0, ttrp = 0, tnbp = 0, tc = 0, pc = 0, dc = 0, zc = 0, acf = 0, dip = 0, rgas = 0;
    FLDINFO(c, M, ttrp, tnbp, tc, pc, dc, zc, acf, dip, rgas);
    REFCOMP.WM[static_cast<std::size_t>(c)] = M;
    // The strict comparison lets the lower index win a tie.
    if (tnbp < lowest_boiling) {
      lowest_boiling = tnbp;
      BOILPF.ICMIN = c;
      BOILPF.PFMIN = pc;
    }
    double P = 0, vl = 0, vv = 0, sigma = 0, mu_l = 0, k_l = 0, h = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    SATTW(kT0, x, y, P, vl, vv, true, ierr);
    // g/mol over L/mol gives kg/m3: 100 / 0.08 = 1250.
    const double rho_l = M / vl, rho_v = M / vv;
    HNBFAC(kT0, tc, 1.0 / dc, sigma);
    TRNIN(HOSTNC.ICOMP, kT0, P, vl, x, mu_l, k_l, kLiquidPhase);
    HTVW(kFullProperties, kT0, vl, x, h, cv, cp, w);
    // cp / M is in kJ/(kg K), which cancels against Pa s and kW/(m K) to leave a pure number.
    const double Pr_l = (cp / M) * mu_l / k_l;
    BOILPF.PF[static_cast<std::size_t>(c)] =
        boiling_prefactor(k_l, bubble_size_scale(sigma, rho_l, rho_v), rho_l, rho_v, Pr_l);
  }
  // Without this reset, later property calls would still see the last component alone.
  RSTNC(0);
}

}  // namespace condenser
