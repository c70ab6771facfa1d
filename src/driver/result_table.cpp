// Per-tube result table.
#include "driver/result_table.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "coil/coil_blocks.h"
#include "correlations/constants.h"
#include "correlations/resistances.h"
#include "correlations/single_precision.h"
#include "driver/system_blocks.h"
#include "platform/fortran_format.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

// A quality above this counts as all vapour in indoor_tube_entropy, which then skips the liquid
// share.
constexpr double kVapourSingle = 0.9990000128746033;  // single-precision 0.999

// Every tube line opens with two blanks and the tube number in columns 3 to 5, so the blocks share
// one left edge. The move hands the temporary's text to the returned object instead of copying it.
platform::FormatLine tube_start(int i) { return std::move(platform::FormatLine().x(2).i(i, 3)); }

// Values of the frame's lines: the six coil values, then per tube ten
// refrigerant values, two air temperatures and six resistances.
struct FrameValues {
  std::array<double, 6> coil{};
  // The three callbacks take the 1-based tube number and must all be set before write_frame prints
  // a tube, since calling an empty std::function throws.
  std::function<std::array<double, 10>(int)> refrigerant;
  std::function<std::array<double, 2>(int)> air;
  std::function<std::array<double, 6>(int)> resistances;
};

// Prints the same headings and columns for zeros and for real values, so placeholder and table
// differ only in their numbers. With ntube at 0 or below only the headings and the coil line
// appear.
void write_frame(platform::LineWriter& out, int ntube, const FrameValues& v) {
  // Width and decimals for each refrigerant value, matched by position with the array the callback
  // returns; reordering one means reordering the other. The sixth value, the pressure drop, prints
  // 6 wide with 2 decimals.
  constexpr std::array<std::pair<int, int>, 10> kRefrigerantFields{
      {{6, 1}, {6, 1}, {5, 2}, {5, 2}, {7, 1}, {6, 2}, {7, 1}, {6, 3}, {7, 4}, {7, 3}}};
  out.write_line(" CAPACITY;TOTAL,SENSIBLE,LATENT;Mref,T2sat,Tsup (kW,kW,kW,kg/h,C,C)");
  out.write_line(platform::FormatLine()
                     .x(4).f(v.coil[0], 10, 6).f(v.coil[1], 10, 6).f(v.coil[2], 10, 6)
                     .f(v.coil[3], 11, 4).f(v.coil[4], 8, 2).f(v.coil[5], 8, 2).str());
  out.write_line("");
  out.write_line("  REFRIGERANT SIDE DATA");
  for (int i = 1; i <= ntube; ++i) {
    platform::FormatLine line = tube_start(i);
    const auto values = v.refrigerant(i);
    for (std::size_t j = 0; j < values.size(); ++j) line.f(values[j], kRefrigerantFields[j].first, kRefrigerantFields[j].second);
    out.write_line(line.str());
  }
  out.write_line("");
  out.write_line("  AIR SIDE DATA");
  for (int i = 1; i <= ntube; ++i) {
    const auto t = v.air(i);
    out.write_line(tube_start(i).f(t[0], 6, 1).f(t[1], 6, 1).str());
  }
  out.write_line("");
  out.write_line("  HEAT TRANSFER RESISTANCES (K/kW)");
  out.write_line("  refrigerant, tube material, tube-to-fin contact,condensate, air, condensate+air");
  for (int i = 1; i <= ntube; ++i) {
    platform::FormatLine line = tube_start(i);
    for (double r : v.resistances(i)) line.f(r, 10, 4);
    out.write_line(line.str());
  }
}

// Outlet specific entropy (kJ/(kg K)) of the indoor coil's tube i at its outlet
// pressure and refrigerant enthalpy.
double indoor_tube_entropy(int k, int i) {
  // The property calls work per mole: the enthalpy goes in multiplied by WMIX, and the entropy is
  // divided by it on return.
  const double wmix = REFCOMP.WMIX;
  double t = 0.0, q = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
  CompVec x{}, y{};
  HPINTB(TUBEP.PREF[k][2][i], INDRES.HREF[k][i] * wmix, REFCOMP.XMOLE, t, q, x, y, vl, vv, hl, hv);
  double s = STVW(t, vv, y);
  // Two-phase outlets get the quality-weighted mean of both phases, each at its own composition (y
  // vapour, x liquid). A quality of 0.25 takes a quarter of the vapour entropy and three quarters
  // of the liquid entropy.
  if (q <= kVapourSingle) s = q * s + (1.0 - q) * STVW(t, vl, x);
  return s / wmix;
}

}  // namespace

void HXTAB0(platform::LineWriter& out, int icoil) {
  FrameValues zeros;
  zeros.refrigerant = [](int) { return std::array<double, 10>{}; };
  zeros.air = [](int) { return std::array<double, 2>{}; };
  zeros.resistances = [](int) { return std::array<double, 6>{}; };
  // The tube count is read at call time, so the frame has as many tube lines as the coil
  // description loaded by then.
  write_frame(out, COILGEO.NTUBE[icoil], zeros);
}

