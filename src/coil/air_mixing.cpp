#include "coil/air_mixing.h"

#include <array>
#include <cmath>
#include <limits>

#include "coil/coil_blocks.h"
#include "correlations/constants.h"
#include "platform/console.h"
#include "platform/fortran_format.h"

namespace condenser {

namespace {

// The mixing works in inch-pound units (psia, lb/s, degF, Btu/s).
constexpr double kKpaPerPsi = 6.893;
constexpr double kLbPerKg = 2.205;
constexpr double kCpDryAir = 0.24;        // Btu/(lb F)
constexpr double kCpVapour = 0.444;       // Btu/(lb F)
constexpr double kHeatVaporisation = 1061.0;  // Btu/lb at 0 F
constexpr double kBoilingF = 212.0;
constexpr double kMolarMassRatio = 0.62198;  // water / dry air
constexpr int kMaxMixSteps = 20;

double to_fahrenheit(double t_kelvin) { return (t_kelvin - kZeroCelsius) * 9.0 / 5.0 + 32.0; }
double to_kelvin(double t_fahrenheit) { return (t_fahrenheit - 32.0) * 5.0 / 9.0 + kZeroCelsius; }

// Saturation humidity ratio at tf (degF) and p_psia; no limit once the
// water vapour pressure reaches the air pressure.
double saturation_humidity(double tf, double p_psia) {
  const double x = 1000.0 / (tf + 459.67);
  const double ps = std::exp(13.4353 + x * (-5.0988 + x * (-1.6896 + 0.17829 * x)));
  if (ps >= p_psia) return std::numeric_limits<double>::max();
  return kMolarMassRatio * ps / (p_psia - ps);
}

// Temperature (degF) at which saturated air plus the condensed water carries
// the enthalpy flow h; w_sat returns the saturation humidity found.
double condensing_temperature(double tf_start, double h, double m, double water, double p_psia, double& w_sat) {
  double tf = tf_start + 1.0;
  double tf_prev = tf, r_prev = 0.0;
  const double tolerance = 0.00001 * (h != 0.0 ? std::fabs(h) : m);
  double r = 0.0;
  for (int n = 1; n <= kMaxMixSteps; ++n) {
    w_sat = saturation_humidity(tf, p_psia);
    // The last term is the condensed water's enthalpy, about tf - 32 Btu/lb.
    r = h - m * (kCpDryAir * tf + w_sat * (kHeatVaporisation + kCpVapour * tf)) -
        (1.002 * tf - 32.01) * (water - m * w_sat);
    if (std::fabs(r) < tolerance) return tf;
    double step = r >= 0.0 ? 0.2 : -0.2;
    if (n > 1 && r_prev != r) step = (tf - tf_prev) * r / (r_prev - r);
    tf_prev = tf;
    r_prev = r;
    tf += step;
  }
  platform::write_line(platform::free_line(" MIXAIR, Loop MIX50 did not converge;", r, "   ", h));
  return tf;
}

}  // namespace

void MIXAIR(double P, double M1, double T1, double W1, double M2, double T2, double W2, double& M, double& T,
            double& W, double& MC) {
  const double p_psia = P / kKpaPerPsi;
  const double m1 = kLbPerKg * M1 / (1.0 + W1);
  const double m2 = kLbPerKg * M2 / (1.0 + W2);
  const double tf1 = to_fahrenheit(T1);
  const double tf2 = to_fahrenheit(T2);
  const double m = m1 + m2;
  if (!(m > 0.0)) {  // no dry air in either stream: nothing to weight by
    M = 0.0;
    T = 0.5 * (T1 + T2);
    W = 0.5 * (W1 + W2);
    MC = 0.0;
    return;
  }
  const bool boiling = tf1 > kBoilingF || tf2 > kBoilingF;
  const double h = m1 * (kCpDryAir * tf1 + W1 * (kHeatVaporisation + kCpVapour * tf1)) +
                   m2 * (kCpDryAir * tf2 + W2 * (kHeatVaporisation + kCpVapour * tf2));
  const double water = m1 * W1 + m2 * W2;
  W = boiling ? 0.0 : water / m;
  double tf = (h / m - kHeatVaporisation * W) / (kCpDryAir + kCpVapour * W);
  double condensate = 0.0;
  const double w_sat = boiling ? 0.0 : saturation_humidity(tf, p_psia);
  if (!(W < w_sat + 0.0001)) {
    double w_found = w_sat;
    tf = condensing_temperature(tf, h, m, water, p_psia, w_found);
    W = w_found;
    condensate = water - m * w_found;
  }
  T = to_kelvin(tf);
  M = m * (1.0 + W) / kLbPerKg;
  MC = condensate / kLbPerKg;
}

void ITERAVG(int MODE, int ISLOT, double XNEW, double& XOUT) {
  // Per slot: the value recorded at the last recording call and the one before.
  static thread_local std::array<double, kMaxTubes + 1> last{}, previous{};
  XOUT = XNEW;
  if (ISLOT < 1 || ISLOT > kMaxTubes) return;
  if (MODE == 1) {
    last[ISLOT] = previous[ISLOT] = 1e11;
    return;
  }
  if (MODE < 3) return;
  previous[ISLOT] = last[ISLOT];
  last[ISLOT] = XNEW;
  if (MODE >= 4) XOUT = 0.5 * (XNEW + previous[ISLOT]);
}

void AIRINL(int ICOIL, int& ITUBE, int IPASS, double PAIR, double MAIR, double AW, double BW) {
  const int k = ICOIL;
  auto& t_in = TUBEAIR.TAIRT[k][1];
  auto& w_in = TUBEAIR.WAIRT[k][1];
  const auto& t_out = TUBEAIR.TAIRT[k][2];
  const auto& w_out = TUBEAIR.WAIRT[k][2];
  const auto& dist = AIRDIST;
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    if (CIRCUIT->ROW[k][i] == 1) continue;
    const int u = dist.IUP1[k][i];
    const int v = dist.IUP2[k][i];
    if (u < 1) continue;  // no tube in front (a row behind an empty row 1)
    if (dist.FUP1[k][i] > 0.99 && dist.FUP2[k][i] < 0.01) {
      t_in[i] = AW * t_in[i] + BW * t_out[u];
      w_in[i] = AW * w_in[i] + BW * w_out[u];
      continue;
    }
    double t_new = t_out[u];
    double w_new = w_out[u];
    if (v == 0) {
      w_in[i] = AW * w_new + BW * w_new;
    } else {
      double m_mix = 0.0, condensate = 0.0;
      MIXAIR(PAIR, dist.FUP1[k][i] * dist.AIRFR[k][u] * MAIR, t_out[u], w_out[u],
             dist.FUP2[k][i] * dist.AIRFR[k][v] * MAIR, t_out[v], w_out[v], m_mix, t_new, w_new, condensate);
      w_in[i] = AW * w_in[i] + BW * w_new;
    }
    ITUBE = i;
    ITERAVG(IPASS, i, t_new, t_in[i]);
  }
  ITUBE = COILGEO.NTUBE[k] + 1;
}

}  // namespace condenser
