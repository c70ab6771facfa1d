// Per-tube result table.
#include "driver/result_table.h"

#include <algorithm>

#include "coil/coil_blocks.h"
#include "platform/fortran_format.h"

namespace condenser {

namespace {

constexpr double kKelvin = 273.15;
constexpr double kKelvinSingle = 273.1499938964844;  // single-precision 273.15

platform::FormatLine tube_start(int i) { return std::move(platform::FormatLine().x(2).i(i, 3)); }

}  // namespace

void HXTAB0(platform::LineWriter& out, int icoil) {
  const int ntube = COILGEO.NTUBE[icoil];
  out.write_line(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup (kW,kW,kW,kg/h,C,C)");
  out.write_line(
      platform::FormatLine().x(4).f(0, 10, 6).f(0, 10, 6).f(0, 10, 6).f(0, 11, 4).f(0, 8, 2).f(0, 8, 2).str());
  out.write_line("");
  out.write_line("  REFRIGERANT SIDE DATA");
  for (int i = 1; i <= ntube; ++i) {
    out.write_line(tube_start(i)
                       .f(0, 6, 1).f(0, 6, 1).f(0, 5, 2).f(0, 5, 2).f(0, 7, 1)
                       .f(0, 6, 2).f(0, 7, 1).f(0, 6, 3).f(0, 7, 4).f(0, 7, 3).str());
  }
  out.write_line("");
  out.write_line("  AIR SIDE DATA");
  for (int i = 1; i <= ntube; ++i) out.write_line(tube_start(i).f(0, 6, 1).f(0, 6, 1).str());
  out.write_line("");
  out.write_line("  HEAT TRANSFER RESISTANCES (K/kW)");
  out.write_line("  refrigerant, tube material, tube-to-fin contact,condensate, air, condensate+air");
  for (int i = 1; i <= ntube; ++i) {
    platform::FormatLine line = tube_start(i);
    for (int j = 0; j < 6; ++j) line.f(0, 10, 4);
    out.write_line(line.str());
  }
}

namespace {

// The final table and its variant differ in the head line, the coil line, the
// kelvin offset and whether the flow fraction is divided by the slab count.
struct TableForm {
  bool variant;
  double kelvin;
};

void write_final_table(platform::LineWriter& out, int k, const TableForm& form) {
  const int n = COILGEO.NSECT[k];
  const CoilRes& r = COILRES;
  const double total = COILGEO.FANPWR[k] / 1000.0 + r.QCOIL * n;
  const double mref = 3600.0 * r.RMASS * n;
  const double tsatout = r.TROUT - form.kelvin + r.TSUB;
  platform::FormatLine totals;
  totals.x(3).f(total, 11, 5).f(total, 11, 5).f(0.0, 11, 5).f(mref, 11, 5);
  if (form.variant) {
    out.write_line(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,Tsatout,Tsub");
    out.write_line(totals.f(tsatout, 9, 3).f(r.TSUB, 9, 3).str());
  } else {
    out.write_line(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,X2,Tsub,Tsatout (kW,kW,kW,kg/h,-,C,C)");
    out.write_line(totals.f(r.X2, 9, 3).f(r.TSUB, 9, 3).f(tsatout, 9, 3).str());
  }
  out.write_line("");
  out.write_line("  REFRIGERANT SIDE DATA");
  const double share = form.variant ? 1.0 : n;
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    double& xin = TUBEX.XREF[k][1][i];
    double& xout = TUBEX.XREF[k][2][i];
    xin = std::max(0.0, xin);
    xout = std::max(0.0, xout);
    const double pin = TUBEP.PREF[k][1][i];
    out.write_line(tube_start(i)
                       .f(TUBET.TREF[k][1][i] - form.kelvin, 6, 1).f(TUBET.TREF[k][2][i] - form.kelvin, 6, 1)
                       .f(xin, 5, 2).f(xout, 5, 2).f(pin, 9, 1).f(pin - TUBEP.PREF[k][2][i], 7, 2)
                       .f(TUBEQ.HINTB[1][i], 8, 1).f(TUBEQ.QTUBE[i], 7, 3).f(TUBEQ.SREF[i], 7, 4)
                       .f(CIRCUIT.FRAC[k][i] / share, 7, 3).str());
  }
  out.write_line("");
  out.write_line("  AIR SIDE DATA");
  for (int i = 1; i <= COILGEO.NTUBE[k]; ++i) {
    out.write_line(tube_start(i)
                       .f(TUBEAIR.TAIRT[k][1][i] - form.kelvin, 6, 1).f(TUBEAIR.TAIRT[k][2][i] - form.kelvin, 6, 1)
                       .str());
  }
}

}  // namespace

void VSKTAB(platform::LineWriter& out, int icoil) { write_final_table(out, icoil, {false, kKelvin}); }

void VSKTB2(platform::LineWriter& out, int icoil) { write_final_table(out, icoil, {true, kKelvinSingle}); }

}  // namespace condenser
