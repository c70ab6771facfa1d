#include "coil/jumpers.h"

#include "coil/coil_blocks.h"
#include "coil/coil_layout.h"
#include "correlations/friction.h"
#include "correlations/tube_side.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {

constexpr double kNoJumper = 0.9900000095367432;   // single-precision 0.99: shorter is no jumper (in PT)
constexpr double kVapourOnly = 0.9998999834060669;  // single-precision 0.9999 mass quality
constexpr double kLiquidOnly = 1e-5;                // mass quality

// State leaving tube i1: pressure, temperature, molar quality, phase
// compositions and molar volumes, and the mass quality.
struct OutletState {
  double p = 0, h = 0, t = 0, q = 0, vl = 0, vv = 0, w = 0;
  CompVec x{}, y{};
};

OutletState outlet_state(int k, int i1) {
  OutletState s;
  s.p = TUBEP.PREF[k][2][i1];
  s.h = TUBEH.HREF[k][2][i1];
  double hl = 0, hv = 0;
  HPINTB(s.p, s.h * REFCOMP.WMIX, REFCOMP.XMOLE, s.t, s.q, s.x, s.y, s.vl, s.vv, hl, hv);
  s.w = QMOLMS(s.q, s.x, s.y);
  return s;
}

double viscosity(const OutletState& s, int phase) {
  return phase == kLiquidPhase ? phase_viscosity(s.t, s.p, s.vl, s.x, kLiquidPhase)
                               : phase_viscosity(s.t, s.p, s.vv, s.y, kVapourPhase);
}

// Jumper length, or a negative value when the connection is no jumper.
double jumper_length(int k, int i1, int i2) {
  double length = 0;
  JMPLEN(k, i1, i2, length);
  return length < kNoJumper * COILGEO.PT[k] ? -1.0 : length;
}

}  // namespace

void JMPDP(int ICOIL, int I1, int I2, double G, int ISUR, double& DP) {
  const int k = ICOIL;
  DP = 0.0;
  const double length = jumper_length(k, I1, I2);
  if (length < 0.0) return;
  const OutletState s = outlet_state(k, I1);
  const double di = COILGEO.DI[k];
  if (s.w < kLiquidOnly) {
    DPF1PX(G, length, di, viscosity(s, kLiquidPhase), s.vl, REFCOMP.WMIX, ISUR, DP);
  } else if (s.w < kVapourOnly) {
    const double v_homogeneous = (1.0 - s.q) * s.vl + s.q * s.vv;
    DPF2PX(kTwoPhaseForm, G, REFCOMP.WM, REFCOMP.XMOLE, s.x, s.y, REFCOMP.WMIX, s.p, s.t, s.w, s.w, v_homogeneous, s.vl, s.vv,
           di, length, ISUR, DP);
  } else {
    DPF1PX(G, length, di, viscosity(s, kVapourPhase), s.vv, REFCOMP.WMIX, ISUR, DP);
  }
}

void JMPHTC(int ICOIL, int I1, int I2, double WR, double& DP) {
  const int k = ICOIL;
  DP = 0.0;
  const double length = jumper_length(k, I1, I2);
  if (length < 0.0) return;
  const OutletState s = outlet_state(k, I1);
  const double di = COILGEO.DI[k];
  if (s.w < kLiquidOnly) {
    DP = DPTUBE(WR, length, di, s.vl / REFCOMP.WMIX, viscosity(s, kLiquidPhase), 1);
  } else if (s.w >= kVapourOnly) {
    DP = DPTUBE(WR, length, di, s.vv / REFCOMP.WMIX, viscosity(s, kVapourPhase), 1);
  } else {
    double vapour_mass = 0.0;  // molar mass of the vapour phase, g/mol
    DOTPRD(s.y, REFCOMP.WM, vapour_mass);
    // The relation takes the enthalpy change 0.15 kJ/kg (single precision)
    // between its third argument and the record's first value.
    const double record_first = s.h - 0.15000000596046448;
    double dpf = 0, dpa = 0, re = 0, rc = 0;
    DPJMPF(WR, record_first, s.h, s.w, s.w, s.vv / vapour_mass, viscosity(s, kLiquidPhase), length, di, 1, dpf, dpa, DP,
           re, rc);
  }
}

}  // namespace condenser
