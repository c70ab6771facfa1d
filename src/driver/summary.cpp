// Condenser simulation summary.
#include "driver/summary.h"

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "driver/material_block.h"
#include "driver/record.h"
#include "driver/summary_units.h"
#include "platform/fixed_text.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

using namespace summary_units;

// Used twice in outlet_tubes: above it a mixture's quality is recomputed on a mass basis, and the
// printed subcooling is forced to zero.
constexpr double kTwoPhase = 1e-4;  // quality above which a tube outlet is two-phase

// Saturation temperature at P (K) from BBLPTB: bubble point of the overall
// composition as liquid, or dew point as vapour. XMOLE is not changed.
double saturation_temperature(double p, bool bubble) {
  // The known composition goes in as the first composition argument for a bubble point and as the
  // second for a dew point; other takes the remaining place.
  CompVec given = REFCOMP.XMOLE, other{};
  double t = 0.0, vl = 0.0, vv = 0.0;
  int ierr = 0;
  if (bubble) {
    BBLPTB(p, given, other, t, vl, vv, true, ierr);
  } else {
    BBLPTB(p, other, given, t, vl, vv, false, ierr);
  }
  return t;
}

// Lever-rule mass quality of the first component at a tube outlet state; the
// molar-based stored quality q stays when the phases do not differ in it.
double mass_quality(double p, double h, double q) {
  double t = 0.0, qm = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
  CompVec x{}, y{}, wx{}, wy{};
  // The stored enthalpy is per unit mass, so it is multiplied by the mixture's molar mass before
  // the flash, which works with molar values.
  HPINTB(p, h * REFCOMP.WMIX, REFCOMP.XMOLE, t, qm, x, y, vl, vv, hl, hv);
  XMOLMS(HOSTNC.NC, x, REFCOMP.WM, HOSTNC.ICOMP, wx);
  XMOLMS(HOSTNC.NC, y, REFCOMP.WM, HOSTNC.ICOMP, wy);
  // The balance is on mass: overall fraction = (1 - q) wx + q wy, hence the conversion of both
  // phase compositions above.
  const double spread = wy[1] - wx[1];
  // Equal fractions in both phases, as in an azeotrope, would make the quotient below divide by
  // zero.
  if (!(spread != 0.0)) return q;
  // With wx = 0.4, wy = 0.6 and an overall fraction of 0.45 the quality is 0.05 / 0.2 = 0.25. A
  // negative quotient becomes 0.
  return std::max(0.0, (REFCOMP.XMASS[1] - wx[1]) / spread);
}

// What the summary names as the refrigerant: the look-up table's title while
// the table answers, else the table's fluid names, since every property then
// comes from the library.
std::string refrigerant_title() {
  if (TABLEHDR.IUSETB == 1) return TABLEGRID.TITLE;
  std::string names;
  for (int i = 1; i <= HOSTNC.NC; ++i) {
    if (i > 1) names += '/';
    names += platform::trim_right(TABLEGRID.TABFLD[i]);
  }
  return names + ", all properties from the property library (look-up table off)";
}

void head(platform::LineWriter& out, int k) {
  out.write_line(" ");
  out.write_line(Record().x(1).a(" -----------------------CONDENSER SIMULATION SUMMARY").a("------------------------"));
  out.write_line(" ");
  out.write_line(Record().a("  Coil: ").a(COILGEO.TITLE[k], 50).x(1).a(" Number of slabs:").i(COILGEO.NSECT[k], 2));
  out.write_line(" ");
  out.write_line(Record().a("  REFRIGERANT: ").a(refrigerant_title(), 80));
  out.write_line("");
  out.write_line("  REFRIGERANT SIDE");
}

