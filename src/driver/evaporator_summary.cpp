// Evaporator simulation summary of the whole-system variant.
#include <algorithm>
#include <string>
#include <utility>

#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "correlations/moist_air.h"
#include "driver/material_block.h"
#include "driver/record.h"
#include "driver/summary.h"
#include "driver/summary_units.h"
#include "driver/system_blocks.h"
#include "platform/fixed_text.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

namespace {

using namespace summary_units;

constexpr double kLbhPerKgs = 7936.639308929443;  // lb/h per kg/s
constexpr double kSuperheatedTube = 0.9999;       // outlet quality from which a tube shows superheat
// Humidity values are wrapped after this many per output line; the temperatures above them are not
// wrapped.
constexpr int kHumidityPerLine = 4;
constexpr int kIndoorSlot = 1;

std::string letter_of(const Units& u) { return std::string(1, u.letter); }

void head(platform::LineWriter& out, int k) {
  out.write_line(" ");
  out.write_line(Record().x(1).a(" -----------------------EVAPORATOR SIMULATION SUMMARY").a("------------------------"));
  out.write_line(" ");
  out.write_line(
      Record().a("  Coil: ").a(COILGEO.TITLE[kIndoorSlot], 50).x(1).a(" Number of slabs:").i(COILGEO.NSECT[k], 2));
  out.write_line(" ");
  out.write_line(Record().a("  REFRIGERANT: ").a(TABLEGRID.TITLE, 80));
  out.write_line("");
  out.write_line("  REFRIGERANT SIDE");
}

// A capacity line: kW in SI, Btu/h in inch-pound.
Record capacity_line(const char* label, double kw, const Units& u) {
  // The two branches use different widths but line up: starting at column 37, both put the decimal
  // point in column 44 and the unit bracket in column 49. Change a width and the blanks before its
  // unit together.
  Record r;
  r.a("  ").a(label).t(37);
  if (u.si) return r.f(kw, 11, 3).a(" [kW]");
  return r.f(kw / kKwPerBtuh, 9, 1).a("   [Btu/h]");
}

// INDRES holds the capacities of one slab, so each is multiplied by the slab count. The flow rmass
// and the fan power are printed without that factor, so they must already be totals for the coil.
void heat_rates(platform::LineWriter& out, int k, double rmass, const Units& u) {
  const IndRes& r = INDRES;
  const int n = COILGEO.NSECT[k];
  const double flow = u.si ? 3600.0 * rmass : rmass * kLbhPerKgs;
  out.write_line(Record().a("  Refrigerant mass flow rate:").t(37).f(flow, 9, 1).x(3).a(u.mass_flow, 7));
  // Fan power is stored in W and brought to kW so that it can be subtracted from the capacities;
  // 300 W against 12 kW total leaves 11.7 kW. Fan heat warms the air, so it reduces the sensible
  // and total figures but not the latent one.
  const double fan = COILGEO.FANPWR[k] / 1000.0;
  const double sensible = r.QSEN * n, latent = r.QLAT * n, total = r.QTOT * n;
  out.write_line(capacity_line("HX sensible capacity:", sensible, u));
  out.write_line(capacity_line("HX latent capacity:", latent, u));
  out.write_line(capacity_line("HX total capacity:", total, u));
  out.write_line(Record().a("  Fan power:").t(37).f(fan, 11, 3).a(" [kW]"));
  out.write_line(capacity_line("Sensible capacity with fan heat:", sensible - fan, u));
  out.write_line(capacity_line("Total capacity with fan heat:", total - fan, u));
}

// Returns the outlet saturated temperature in display units.
double refrigerant_states(platform::LineWriter& out, const Units& u) {
  const IndRes& r = INDRES;
  const std::string letter = letter_of(u);
  const double tin = u.temperature(r.TRIN), tout = u.temperature(r.TROUT), sup = u.difference(r.TSUP);
  // Superheat is converted as a difference, without the scale's zero offset, so it can be
  // subtracted in display units: an outlet at 50 F with 9 F superheat gives 41 F. The outlet tube
  // table reuses this value.
  const double tsat = tout - sup;
  out.write_line(Record().a("  Outlet saturated temp. and superheat:").t(40).f(tsat, 6, 1).f(sup, 9, 1).a("     [").a(
      letter).a("]"));
  out.write_line(
      Record().a("  Inlet and outlet temperatures:").t(37).f(tin, 9, 1).f(tout, 9, 1).t(60).a("[").a(letter).a("]"));
  out.write_line(Record()
                     .a("  Inlet and outlet pressures:").t(37)
                     .f(u.pressure_of(r.PRIN), 9, 1).f(u.pressure_of(r.PROUT), 9, 1).x(2).a(u.pressure, 6));
  out.write_line(Record().a("  Inlet and outlet qualities:").t(39).f(r.X1, 9, 3).f(r.X2, 9, 3));
  return tsat;
}

void air_side(platform::LineWriter& out, int k, const Units& u) {
  const IndRes& r = INDRES;
  const std::string letter = letter_of(u);
  // AIRM is the mass flow of one slab in kg/s; the slab count makes it the whole coil and 60 turns
  // seconds into minutes, giving a volume flow per minute at standard density.
  const double v = 60.0 * COILGEO.AIRM[k] * COILGEO.NSECT[k] / kStdAirS;
  out.write_line(" ");
  out.write_line("  AIR SIDE");
  out.write_line(
      Record().a("  Air vol. flow rate (std. air):").t(37).f(u.si ? v : kCfmS * v, 9, 1).x(8).a(u.volume_flow, 10));
  // N tube rows have N + 1 air states, counting the inlet and the state after each row, so 3 rows
  // print 4 values. The clamp bounds the index into TAROW and WAROW; a zero or negative row count
  // still prints one value.
  const int boundaries = std::clamp(r.NROW, 0, kMaxRows) + 1;
  Record temperatures;
  temperatures.a("  Air temperature distribution [").a(letter).a("]:").x(4);
  for (int b = 1; b <= boundaries; ++b) temperatures.f(u.temperature(r.TAROW[b]), 6, 1);
  out.write_line(temperatures);

  Record humidity;
  humidity.a("  Air rel. humidity distribution [%]:").x(5);
  for (int b = 1; b <= boundaries; ++b) {
    double rh = 0.0, w = r.WAROW[b], cp = 0.0, gas = 0.0, mu = 0.0, kair = 0.0;
    // The humidity ratio w is the input here and rh the result wanted; the other properties
    // returned are not used.
    AIRPRP(kHumidityRatioGiven, r.TAROW[b], r.PAIR, rh, w, cp, gas, mu, kair);
    // The line is flushed before the fifth, ninth and later such values, so 5 values print as 4
    // and 1, and exactly 4 leave no empty line behind. Without the first test, b = 1 would also
    // match and split the label from its values.
    if (b > kHumidityPerLine && (b - 1) % kHumidityPerLine == 0) {
      out.write_line(humidity);
      humidity = Record();
    }
    humidity.x(1).f(rh, 4, 3);
  }
  out.write_line(humidity);
  const double tf = u.si ? r.TAFAN - kKelvinSingle : 32.0 + k18S * (r.TAFAN - kKelvinSingle);
  out.write_line(Record().a("  Air temperature downstream fan [").a(letter).a("]:").t(40).f(tf, 6, 1));
  out.write_line(Record().a("  Flow rate correction multiplier (temp., pressure & blockage): ").f(r.FCORR, 6, 3));
}

// Expects tsat in the same display units as u. That one coil outlet saturation temperature serves
// for each tube's superheat, rather than a value from the tube's own pressure.
void outlet_tubes(platform::LineWriter& out, int k, const Units& u, double tsat) {
  const std::string letter = letter_of(u);
  out.write_line(" ");
  out.write_line("  CONDITION OF REFRIGERANT LEAVING OUTLET TUBES");
  out.write_line(Record().x(1).a(" Tube").x(5).a("Quality").x(4).a("Temperature").x(4).a("Superheat ").x(3).a(
      "Ref. M. Fract."));
  out.write_line(Record().x(1).a("   # ").x(5).a("  (-)  ").x(8).a("(").a(letter).a(")").x(11).a("(").a(letter).a(
      ")").x(10).a("(-)"));
  out.write_line("");
  const int nout = std::clamp(CIRCUIT->NOUT[k], 0, kMaxOutlets);
  for (int j = 1; j <= nout; ++j) {
    const int i = CIRCUIT->OUTTUB[k][j];
    // A tube number outside the arrays' range is skipped, so the table can have fewer rows than
    // NOUT.
    if (i < 1 || i > kMaxTubes) continue;
    const double t = u.temperature(TUBET.TREF[k][2][i]);
    const double q = std::min(1.0, TUBEX.XREF[k][2][i]);
    // Below the quality limit a tube is still two-phase and shows 0, whatever its temperature.
    // Above it, 48 against a tsat of 41 gives 7, and a tube slightly colder than tsat shows 0
    // instead of a negative superheat.
    const double sup = q < kSuperheatedTube ? 0.0 : std::max(0.0, t - tsat);
    out.write_line(Record().x(1).i(i, 4).x(7).f(q, 5, 3).x(8).f(t, 5, 1).x(8).f(sup, 5, 1).x(5).f(
        CIRCUIT->FRAC[k][i], 9, 3));
  }
  out.write_line("");
}

void multipliers(platform::LineWriter& out, int k) {
  out.write_line(Record().a("  Multiplier for refrig. heat transfer coeff:").f(HXMULT.HMULTR[k], 5, 2));
  out.write_line(Record().a("  Multiplier for refrigerant pressure drop  :").f(HXMULT.DPMULT[k], 5, 2));
  out.write_line(Record().a("  Multiplier for air-side heat trans. coeff.:").f(HXMULT.HMULTA[k], 5, 2));
}

Record material_line(Record r, const std::string& material, double volume, double mass, const Units& u) {
  const double vf = u.si ? 1.0 : kFt3S, mf = u.si ? 1.0 : kLbS;
  r.a(material, 8).a(": ").e(volume * vf, 10, 3).x(1).a(u.si ? "[m^3]; " : "[ft^3];");
  // A material named custom ends after its volume; its mass is not printed.
  if (platform::same_text(material, "custom")) return r;
  return r.f(mass * mf, 5, 1).x(1).a(u.si ? "[kg]" : "[lb]");
}

}  // namespace

// INDRES has no slot index, so it must already hold the results of the run for icoil. The
// refrigerant states are written before the outlet tubes because they supply tsat.
void EVSUMM(platform::LineWriter& out, int icoil, double rmass) {
  const int k = icoil;
  const Units u = units_of(TABLEHDR.IUNITS);
  TABLEHDR.UNITCH = u.letter;
  head(out, k);
  heat_rates(out, k, rmass, u);
  const double tsat = refrigerant_states(out, u);
  air_side(out, k, u);
  outlet_tubes(out, k, u, tsat);
  multipliers(out, k);
  // The callback holds u by reference, so it may be called only while EVSUMM is running.
  write_material_block(out, k, [&u](Record r, const std::string& material, double volume, double mass) {
    return material_line(std::move(r), material, volume, mass, u);
  });
}

}  // namespace condenser
