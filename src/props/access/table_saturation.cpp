// Saturated liquid and vapour at given pressure or temperature from the
// saturation columns of the look-up table, or from the library.
#include <cmath>
#include <string>

#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/transport/transport_entry.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "props/access/library_wrappers.h"
#include "props/access/table_rows.h"
#include "sim_services/case_failure.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr double kCriticalMargin = 1e-8;  // kPa
// Where messages to the channel that no part of the run opens are kept.
constexpr const char* kAuxiliaryMessages = "messages.txt";

void auxiliary_line(const std::string& text) {
  platform::LineWriter out(kAuxiliaryMessages, platform::WriteMode::kAppend);
  if (out.is_open()) out.write_line(text);
}

double critical_pressure(const CompVec& z) {
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
  CRITW(z, Tc, Pc, vc);
  return Pc;
}

// Saturation values of column c interpolated between rows f and f + 1 with
// fraction g: T, VL, VV, and the other phase's composition.
void saturation_from_rows(int c, int f, int up, double g, bool LBUB, CompVec& X, CompVec& Y, double& T, double& VL,
                          double& VV, double* H) {
  const TableGrid& t = TABLEGRID;
  T = lerp(t.TTAB[c][f], t.TTAB[c][up], g);
  VL = lerp(t.VLTAB[c][f], t.VLTAB[c][up], g);
  VV = lerp(t.VVTAB[c][f], t.VVTAB[c][up], g);
  if (H != nullptr) *H = lerp(t.HTAB[c][f], t.HTAB[c][up], g);
  const TableNodeFractions& other = LBUB ? t.YTAB : t.XTAB;
  CompVec& out = LBUB ? Y : X;
  for (int k = 1; k <= kTablePhaseComponents; ++k) out[k] = lerp(other[c][f][k], other[c][up][k], g);
}

// Lower row of the table answer at pressure P for a saturation column, or 0
// when the table cannot answer (not admitted, or a row without saturation nodes).
int saturation_row(double P, int c) {
  if (!table_admits(P)) return 0;
  const int f = lower_row(P, REFCOMP.PCH, false);
  if (f == 0) return 0;
  if (!saturation_node(c, f, REFCOMP.PCH) || !saturation_node(c, f + 1, REFCOMP.PCH)) return 0;
  return f;
}

int saturation_column(bool LBUB) { return LBUB ? TABLEHDR.ISATL : TABLEHDR.ISATV; }

// BBLPTH cannot go on: the line is shown (with RUNMODE 0) and the run stops.
[[noreturn]] void stop_bblpth(const std::string& line) {
  CaseFailure failure;
  if (RUNMODE.IRUN == 0) {
    auxiliary_line(line);
    failure.lines = {line, " ", std::string(56, ' ') + "Press ENTER to continue"};
    failure.pause = true;
  }
  throw failure;
}

}  // namespace

void BBLPTH(double P, CompVec& X, CompVec& Y, double& T, double& H, double& VL, double& VV, bool LBUB) {
  const double pch = critical_pressure(REFCOMP.XMOLE);
  if (P - kCriticalMargin > pch) stop_bblpth(" Error in calling BBLPTh, P>Pcrit");
  const int c = saturation_column(LBUB);
  if (const int f = saturation_row(P, c); f != 0) {
    saturation_from_rows(c, f, f + 1, pressure_fraction(f, P), LBUB, X, Y, T, VL, VV, &H);
    return;
  }
  CompVec& given = LBUB ? X : Y;
  CompVec c_given = given;
  CompVec xl{}, yv{};
  double D = 0.0, Dl = 0.0, Dv = 0.0, e = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  valmeko::PQFLSH(P, LBUB ? 0.0 : 1.0, c_given, valmeko::kQualityMolar, T, D, Dl, Dv, xl, yv, e, H, s, cv, cp, w, ierr,
                  herr);
  note_library_error("BBLPTH", ierr, herr);
  // No saturated state at P (above the envelope's top, which lies below the
  // critical-point estimate of a blend, or a failed search): the flash hands
  // back no T, h or densities, and the callers have no error to test. A P that
  // is not a number is left to the coil solver's test, which names the tube.
  if (ierr > 0 && std::isfinite(P)) stop_bblpth(" Error in calling BBLPTh, " + std::string(platform::trim_right(herr)));
  VL = 1.0 / Dl;
  VV = 1.0 / Dv;
  if (LBUB)
    Y = yv;
  else
    X = xl;
}

void BBLPTB(double P, CompVec& X, CompVec& Y, double& T, double& VL, double& VV, bool LBUB, int& IERR) {
  const double pch = critical_pressure(REFCOMP.XMOLE);
  if (P - kCriticalMargin > pch) {
    const std::string line = " Error in calling BBLPTB, P>Pcrit";
    auxiliary_line(line);
    if (RUNMODE.IRUN == 0) {
      CaseFailure failure{{line}};
      failure.pause = true;
      throw failure;
    }
    platform::write_line(line);
  }
  const int c = saturation_column(LBUB);
  if (const int f = saturation_row(P, c); f != 0) {
    saturation_from_rows(c, f, f + 1, pressure_fraction(f, P), LBUB, X, Y, T, VL, VV, nullptr);
    return;
  }
  IERR = 0;
  SATPW(P, X, Y, T, VL, VV, LBUB, IERR);
}

void BBLTTB(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR) {
  const double pch = critical_pressure(LBUB ? X : Y);
  const int c = saturation_column(LBUB);
  const TableGrid& t = TABLEGRID;
  const int np = TABLEHDR.NP;
  int lo = 0, up = 0;
  if (TABLEHDR.IUSETB == 1 && np >= 2 && c >= 1 && t.TTAB[c][1] <= T && T <= t.TTAB[c][np]) {
    up = 1;
    while (up <= np && t.TTAB[c][up] < T) ++up;
    lo = up - 1;
    while (up <= np && !saturation_node(c, up, pch)) ++up;
    while (lo >= 1 && !saturation_node(c, lo, pch)) --lo;
    if (up == 1 && saturation_node(c, 1, pch)) lo = up = 1;
  }
  const bool bracketed = up >= 1 && up <= np && lo >= 1;
  if (bracketed) {
    const double span = t.TTAB[c][up] - t.TTAB[c][lo];
    const double g = span != 0.0 ? (T - t.TTAB[c][lo]) / span : 0.0;
    double t_interpolated = 0.0;  // T itself, up to rounding
    saturation_from_rows(c, lo, up, g, LBUB, X, Y, t_interpolated, VL, VV, nullptr);
    P = lerp(t.PTAB[lo], t.PTAB[up], g);
    return;
  }
  IERR = 0;
  SATTW(T, X, Y, P, VL, VV, LBUB, IERR);
}

}  // namespace condenser
