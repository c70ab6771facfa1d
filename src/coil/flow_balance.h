#pragma once
// Balancing of the refrigerant flow among the circuits of a coil between the
// passes of the coil solver: re-splitting by branch resistances measured from
// the pressure field (CIRFL6, CIRFL5) and the secant-Newton step on the
// circuit inlet shares (BALFL6, BALFL5).

namespace condenser {

// Name of the extra diagnostic file that receives the "sum=" line when the
// circuit inlet shares no longer add up to 1.
inline constexpr const char* kBalanceNoteFile = "balance.txt";

// Rewrites FRAC of slot ICOIL after pass IPASS (1..20) of the coil solver so
// that all circuits approach one pressure drop between the inlet and outlet
// headers: passes 1 to 4 re-split with CIRFL6; from pass 5 one secant-Newton
// step on the circuit inlet shares. A step whose slopes or matrix are singular
// (a share that did not change, as for symmetric circuits) is not taken: the
// flow is re-split with CIRFL6 and the point recorded for the next step. A
// circuit table that cannot be walked (a loop) throws CaseFailure, which the
// coil solver returns in its outcome.
void BALFL6(int IPASS, int ICOIL);

// Re-splits the flow of slot ICOIL at every merge and among the outlets by the
// split rule of FRACT2 on measures (pressure change from the circuit inlets to
// the branch end) / share^1.75; NCOIL is always 1. A split whose measures are
// unusable (zero, infinite, of mixed sign) keeps its previous shares.
void CIRFL6(int NCOIL, int ICOIL);

// Variants that nothing in the program calls: the same scheme on the outlet
// pressures of the circuit inlet tubes.
void BALFL5(int IPASS, int ICOIL);
void CIRFL5(int ICOIL);

}  // namespace condenser
