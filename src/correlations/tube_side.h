#pragma once
// In-tube single-phase heat transfer and pressure drop by inside-surface kind
// ISUR (1 smooth, 2 enhanced by fixed factors, 3 micro-fin with stored fin
// geometry), bend and jumper pressure drops, micro-fin factors and a
// surface-tension estimate.
//
// Units: mass flow kg/s, lengths m, viscosity Pa s, specific volume m3/kg,
// specific heat kJ/(kg K), conductivity kW/(m K), coefficients kW/(m2 K),
// pressure drops kPa.
#include <string>

namespace condenser {

// Micro-fin geometry of surface kind 3. No input provides it yet, so it holds 0
// and surface kind 3 is refused where the coil description is read.
struct MfGeom {
  double MFN = 0.0;    // micro-fin shape number n
  double MFDEQ = 0.0;  // equivalent diameter of the finned bore, m
  double MFAFR = 0.0;  // free-flow area of the finned bore, m2
  double MFGF = 0.0;   // geometric group on the laminar Reynolds number
  double MFCF = 0.0;   // correction factor
  double MFREF = 0.0;  // Reynolds-number multiplier of the two-phase correlations
  double MFJF = 0.0;   // friction multiplier of the jumper pressure drop
  double MFHTF = 0.0;  // heat-transfer multiplier of the Shah-type coefficient
};
extern thread_local constinit MfGeom MFGEOM;

// True when MFGEOM holds a usable micro-fin geometry.
bool micro_fin_geometry_set();

// Check of the surface kind for the coil-description reader: true for the
// kinds the correlations can evaluate; otherwise false with the reason in
// message.
bool surface_kind_supported(int isur, std::string& message);

// Single-phase coefficient of fluid (CP, VIS, TCX) at mass flow WR in a tube of
// inner diameter D; TL (tube length) is read for ISUR 3 only. A surface kind
// the correlations cannot evaluate is priced as a smooth tube.
double HTCTUB(double CP, double VIS, double TCX, double WR, double D, double TL, int ISUR);

// Frictional pressure drop over length L of fluid with specific volume V.
double DPTUBE(double WR, double L, double D, double V, double VIS, int ISUR);

// Single-phase bend pressure drop over the equivalent length L at mass flux G.
void DPBND1(double L, double D, double G, double VIS, double V, double& DP);

// Two-phase bend pressure drop at quality X; CB the bend's centre distance.
void DPBND2(double WR, double D, double CB, double X, double VL, double VV, double VISL, double VISV, double& DP);

// Jumper pressure drop: friction part DPF, second part DPA and their sum DPT,
// with Reynolds number RE and its reference RC. REC1 is the first value of the
// caller's record.
void DPJMPF(double WR, double REC1, double Q, double XA, double XB, double V, double VIS, double L, double D, int ISUR,
            double& DPF, double& DPA, double& DPT, double& RE, double& RC);

// Micro-fin enhancement factors over mass flux G (kg/(m2 s)) and quality X.
void MFFAC1(double G, double X, double& F);
void MFFAC2(double G, double X, double& F);

// Micro-fin factor from a quantity A and the micro-fin Reynolds number.
void MFDPF(double A, double G, double D, double VIS, double& F);

// Surface tension estimate (N/m) at T from the critical temperature TC (K) and
// critical molar volume VC (m3/kmol).
void HNBFAC(double T, double TC, double VC, double& SIGMA);

// Mass flux (kg/(m2 s)) of mass flow WR through a tube of inner diameter D, with
// pi taken as 3.1415927.
double tube_mass_flux(double WR, double D);

// Factor over quality and mass flux from three quadratics in quality at the
// reference mass fluxes 223.5, 378 and 570.5 kg/(m2 s): the quadratic in G
// through the three values Fa, Fb, Fc, extrapolated outside the range.
double reference_flux_factor(double G, double Fa, double Fb, double Fc);

}  // namespace condenser
