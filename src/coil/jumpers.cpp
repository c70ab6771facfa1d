#include "coil/jumpers.h"

#include <optional>

#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "correlations/friction.h"
#include "correlations/refrigerant_state.h"
#include "correlations/tube_side.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

constexpr double kNoJumper = 0.9900000095367432;   // single-precision 0.99: shorter is no jumper (in PT)
constexpr double kVapourOnly = 0.9998999834060669;  // single-precision 0.9999 mass quality
constexpr double kLiquidOnly = 1e-5;                // mass quality
// Enthalpy difference, kJ/kg, that the two-phase jumper relation reads between
// its enthalpy and the first value of its record: 0.15 in single precision.
constexpr double kRecordEnthalpyOffset = 0.15000000596046448;

// A jumper: its length, the tube diameter and the refrigerant state leaving
// its first tube.
struct Jumper {
  double length = 0.0;
  double di = 0.0;
  double p = 0.0;  // pressure, kPa
  double h = 0.0;  // specific enthalpy, kJ/kg
  RefrigerantState s;
};

// The jumper from tube i1 to i2 of slot k; none when the tubes are neighbours.
std::optional<Jumper> find_jumper(int k, int i1, int i2) {
  Jumper j;
  JMPLEN(k, i1, i2, j.length);
  if (j.length < kNoJumper * COILGEO.PT[k]) return std::nullopt;
  j.di = COILGEO.DI[k];
  j.p = TUBEP.PREF[k][2][i1];
  j.h = TUBEH.HREF[k][2][i1];
  j.s = state_at_pressure_enthalpy(j.p, j.h);
  return j;
}

double viscosity(const Jumper& j, int phase) {
  return phase == kLiquidPhase ? phase_viscosity(j.s.T, j.p, j.s.vl, j.s.x, kLiquidPhase)
                               : phase_viscosity(j.s.T, j.p, j.s.vv, j.s.y, kVapourPhase);
}

}  // namespace

void JMPDP(int ICOIL, int I1, int I2, double G, int ISUR, double& DP) {
  DP = 0.0;
  const std::optional<Jumper> j = find_jumper(ICOIL, I1, I2);
  if (!j) return;
  const RefrigerantState& s = j->s;
  if (s.X < kLiquidOnly) {
    DPF1PX(G, j->length, j->di, viscosity(*j, kLiquidPhase), s.vl, REFCOMP.WMIX, ISUR, DP);
  } else if (s.X < kVapourOnly) {
    const double v_homogeneous = (1.0 - s.q) * s.vl + s.q * s.vv;
    DPF2PX(kTwoPhaseForm, G, REFCOMP.WM, REFCOMP.XMOLE, s.x, s.y, REFCOMP.WMIX, j->p, s.T, s.X, s.X, v_homogeneous,
           s.vl, s.vv, j->di, j->length, ISUR, DP);
  } else {
    DPF1PX(G, j->length, j->di, viscosity(*j, kVapourPhase), s.vv, REFCOMP.WMIX, ISUR, DP);
  }
}

void JMPHTC(int ICOIL, int I1, int I2, double WR, double& DP) {
  DP = 0.0;
  const std::optional<Jumper> j = find_jumper(ICOIL, I1, I2);
  if (!j) return;
  const RefrigerantState& s = j->s;
  if (s.X < kLiquidOnly) {
    DP = DPTUBE(WR, j->length, j->di, s.vl / REFCOMP.WMIX, viscosity(*j, kLiquidPhase), 1);
  } else if (s.X >= kVapourOnly) {
    DP = DPTUBE(WR, j->length, j->di, s.vv / REFCOMP.WMIX, viscosity(*j, kVapourPhase), 1);
  } else {
    double vapour_mass = 0.0;  // molar mass of the vapour phase, g/mol
    DOTPRD(s.y, REFCOMP.WM, vapour_mass);
    const double record_first = j->h - kRecordEnthalpyOffset;
    double dpf = 0, dpa = 0, re = 0, rc = 0;
    DPJMPF(WR, record_first, j->h, s.X, s.X, s.vv / vapour_mass, viscosity(*j, kLiquidPhase), j->length, j->di, 1,
           dpf, dpa, DP, re, rc);
  }
}

}  // namespace condenser
