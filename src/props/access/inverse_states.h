#pragma once
// States at given temperature and pressure, and at given pressure and quality,
// from the library's bubble and dew points and pressure-enthalpy flashes, in
// the simulation's state order (see property_access.h).
#include "props/access/property_access.h"

namespace condenser {

// Phase classes of TPPHASE.
inline constexpr int kSubcooled = -1;
inline constexpr int kTwoPhase = 0;
inline constexpr int kSuperheated = 1;
inline constexpr int kSupercritical = 2;

// State at P and molar quality q: q below 0.001 gives the bubble point, above
// 0.999 the dew point, otherwise the enthalpy whose flash quality matches q.
// h is the enthalpy of the last evaluated state.
void PXQIN(double P, double q, const CompVec& z, double& h, double& T, CompVec& x, CompVec& y, double& v, double& vl,
           double& vv, double& hl, double& hv);

// State at P and mass quality w, as PXQIN with the mass quality of each flash.
void PXQWIN(double P, double w, const CompVec& z, double& h, double& T, CompVec& x, CompVec& y, double& v, double& vl,
            double& vv, double& hl, double& hv);

// State at T and P: q -1e-5 subcooled liquid (vl, hl, x set), 1.00001
// superheated vapour (vv, hv, y set), else the two-phase state at P whose
// temperature matches T within 1e-4 K.
void TPIN(double T, double P, const CompVec& z, double& q, CompVec& x, CompVec& y, double& v, double& vl, double& vv,
          double& h, double& hl, double& hv);

// Phase class at T and P with first estimates of the phases.
void TPPHASE(double T, double P, const CompVec& z, int& iphase, double& q, CompVec& x, CompVec& y, double& vl,
             double& vv);

}  // namespace condenser

namespace condenser {

// Pressure P, volume v and enthalpy h of the one-phase state at T with molar
// entropy s, searched by secant steps in P from the saturated state (Psat,
// vsat, ssat) on the side of the wanted phase; P is kept within 10..70000 kPa.
// P, v and h are not set when the search fails (console line).
void STINSP(double s, double T, const CompVec& z, double Psat, double vsat, double ssat, double& P, double& v,
            double& h);

// Two-phase state at T and molar entropy s: pressure by secant steps between
// the dew and bubble pressures. A bubble pressure below 10 kPa throws
// CaseFailure.
void STIN(double s, double T, const CompVec& z, double& P, double& h, double& v, double& q, CompVec& x, CompVec& y,
          double& vl, double& vv, double& sl, double& sv);

// State at T and molar entropy s in any phase (STINSP on either side of the
// saturation line, else STIN). T at or above TCRIT - 10 K throws CaseFailure.
void STIN2(double s, double T, const CompVec& z, double& P, double& h, double& v, double& q, CompVec& x, CompVec& y,
           double& vl, double& vv, double& sl, double& sv);

}  // namespace condenser
