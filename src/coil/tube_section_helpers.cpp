#include <algorithm>
#include <cmath>

#include "coil/tube_sections.h"

namespace condenser {

double damped_mean(double value, double previous, int it) {
  if (it < 11) return value;
  return (value + (it - 10) * previous) / (it - 9);
}

namespace {
// Whole kelvins of a span as a count: an unknown span (NaN) counts 0, and a
// span beyond any coil's (over 5000 K) counts as 5000.
int whole_kelvins(double span) {
  if (!(span > 0.0)) return 0;
  return static_cast<int>(std::trunc(std::min(span, 5000.0)));
}
}  // namespace

int superheated_substeps(double TIN, double TOUT, bool supercritical) {
  int n = 2 * whole_kelvins(std::abs(TIN - TOUT));
  if (n < 5) n = 4;
  if (supercritical) n *= 2;
  return n;
}

int subcooled_substeps(double TIN, double TAI) {
  const int n = whole_kelvins(TIN - TAI);
  return n >= 2 ? n : 1;
}

int liquid_span_substeps(double TIN, double TAI) { return whole_kelvins(TIN - TAI); }

namespace {
// Share of the air's ideal heat exchanged over the whole piece.
double air_side_share(double UA, double C_air) { return 1.0 - std::exp(-UA / C_air); }
}  // namespace

double cross_flow_length_fraction(double Q, double TAI, double TIN, double cp_r, double WR, double UA,
                                  double C_air) {
  if (!(C_air > 0.0) || !(UA > 0.0)) return 1.0;
  double r = std::abs(Q / ((TAI - TIN) * cp_r * WR));
  if (!(r < 1.0)) r = 0.99;  // also catches a zero temperature difference (r infinite or NaN)
  return -cp_r * WR * std::log(1.0 - r) / (air_side_share(UA, C_air) * C_air);
}

double isothermal_length_fraction(double Q, double TAI, double TIN, double UA, double C_air) {
  if (!(C_air > 0.0) || !(UA > 0.0)) return 1.0;
  return Q / (C_air * (TIN - TAI) * air_side_share(UA, C_air));
}

double air_exit_temperature(double TAI, double Q, double WA, double CPA) {
  const double capacity = WA * CPA;
  if (!(capacity > 0.0)) return TAI;
  return TAI + Q / capacity;
}

}  // namespace condenser