// COILRES holds the flow and capacity of one slab, so both are multiplied by the slab count; the
// fan power is entered once for the coil.
void heat_rates(platform::LineWriter& out, int k, const Units& u) {
  const int n = COILGEO.NSECT[k];
  const double m = COILRES.RMASS, q = COILRES.QCOIL, pf = COILGEO.FANPWR[k];
  // For 0.02 kg/s per slab and two slabs this gives 144 kg/h, or about 317.5 lb/h.
  const double flow = u.si ? 3600.0 * n * m : n * m / kKgsPerLbhS;
  out.write_line(Record().a("  Refrigerant mass flow rate:").t(37).f(flow, 9, 1).x(10).a(u.mass_flow, 7));
  if (u.si) {
    out.write_line(Record().a("  HX heating capacity:").t(37).f(q * n, 11, 3).x(11).a("[kW]"));
  } else {
    out.write_line(Record().a("  Refrigerant-side capacity:").t(33).f(q * n / kKwPerBtuh, 13, 1).t(56).a("[Btu/h]"));
  }
  // FANPWR is in watts and is shown in kW in both unit systems.
  out.write_line(Record().a("  Fan power:").t(37).f(pf / 1000.0, 11, 3).a(" [kW]"));
  if (u.si) {
    out.write_line(
        Record().a("  Heating capacity with fan heat:").t(37).f(pf / 1000.0 + q * n, 11, 3).a(" [kW]"));
  } else {
    // The capacity is in kW and the fan power in W, hence two constants a factor of 1000 apart. 3
    // kW and 100 W give 10236.4 + 341.2 = 10577.6 Btu/h.
    out.write_line(Record()
                       .a("  Heating capacity with fan heat:").t(35)
                       .f(q * n / kKwPerBtuh + pf / kKwPerBtuhS, 11, 1).a("   [Btu/h]"));
  }
}

// Saturated temperature and superheat or subcooling, or "n/a" near and above
// the critical pressure.
Record saturation_line(const char* label, bool known, double tsat, double dt, char letter) {
  Record r;
  r.a(" ").a(label);
  // Without a saturation temperature neither number is read, so callers may pass placeholders for
  // them.
  if (!known) return r.t(43).a("n/a").x(6).a("n/a ");
  return r.t(40).f(tsat, 6, 1).f(dt, 9, 1).a("     [").a(std::string(1, letter)).a("]");
}

// Filled by refrigerant_states and read by outlet_tubes. The temperature stays 0 when the pressure
// is too high, so test known before using it.
struct OutletSide {
  bool known;   // outlet pressure below the critical pressure less 1 kPa
  double tsat;  // saturated outlet temperature, display units
};

// Prints the refrigerant state lines and returns the saturated outlet temperature, so that the
// tube table measures subcooling from the same value as the line printed here.
OutletSide refrigerant_states(platform::LineWriter& out, const Units& u) {
  const CoilRes& c = COILRES;
  const double pc = HOSTCRIT.PCRIT;
  const std::string letter(1, u.letter);
  const double tin = u.temperature(c.TRIN), tout = u.temperature(c.TROUT);
  out.write_line(Record().a("  Inlet and outlet temperatures:").t(37).f(tin, 9, 1).f(tout, 9, 1).t(60).a("[").a(
      letter).a("]"));

  // The 1 kPa margin treats a pressure just below critical like a supercritical one, so no
  // saturation call is made there.
  const bool in_known = c.PRIN < pc - 1.0;
  double tsat_in = 0.0;
  if (in_known) {
    // The subtraction is done in display units, with both terms already converted: 60 C less 20 K
    // is 40 C, and 140 F less 36 F is 104 F.
    tsat_in = (!u.si || c.X1 > kVapourS) ? tin - u.difference(c.TSUP)
                                        : saturation_temperature(c.PRIN, true) - kKelvinSingle;
  }
  out.write_line(saturation_line(" Saturated inlet temp. and superheat:", in_known, tsat_in, u.difference(c.TSUP),
                                 u.letter));

  OutletSide outlet{c.PROUT < pc - 1.0, 0.0};
  if (outlet.known) {
    // A subcooled outlet needs no property call: outlet temperature plus subcooling gives the
    // saturated value, for example 35 C + 5 K = 40 C. Above a quality of 0.001 the dew point at
    // the outlet pressure is used instead.
    if (c.X2 > kLiquidS) {
      const double t = saturation_temperature(c.PROUT, false) - kKelvinSingle;
      // Here t is already in Celsius, so the offset is 32; Units::temperature expects kelvin and
      // would be wrong for it.
      outlet.tsat = u.si ? t : t * k18S + 32.0;
    } else {
      outlet.tsat = tout + u.difference(c.TSUB);
    }
  }
  out.write_line(saturation_line(" Sat. outlet temp. and subcooling:", outlet.known, outlet.tsat,
                                 u.difference(c.TSUB), u.letter));

  const double pin = u.si ? c.PRIN : c.PRIN / kPsiS, pout = u.si ? c.PROUT : c.PROUT / kPsiS;
  out.write_line(Record().a("  Inlet and outlet pressures:").t(37).f(pin, 9, 1).f(pout, 9, 1).x(2).a(u.pressure, 6));
  Record q;
  q.a("  Inlet and outlet qualities:");
  // An inlet below the limit prints both qualities without testing the outlet, which relies on the
  // pressure falling through the coil. With only the outlet below it, just the outlet quality is
  // shown.
  if (in_known) {
    q.t(37).f(c.X1, 9, 3).f(c.X2, 9, 3);
  } else if (outlet.known) {
    q.t(43).a("n/a").x(5).f(c.X2, 9, 3);
  } else {
    q.t(43).a("n/a").x(6).a("n/a");
  }
  out.write_line(q);
  return outlet;
}

