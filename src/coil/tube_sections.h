#pragma once
// The three tube sections of the coil solver: one piece of one tube (a length
// fraction FL of the tube, crossed by the air fraction FA) solved as
// superheated vapour, condensing two-phase flow or subcooled liquid. Each
// iterates on the outlet enthalpy to 0.002 kJ/kg with an effectiveness-NTU heat
// balance and then prices the piece's pressure drop.
//
// Units: K, kPa, kJ/kg, kg/s, m, kW, kJ/(kg K).

namespace condenser {

// Change of a piece's outlet enthalpy, kJ/kg, below which its heat balance has
// converged: 0.002 in single precision.
inline constexpr double kPieceEnthalpyTolerance = 0.0020000000949949026;

// Superheated vapour. Q is the heat gained by the refrigerant (negative while
// it is cooled). F is the superheated fraction of the piece: 0.999 or less
// means the dew point was reached inside the piece and the outlet sits there.
// Work outputs not read by the coil solver: V outlet vapour molar volume,
// CPR mean vapour specific heat, HR refrigerant coefficient, UA piece
// conductance, EPS effectiveness, CMIN smaller capacity rate, ITER iterations
// used. ISUBIT and IPASS are not read; IDEBUG 0 prints nothing (no other value
// prints anything either).
void SUPHT(int ICOIL, int I, double PIN, double HIN, double TIN, double XIN, double WR, double P0, double T0,
           double FH, double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
           double& HOUT, double& TOUT, double& XOUT, double& V, double& F, double& CPR, double& HR, double& UA,
           double& EPS, double& CMIN, int& ITER, int ISUBIT, int IPASS, int IDEBUG);

// Condensing two-phase flow. Q is the heat released; F the fraction of the
// piece that stayed two-phase (1 when the piece ends two-phase). XOUT is in and
// out: the caller's estimate is kept when the iteration fails. P0 and T0 are
// read at entry only, so the caller may pass its POUT and TOUT storage.
void TUBE2P(int I, double PIN, double HIN, double TIN, double XIN, double WR, double P0, double T0, double FH,
            double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
            double& HOUT, double& TOUT, double& XOUT, double& F);

// Subcooled liquid. CPL returns the mean liquid specific heat, TAO the air
// temperature leaving the piece; the entry value of TOUT is not used.
void SUBCTB(double PIN, double HIN, double TIN, double XIN, double& CPL, double WR, double P0, double& TOUT,
            double FH, double FDP, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& POUT,
            double& HOUT, double& XOUT, double& TAO);


// Older subcooled variant without pressure drop (POUT used unchanged), the
// properties from TPVOL2TB. Nothing in the program calls it; the fourth
// argument is not read.
void SUBCTB0(double PIN, double HIN, double TIN, double unused, double& CPL, double WR, double POUT, double& TOUT,
             double FH, double TAI, double CPA, double WA, double FL, double FA, double& Q, double& HOUT,
             double& TAO);

// Building blocks of the sections.

// Mean of iteration `it` damped with the previous iterations' value from the
// eleventh iteration on: (value + (it - 10) previous) / (it - 9).
double damped_mean(double value, double previous, int it);

// Sub-steps of the superheated section's property mean between TIN and TOUT:
// 2 |trunc(TIN - TOUT)|, at least 4, doubled above the critical pressure.
// Spans are counted up to 5000 K; an unknown span gives the least count.
int superheated_substeps(double TIN, double TOUT, bool supercritical);

// Sub-steps of the subcooled section: trunc(TIN - TAI) when at least 2, else 1.
int subcooled_substeps(double TIN, double TAI);

// Sub-steps of the older subcooled variant: trunc(TIN - TAI), none (0) when
// the air is as warm as the liquid or warmer.
int liquid_span_substeps(double TIN, double TAI);

// Fraction of a piece (air capacity rate C_air = air flow x cp, kW/K) that a
// refrigerant stream of capacity rate WR cp_r entering at TIN against air at
// TAI needs to exchange the heat Q (sign ignored) in cross flow. A ratio
// r = |Q| / (|TAI - TIN| WR cp_r) of 1 or more (no finite solution) is taken as
// 0.99. Without air flow or conductance the whole piece is needed (1).
double cross_flow_length_fraction(double Q, double TAI, double TIN, double cp_r, double WR, double UA, double C_air);

// The same for an isothermal refrigerant stream (condensing pure fluid).
double isothermal_length_fraction(double Q, double TAI, double TIN, double UA, double C_air);

// Air temperature after heat Q (kW) given to air flow WA (kg/s) of specific
// heat CPA entering at TAI; a tube piece without air flow leaves it at TAI.
double air_exit_temperature(double TAI, double Q, double WA, double CPA);

}  // namespace condenser
