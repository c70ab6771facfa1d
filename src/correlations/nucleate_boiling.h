#pragma once
// Flow-boiling coefficient of one tube piece: a convective term enhanced by a
// Martinelli-parameter factor plus a nucleate-boiling term of the
// Stephan-Abdelsalam form weighted by a boiling-number factor, with a
// correction for zeotropic mixtures. Units: K, kPa, kg/s, m, Pa s, kW/(m K),
// kJ/(kg K), kJ/kg, kW/m2; coefficients in kW/(m2 K).
#include "props/access/host_blocks.h"

namespace condenser {

// Saturated-phase data of a boiling piece, from the refrigerant state at the
// piece's mean quality.
struct BoilingProps {
  double T = 0.0;            // wall-side temperature of the nucleate term, K
  double P = 0.0;            // kPa
  double xm = 0.0;           // mean quality of the piece
  double dx = 0.0;           // |X2 - X1|
  double G = 0.0;            // mass flux, kg/(m2 s)
  double D = 0.0, L = 0.0;   // inner diameter and piece length, m
  double q = 0.0;            // heat flux, kW/m2
  double rho_l = 0.0, rho_v = 0.0;  // kg/m3
  double mu_l = 0.0, mu_v = 0.0;    // Pa s
  double k_l = 0.0;                 // kW/(m K)
  double cp_l = 0.0;                // kJ/(kg K)
  double sigma = 0.0;               // N/m
  double x_key = 0.0, y_key = 0.0;  // liquid and vapour mole fractions of the key component (mixtures)
  CompVec x{};                      // liquid mole fractions (mixtures)
};

// The state's properties from the refrigerant property routines.
BoilingProps boiling_properties(double T, double P, double X1, double X2, double WR, double D, double L);

double boiling_martinelli(const BoilingProps& s);  // Xtt on specific volumes
double boiling_number(const BoilingProps& s);      // Bo = D |X2 - X1| / (4 L)
// Coefficients before the surface-kind factor.
double pure_boiling_coefficient(const BoilingProps& s);
double mixture_boiling_coefficient(const BoilingProps& s);
// Factor of surface kind ISUR (1 smooth, 2 enhanced, 3 micro-fin when MFGEOM holds a geometry).
double boiling_surface_factor(const BoilingProps& s, int ISUR);

// Coefficient H of a piece with end qualities X1, X2: BOILH1 by the refrigerant's
// component count, BOILH2 the mixture form, BOILH3 the pure-fluid form.
// XTT returns the Martinelli parameter. The mixture form takes the key
// component and prefactors of BOILPF (computed first when empty).
void BOILH1(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H);
void BOILH2(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H);
void BOILH3(double T, double P, double X1, double X2, double WR, double D, double L, double& XTT, int ISUR,
            double& H);

}  // namespace condenser