void air_side(platform::LineWriter& out, int k, const Units& u) {
  const std::string letter(1, u.letter);
  // Mass flow per slab in kg/s over standard density gives m3/s, and 60 makes it per minute. For
  // 0.602 kg/s and two slabs this is 60 m3/min, or about 2119 ft3/min.
  const double v = 60.0 * COILGEO.AIRM[k] * COILGEO.NSECT[k] / kStdAirS;
  out.write_line(" ");
  out.write_line("  AIR SIDE");
  out.write_line(
      Record().a("  Air vol. flow rate (std. air):").t(37).f(u.si ? v : kCfmS * v, 9, 1).x(8).a(u.volume_flow, 10));
  Record dist;
  dist.a("  Air temperature distribution [").a(letter).a("]:").x(4);
  // Temperatures belong to row boundaries, so the loop starts at 0 and a coil of three rows prints
  // four values.
  for (int r = 0; r <= COILGEO.NROW[k]; ++r) dist.f(u.temperature(COILRES.TAROW[1][r]), 6, 1);
  out.write_line(dist);
  const double tf = u.si ? COILRES.TAFAN - kKelvinSingle : 32.0 + k18S * (COILRES.TAFAN - kKelvinSingle);
  out.write_line(Record().a("  Air temperature downstream the fan:").t(40).f(tf, 6, 1).a("   [").a(letter).a("]"));
  out.write_line(Record().a("  Flow rate correction multiplier (temp. & pressure): ").f(COILRES.FCORR, 6, 3));
}

