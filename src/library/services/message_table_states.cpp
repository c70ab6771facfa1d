// Message table, numbers 17 to 362 (states, set-up, saturation, flashes, mixture critical points).
#include "library/services/message_table_entries.h"

namespace valmeko::message_table {

namespace {

// Holds the patterns that ERRTEXT searches first once the generic sub-codes and the limit messages
// have been ruled out. FindEntry walks the array in order through StateEntries and stops at the
// first entry whose signed number is equal and whose rule accepts the sub-code; Expand then fills
// in the braced items. Most numbers have one text for any sub-code, but a few set-up numbers use
// the sub-code to choose between wordings, to carry a component number, or both. No number here
// also occurs in the service table, so searching this one first hides nothing there.
constexpr MessageEntry kStateEntries[] = {
    {17, SubRule::kAny, 0,
     "[{TAG}FLSH error 17] Input value of {V1}{UNIT2} for {TEXT2} is outside limits: {TEXT2}min = "
     "{V2}{UNIT2} and {TEXT2}max = {V3}{UNIT2}."},
    {19, SubRule::kAny, 0,
     "[{TAG}FLSH error 19] Input quality is out of range (quality must be between 0 and 1): q = {V1}"},
    {-19, SubRule::kAny, 0,
     "[{TAG} warning -19] Input quality out of range."},
    {22, SubRule::kAny, 0,
     "[SETUP warning 22] Minimum temperature for component {SUB} is greater than IIR reference "
     "temperature: Tmin = {V1} K, Tref = 273.15 K; will use default: {TAG}"},
    {23, SubRule::kAny, 0,
     "[SETUP warning 23] Critical temperature for component {SUB} is less than IIR reference temperature: "
     "Tcrit = {V1} K, Tref = 273.15 K; will use default: {TAG}"},
    {24, SubRule::kAny, 0,
     "[SETUP warning 24] Minimum temperature for component {SUB} is greater than ASHRAE reference "
     "temperature: Tmin = {V1} K, Tref = 233.15 K; will use default: {TAG}"},
    {25, SubRule::kAny, 0,
     "[SETUP warning 25] Critical temperature for component {SUB} is less than ASHRAE reference "
     "temperature: Tcrit = {V1} K, Tref = 233.15 K; will use default: {TAG}"},
    {26, SubRule::kAny, 0,
     "[SETUP warning 26] Minimum temperature for component {SUB} is greater than boiling point "
     "temperature: Tmin = {V1} K, Tnbp = {V2} K; will use default: {TAG}"},
    {-28, SubRule::kAny, 0,
     "[SETREF warning -28] Cannot apply reference state (DEF) at a specified mixture composition when "
     "components have different default reference states; will apply defaults to each pure component."},
    {-29, SubRule::kAny, 0,
     "[SETREF warning -29] Reference state not found, default reference state will be used."},
    {54, SubRule::kAny, 0,
     "[SATH error 54] Enthalpy below triple-point value: h = {V1} J/mol, min = {V2} J/mol."},
    {55, SubRule::kAny, 0,
     "[SATH error 55] Enthalpy greater than maximum value: h = {V1} J/mol, max = {V2} J/mol."},
    {56, SubRule::kAny, 0,
     "[SATH error 56] Enthalpy greater than triple point value: h = {V1} J/mol, max = {V2} J/mol."},
    {66, SubRule::kAny, 0,
     "[SATS error 66] Entropy below minimum entropy: s = {V1} J/mol-K, smin = {V2} J/mol-K."},
    {67, SubRule::kAny, 0,
     "[SATS error 67] Entropy greater than maximum entropy: s = {V1} J/mol-K, smax = {V2} J/mol-K."},
    {68, SubRule::kAny, 0,
     "[SATS error 68] Entropy less than triple point entropy: s = {V1} J/mol-K, smin = {V2} J/mol-K."},
    {73, SubRule::kAny, 0,
     "[TRNECS error 73] One or more inputs are out of bounds for the ECS transport model."},
    {74, SubRule::kAny, 0,
     "[TRNPRP error 74] Inputs to the viscosity and thermal conductivity correlations are out of range."},
    {75, SubRule::kAny, 0,
     "[TRNPRP {TAG}] Inputs to the viscosity correlation are out of range - results may be in error; "
     "{TEXT2}"},
    {-75, SubRule::kAny, 0,
     "[TRNPRP {TAG}] Inputs to the viscosity correlation are out of range - results may be in error; "
     "{TEXT2}"},
    {76, SubRule::kAny, 0,
     "[TRNPRP {TAG}] Inputs to the thermal conductivity correlation are out of range - results may be in "
     "error; {TEXT2}"},
    {-76, SubRule::kAny, 0,
     "[TRNPRP {TAG}] Inputs to the thermal conductivity correlation are out of range - results may be in "
     "error; {TEXT2}"},
    {101, SubRule::kEquals, 101,
     "[{TAG} error 101] Error in opening mixture file: {TEXT2}"},
    {101, SubRule::kNotEquals, 101,
     "[SETUP error 101] Error in opening file for component {SUB}: filename = {TAG}"},
    {-101, SubRule::kAny, 0,
     "[SETUP warning -101] Error in opening fluid file for component {SUB}, which may be required for the "
     "calculation of transport properties: filename = {TAG}"},
    {102, SubRule::kEquals, 102,
     "[SETUP error 102] Error in file or premature end of file{TEXT2}"},
    {102, SubRule::kNotEquals, 102,
     "[SETUP error 102] Error in file or premature end of file for component {SUB}: {TAG}{WHERE}"},
    {-102, SubRule::kAny, 0,
     "[SETMIX warning -102] The mixture file contains updated parameters, which have been ignored."},
    {-103, SubRule::kAny, 0,
     "[SETUP warning -103] The HMX.BNC file may contain data that cannot be read by this version of "
     "Valmeko."},
    {104, SubRule::kAny, 0,
     "[VALMEKO error 104] No fluid files have been loaded. Please call SETUP, SETFLUIDS, SETMIX, or "
     "SETMIXTURE to select the pure fluid or mixture of interest."},
    {105, SubRule::kBelow, 101,
     "[SETUP error 105] Selected equation of state ({TAG}) not found for component {SUB}: {TEXT2}"},
    {105, SubRule::kAtLeast, 101,
     "[SETUP error 105] Selected equation ({TAG}) not found for component #{SUBM}"},
    {-105, SubRule::kAny, 0,
     "[SETUP warning -105] Must use routine SETREF for (OTH) reference state choice; default (DEF) will be "
     "used."},
    {106, SubRule::kAny, 0,
     "[{TAG} error 106] no fluid is set up"},
    {107, SubRule::kAny, 0,
     "[SETUP error 107] Ideal-gas heat capacity equation not found for component {SUB}."},
    {-107, SubRule::kAny, 0,
     "[SETUP warning -107] Unknown model {TAG} encountered in file for component {SUB}."},
    {108, SubRule::kAny, 0,
     "[SETAGA error 108] Not all requested fluids are available in AGA8; first one found: {TAG}"},
    {109, SubRule::kAtLeast, 0,
     "[{TAG} error 109] Insufficient fluid names; n={SUB}."},
    {109, SubRule::kBelow, 0,
     "[{TAG} error 109] Too many fluid names; additional text sent to routine: {TEXT2}"},
    {112, SubRule::kAny, 0,
     "[SETHMX error 112] Mixture file does not match model."},
    {113, SubRule::kAny, 0,
     "[{TAG} error 113] Number of components out of bounds."},
    {114, SubRule::kAny, 0,
     "[SETUP error 114] Number of components does not match value sent to SETMOD."},
    {-114, SubRule::kAny, 0,
     "[SETUP warning -114] Entry of \"Air\" for fluid name is ambiguous; the pseudo-pure fluid file "
     "\"Air.ppf\" was read in.  To use air as a mixture, send \"Air.mix\" to the setup routines."},
    {116, SubRule::kAny, 0,
     "[SETFEQ error 116] Insufficient terms in EOS for component {SUB}."},
    {117, SubRule::kEquals, 1,
     "[SETUP error 117] Estimation of mixing parameters is not possible for most mixtures containing "
     "water, helium, hydrogen, neon, carbon monoxide, fluorine, methanol, or ethanol."},
    {117, SubRule::kEquals, 2,
     "[SETUP error 117] Mixture data have not been fitted for one or more binary pairs in the specified "
     "mixture; the mixture is outside the range of the model and calculations will not be made."},
    {-117, SubRule::kEquals, 10,
     "[SETUP warning -117] Mixture data have not been fitted for one or more binary pairs in the specified "
     "mixture; the mixing parameters have been estimated."},
    {-117, SubRule::kEquals, 80,
     "[SETUP warning -117] Binary interaction parameters are not presently available for this mixture; "
     "alternative mixing rules from a similar substance have been used."},
    {118, SubRule::kAny, 0,
     "[{TAG} error 118] Error in reading mixture file{TEXT2}."},
    {119, SubRule::kAny, 0,
     "[SETREF error 119] Convergence failure in calculating reference state for component {SUB}: {TAG}"},
    {121, SubRule::kAny, 0,
     "[{TAG} error 121] Temperature input is greater than the critical or maxcondentherm temperature: T = "
     "{V1} K, Tc = {V2} K."},
    {124, SubRule::kAny, 0,
     "[SATT error 124] Iteration for saturation state did not converge for T = {V1} K."},
    {141, SubRule::kAny, 0,
     "[{TAG} error 141] Pressure input to saturation routine is greater than critical or maxcondentherm "
     "pressure: P = {V1} MPa, Pc = {V2} MPa."},
    {142, SubRule::kAny, 0,
     "[{TAG} error 142] Input values for pseudo-pure fluid are two-phase; the full mixture model must be "
     "used to calculate state properties."},
    {143, SubRule::kAny, 0,
     "[{TAG} error 143] Input value equal to or less than zero."},
    {144, SubRule::kAny, 0,
     "[SATP error 144] Iteration for saturation state did not converge for P = {V1} MPa."},
    {145, SubRule::kAny, 0,
     "[{TAG} error 145] Input value of {TEXT2} is not a finite number."},
    {-146, SubRule::kAny, 0,
     "[{TAG} warning -146] The Peng-Robinson attraction parameter exceeds its cut-off at T = {V1} K; the "
     "residual part is taken as zero and the state is that of the ideal gas."},
    {151, SubRule::kAny, 0,
     "[{TAG} error 151] Iteration failed to converge."},
    {156, SubRule::kAny, 0,
     "[SATTP error 156] Probable Type III mixture with no liquid solution: P = {V1} MPa."},
    {159, SubRule::kAny, 0,
     "[{TAG} error 159] Wrong input value for {TEXT2}."},
    {160, SubRule::kAny, 0,
     "[SATD error 160] Iteration for saturation state did not converge for D = {V1} mol/L."},
    {172, SubRule::kAny, 0,
     "[SATGV error 172] vf greater than 1 or less than 0."},
    {175, SubRule::kAny, 0,
     "[{TAG} error 175] Method not yet implemented for {TEXT2}"},
    {181, SubRule::kAny, 0,
     "[SATH error 181] Iteration for saturation state did not converge for h = {V1} J/mol."},
    {191, SubRule::kAny, 0,
     "[{TAG} error 191] Derivative not available."},
    {192, SubRule::kAny, 0,
     "[SATS error 192] Iteration for saturation state given entropy did not converge for one or more "
     "roots."},
    {201, SubRule::kAny, 0,
     "[TPRHO error 201] Illegal input to TPRHO (kph <= 0); use TPFLSH instead."},
    {202, SubRule::kAny, 0,
     "[TPRHO error 202] Liquid iteration has not converged for T = {V1} K and P = {V2} MPa."},
    {203, SubRule::kAny, 0,
     "[TPRHO error 203] Vapor iteration has not converged for T = {V1} K and P = {V2} MPa."},
    {207, SubRule::kAny, 0,
     "[{TAG} error 207] Density or pressure equal to or less than zero, no solution available."},
    {208, SubRule::kAny, 0,
     "[{TAG} error 208] Single-phase iteration has not converged for D = {V1} mol/L."},
    {209, SubRule::kAny, 0,
     "[{TAG} error 209] The density is a liquid's at two temperatures at this pressure, and the warmer is "
     "superheated, no stable state: D = {V1} mol/L."},
    {210, SubRule::kAny, 0,
     "[{TAG} error 210] The state lies inside the loop of the equation of state above the critical "
     "temperature, where no stable single phase exists: T = {V1} K, D = {V2} mol/L."},
    {213, SubRule::kAny, 0,
     "[{TAG} error 213] Density iteration did not converge; {TEXT2}"},
    {215, SubRule::kAny, 0,
     "[{TAG} error 215] Supercritical density iteration did not converge; {TEXT2}"},
    {223, SubRule::kAny, 0,
     "[{TAG} error 223] Bubble point calculation did not converge; {TEXT2}"},
    {224, SubRule::kAny, 0,
     "[{TAG} error 224] Dew point calculation did not converge; {TEXT2}"},
    {226, SubRule::kAny, 0,
     "[{TAG} error 226] 2-phase iteration did not converge."},
    {-235, SubRule::kAny, 0,
     "[{TAG} warning -235] Saturation state routine failed to converge and thus the phase is unknown; "
     "however, the state appears to be either single phase or metastable.  Additional analysis is needed."},
    {238, SubRule::kAny, 0,
     "[{TAG}FLSH error 238] No root exists in the liquid phase for the input temperature {V3} K; {TEXT2} = "
     "{V1} and {TEXT2}min = {V2} J/mol."},
    {-238, SubRule::kAny, 0,
     "[{TAG}FLSH warning -238] Two solutions exist for the input values; the higher density root has been "
     "calculated."},
    {-239, SubRule::kAny, 0,
     "[{TAG}FLSH warning -239] Two solutions exist for the input values; the lower density root has been "
     "calculated."},
    {248, SubRule::kAny, 0,
     "[{TAG}FLSH error 248] Single-phase iteration did not converge for {TAG1} = {V1}{UNIT1}and {TAG2} = "
     "{V2}{UNIT2}."},
    {260, SubRule::kAny, 0,
     "[HSFLSH error 260] h-s inputs are two-phase or out of bounds, iterative routine is not available to "
     "find a solution."},
    {-271, SubRule::kAny, 0,
     "[MELTT warning -271] The properties returned from the melting line routines for mixtures are NOT "
     "based on actual measurements and do not represent the true melting point.  They are for use only in "
     "bounding the equation of state."},
    {290, SubRule::kAny, 0,
     "[PHIDERVPR error 290] V+vtrans < b"},
    {301, SubRule::kAny, 0,
     "[{TAG} error 301] Mixing rule not found for i,j."},
    {311, SubRule::kAny, 0,
     "[{TAG} error 311] Compositions are not identical to that used in the call to SATSPLN.  Estimated "
     "values returned instead."},
    {-311, SubRule::kAny, 0,
     "[{TAG} warning -311] Compositions are not identical to that used in the call to SATSPLN."},
    {312, SubRule::kAny, 0,
     "[{TAG} error 312] sum(z)=0"},
    {313, SubRule::kAny, 0,
     "[{TAG} error 313] Coefficients are not available for critical line calculations (which generally "
     "occurs for binary mixtures that are not in the HMX.BNC, or for beta versions of the program where "
     "the critical lines have not yet been fitted)."},
    {314, SubRule::kAny, 0,
     "[{TAG} error 314] Failed to find critical point from splines, estimated values based on previous "
     "fits of the critical lines are returned.  "},
    {315, SubRule::kAny, 0,
     "[{TAG} error 315] The mixture may not have a critical point, the maximum saturation temperature was "
     "returned."},
    {-316, SubRule::kAny, 0,
     "[{TAG} warning -316] The true critical point is unknown.  Estimated values based on previous fits of "
     "the critical lines were returned.  For a Type I binary mixture, the values are generally close.  For "
     "other Type I mixtures the values are rough estimates."},
    {317, SubRule::kAny, 0,
     "[{TAG} error 317] Mixture appears to be Type III because the critical point, maximum temperature, "
     "and maximum pressure were not found, but the full spline curve was calculated.  Large values were "
     "returned for the critical point."},
    {318, SubRule::kAny, 0,
     "[{TAG} error 318] Mixture is most likely Type III as indicated by previous fits of the critical "
     "line. Call the subroutine SATSPLN to determine the critical point before calling CRITP.  Linear "
     "mixing rules were used to return non-zero values."},
    {-319, SubRule::kAny, 0,
     "[{TAG} warning -319] These values for the critical point come from the predefined *.MIX file. If new "
     "pure fluid or mixture models are used other than those from the installed program, the values will "
     "not be consistent with those models."},
    {321, SubRule::kAny, 0,
     "[{TAG} error 321] No solution."},
    {331, SubRule::kAny, 0,
     "[{TAG} error 331] Splines not available for saturation calculations."},
    {332, SubRule::kAny, 0,
     "[SATGUESS error 332] Initialize variable d72l first before calling SATGUESS."},
    {355, SubRule::kAny, 0,
     "[SATSPLN error 355] Spline routine failed."},
    {-361, SubRule::kAny, 0,
     "[MAXT warning -361] Maximum temperature not known."},
    {-362, SubRule::kAny, 0,
     "[MAXP warning -362] Maximum pressure not known."},
};

}  // namespace

// Hands the table to ERRTEXT as a read-only view without copying it. The array is a compile-time
// constant with static storage, so the view can be taken at any moment, even while other files are
// still initializing their own globals, and pointers to its entries do not expire. Its size is
// deduced from the array, so entries can be added without touching this line. Because ERRTEXT asks
// here before it asks ServiceEntries, an entry given the same number and a matching rule in both
// tables would be answered from this one.
std::span<const MessageEntry> StateEntries() { return kStateEntries; }

}  // namespace valmeko::message_table