void HXTABR(platform::LineWriter& out, int icoil, double rmass) {
  const int k = icoil;
  const int n = COILGEO.NSECT[k];
  // Keeps the tube loops inside the entropy array, which holds kMaxTubes entries.
  const int ntube = std::clamp(COILGEO.NTUBE[k], 0, kMaxTubes);
  const IndRes& r = INDRES;
  // INDRES holds values of one slab, hence the factor n. Fan heat reduces the cooling: 2 kW per
  // slab, 3 slabs and a 150 W fan give 5.85 kW.
  const double sensible = r.QSEN * n - COILGEO.FANPWR[k] / 1000.0;
  const double latent = r.QLAT * n;
  FrameValues v;
  // The outlet is superheated, so taking TSUP off its temperature gives saturation: 283.15 K with
  // 5 K of superheat prints as 5 C.
  v.coil = {sensible + latent, sensible, latent, 3600.0 * rmass * n, r.TROUT - kKelvinSingle - r.TSUP, r.TSUP};

  platform::OneBased<double, kMaxTubes> entropy{};
  double previous = 0.0;
  for (int i = 1; i <= ntube; ++i) {
    // An unused tube repeats the entropy of the last used tube before it, or 0 when there is none,
    // without a property call. This needs ascending order, so the values are worked out before the
    // frame is printed.
    if (COILGEO.CONN[k][i] != kUnusedTube) previous = indoor_tube_entropy(k, i);
    entropy[i] = previous;
  }
  // The reference captures are valid because write_frame calls the lambda before this function
  // returns. FRAC is divided by n to give the share of the whole coil's flow: 0.5 of a slab in a
  // coil of two slabs prints as 0.25.
  v.refrigerant = [&](int i) {
    const double pin = TUBEP.PREF[k][1][i];
    return std::array<double, 10>{TUBET.TREF[k][1][i] - kZeroCelsius, TUBET.TREF[k][2][i] - kZeroCelsius,
                                  TUBEX.XREF[k][1][i],          TUBEX.XREF[k][2][i],
                                  pin,                          pin - TUBEP.PREF[k][2][i],
                                  r.HREF[1][i],                 r.TUBEV[k][i],
                                  entropy[i],                   CIRCUIT->FRAC[k][i] / n};
  };
  v.air = [&](int i) { return std::array<double, 2>{r.TAIRT[1][i] - kZeroCelsius, r.TAIRT[2][i] - kZeroCelsius}; };
  v.resistances = [](int i) {
    const TubeRes& t = TUBERES;
    return std::array<double, 6>{t.RREF[i], t.RTUBE[i], t.RCONT[i], t.RCOND[i], t.RAIR[i], t.RCOND[i] + t.RAIR[i]};
  };
  write_frame(out, ntube, v);
}

namespace {

// The final table and its variant differ in the head line, the coil line, the
// kelvin offset and whether the flow fraction is divided by the slab count.
struct TableForm {
  // Selects the head line, the order of the coil values and the undivided flow fraction.
  bool variant;
  double kelvin;
};

void write_final_table(platform::LineWriter& out, int k, const TableForm& form) {
  const int n = COILGEO.NSECT[k];
  const CoilRes& r = COILRES;
  // Here the fan power adds to the heat given off, unlike in HXTABR: 5 kW per slab, 2 slabs and a
  // 200 W fan give 10.2 kW.
  const double total = COILGEO.FANPWR[k] / 1000.0 + r.QCOIL * n;
  const double mref = 3600.0 * r.RMASS * n;
  // TSUB is the gap between bubble point and outlet, so adding it back gives saturation: an outlet
  // at 40 C with 5 K of subcooling prints 45 C.
  const double tsatout = r.TROUT - form.kelvin + r.TSUB;
  platform::FormatLine totals;
  // The whole capacity is sensible, so the total is printed twice and the latent field is a fixed
  // 0. Both branches append their remaining fields to this line.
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
    // References into the shared TUBEX block: the limiting below changes the stored qualities, not
    // just the printed ones, so -0.03 becomes 0 for later readers too.
    double& xin = TUBEX.XREF[k][1][i];
    double& xout = TUBEX.XREF[k][2][i];
    xin = std::max(0.0, xin);
    xout = std::max(0.0, xout);
    const double pin = TUBEP.PREF[k][1][i];
    out.write_line(tube_start(i)
                       .f(TUBET.TREF[k][1][i] - form.kelvin, 6, 1).f(TUBET.TREF[k][2][i] - form.kelvin, 6, 1)
                       .f(xin, 5, 2).f(xout, 5, 2).f(pin, 9, 1).f(pin - TUBEP.PREF[k][2][i], 7, 2)
                       .f(TUBEQ.HINTB[1][i], 8, 1).f(TUBEQ.QTUBE[i], 7, 3).f(TUBEQ.SREF[i], 7, 4)
                       .f(CIRCUIT->FRAC[k][i] / share, 7, 3).str());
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

void VSKTAB(platform::LineWriter& out, int icoil) { write_final_table(out, icoil, {false, kZeroCelsius}); }

void VSKTB2(platform::LineWriter& out, int icoil) { write_final_table(out, icoil, {true, kKelvinSingle}); }

}  // namespace condenser