// Lists just the tubes that discharge into the outlet header, each with its own quality,
// temperature, subcooling and share of the flow.
void outlet_tubes(platform::LineWriter& out, int k, const Units& u, const OutletSide& outlet) {
  const std::string letter(1, u.letter);
  out.write_line(" ");
  out.write_line("  CONDITION OF REFRIGERANT LEAVING OUTLET TUBES");
  out.write_line(Record().x(1).a(" Tube").x(5).a("Quality").x(4).a("Temperature").x(4).a("Subcooling").x(3).a(
      "Ref. M. Fract."));
  out.write_line(Record().x(1).a("   # ").x(5).a("  (-)  ").x(8).a("(").a(letter).a(")").x(11).a("(").a(letter).a(
      ")").x(10).a("(-)"));
  out.write_line("");
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    if (COILGEO.CONN[k][i] != kOutletHeader) continue;
    const double t = u.temperature(TUBET.TREF[k][2][i]);
    const double frac = CIRCUIT->FRAC[k][i];
    Record row;
    row.x(1).i(i, 4).x(7);
    // Temperature and flow fraction need no saturation state, so they are still printed when
    // quality and subcooling cannot be.
    if (!outlet.known) {
      out.write_line(row.a(" n/a ").x(8).f(t, 5, 1).x(9).a(" n/a ").x(5).f(frac, 9, 3));
      continue;
    }
    // Stored qualities may lie below zero for subcooled liquid; the table shows these as 0 and
    // expresses the state through the subcooling column.
    double q = std::max(0.0, TUBEX.XREF[k][2][i]);
    double sub = std::max(0.0, outlet.tsat - t);
    // The conversion must come before the next test, because the converted quality decides whether
    // subcooling is shown. For a single component molar and mass quality are the same.
    if (HOSTNC.NC > 1 && q > kTwoPhase) q = mass_quality(TUBEP.PREF[k][2][i], TUBEH.HREF[k][2][i], q);
    // A two-phase mixture changes temperature as it condenses, so a tube can be colder than
    // outlet.tsat while still holding vapour; that difference is not subcooling.
    if (q > kTwoPhase) sub = 0.0;
    out.write_line(row.f(q, 5, 3).x(8).f(t, 5, 1).x(8).f(sub, 5, 1).x(5).f(frac, 9, 3));
  }
  out.write_line("");
}

void multipliers(platform::LineWriter& out, int k) {
  out.write_line(Record().a("  Multiplier for refrig. heat transfer coeff:").f(HXMULT.HMULTR[k], 5, 2));
  out.write_line(Record().a("  Multiplier for refrigerant pressure drop..:").f(HXMULT.DPMULT[k], 5, 2));
  out.write_line(Record().a("  Multiplier for air-side heat trans. coeff.:").f(HXMULT.HMULTA[k], 5, 2));
  // This compares with the critical pressure itself, without the 1 kPa margin of the state lines,
  // so an inlet 0.5 kPa below it prints n/a there but no note here.
  if (COILRES.PRIN >= HOSTCRIT.PCRIT) {
    out.write_line(" ");
    out.write_line("");
    out.write_line("  NOTE: supercritical condenser operation");
  }
}

// A material line after its label `r`: volume, and the mass unless the
// material is custom (of unknown density).
Record material_line(Record r, const std::string& material, double volume, double mass, const Units& u) {
  // Volume arrives in m3 and mass in kg; 0.01 m3 is shown as about 0.353 ft3.
  const double vf = u.si ? 1.0 : kFt3S, mf = u.si ? 1.0 : kLbS;
  r.a(material, 8).a(": ").e(volume * vf, 10, 3).x(1).a(u.volume, 5);
  if (platform::same_text(material, "custom")) return r;
  return r.f(mass * mf, 5, 1).x(1).a(u.mass, 2);
}

}  // namespace

// The order matters: the quality cap precedes refrigerant_states, which prints and tests X2, and
// that call must precede outlet_tubes, which needs its result.
void CNSUMM(int icoil, platform::LineWriter& out) {
  const int k = icoil;
  COILRES.X2 = std::min(1.0, COILRES.X2);
  const Units u = units_of(TABLEHDR.IUNITS);
  TABLEHDR.UNITCH = u.letter;
  head(out, k);
  heat_rates(out, k, u);
  const OutletSide outlet = refrigerant_states(out, u);
  air_side(out, k, u);
  outlet_tubes(out, k, u, outlet);
  multipliers(out, k);
  // The callback carries the display units, so write_material_block passes plain volumes and
  // masses. It holds u by reference and must not outlive this call.
  write_material_block(out, k, [&u](Record r, const std::string& material, double volume, double mass) {
    return material_line(std::move(r), material, volume, mass, u);
  });
}

// A run that stops early leaves this text as the result, since just a finished run replaces it
// with the summary.
void NOTDONE(platform::LineWriter& out) {
  out.write_line(" ");
  out.write_line("  --- Simulation has not been completed succesfully ---");
}

}  // namespace condenser
