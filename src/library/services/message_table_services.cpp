// Message table, numbers 501 to 912 (models, transport, units, text-driven interface, files).
#include "library/services/message_table_entries.h"

namespace valmeko::message_table {

namespace {

// Supplies the second half of the wording that ERRTEXT draws on. FindEntry gets here through
// ServiceEntries, after the generic sub-codes, the limit messages and StateEntries have given no
// text, and takes the first entry whose signed number and sub-code rule both fit. Expand then
// copies the pattern, replacing each braced item with a text from the error record. If this table
// has no match either, ERRTEXT tries the state-check numbers and otherwise leaves the caller's
// text alone. The data is constant and holds no state between calls.
constexpr MessageEntry kServiceEntries[] = {
    {501, SubRule::kAny, 0,
     "[{TAG} error 501] Equation not available."},
    {502, SubRule::kAny, 0,
     "[{TAG} error 502] Unknown model specified: {TEXT2}"},
    {-503, SubRule::kAny, 0,
     "[{TAG} warning -503] Two solutions exist for the input property, the higher pressure state has been "
     "returned."},
    {504, SubRule::kAny, 0,
     "[{TAG} error 504] Unknown model type specified: {TEXT2}"},
    {-508, SubRule::kAny, 0,
     "[TRNECS warning -508] Invalid region for viscosity of reference fluid 1."},
    // Stored under the positive number (the transport routine returns +510 when its fall-back
    // to corresponding states failed too), with the opening the transport routine documents.
    {510, SubRule::kAny, 0,
     "[TRNPRP warning -510] Pure fluid correlation out of range; attempted to use ECS method, it "
     "generated error: {TAG}"},
    {512, SubRule::kAny, 0,
     "[TRNPRP error 512] Pure fluid correlation for the reference fluid was not loaded, transport "
     "properties will not be calculated."},
    {517, SubRule::kAny, 0,
     "[SURFT error 517] CRITF did not converge."},
    {518, SubRule::kAny, 0,
     "[SURFT error 518] Surface tension calculations for mixtures with water or alcohols are not currently "
     "supported."},
    {540, SubRule::kAny, 0,
     "[TRNPRP error 540] Transport equations are not available for one or more of the fluids."},
    {541, SubRule::kAny, 0,
     "[TRNPRP error 541] Transport equations are not available for mixtures with water at molar "
     "concentrations greater than 5%."},
    {542, SubRule::kAny, 0,
     "[TRNPRP error 542] Transport equations are not available for mixtures with alcohols."},
    {543, SubRule::kAny, 0,
     "[TRNPRP error 543] Transport equations are not available for the ammonia/water mixture."},
    {-558, SubRule::kAny, 0,
     "[{TAG} warning -558] 2-D Newton-Raphson method for conformal temperature and density did not "
     "converge for the reference fluid."},
    {-560, SubRule::kAny, 0,
     "[TCXM1C warning -560] Pure fluid is exactly at the critical point; thermal conductivity is infinite."},
    {561, SubRule::kAny, 0,
     "[TRNPRP error 561] Pure fluid correlation produced an erroneous value for either viscosity or "
     "thermal conductivity."},
    {601, SubRule::kAny, 0,
     "[{TAG} error 601] Invalid input: {TEXT2}"},
    {610, SubRule::kAny, 0,
     "[UNITCONV error 610] Requested unit is not available or array indices are out of bounds."},
    {611, SubRule::kAny, 0,
     "[UNITCONV error 611] Molar mass required for conversion or input value is zero."},
    {631, SubRule::kAny, 0,
     "[CSPLNVAL error 631] No data have been saved."},
    {633, SubRule::kAny, 0,
     "[{TAG} error 633] Iteration for spinodal did not converge for T = {V1} K."},
    {-638, SubRule::kAny, 0,
     "[{TAG} warning -638] Spinodal not found, point of zero curvature returned."},
    {662, SubRule::kAny, 0,
     "[{TAG} error 662] Heating values are not available for all species in the mixture."},
    {664, SubRule::kAny, 0,
     "[SPECIES error 664] Unknown species in chemical formula."},
    {665, SubRule::kAny, 0,
     "[SPECIES error 665] Error in chemical formula."},
    {691, SubRule::kAny, 0,
     "[RPNEQN error 691] Error in setup of reverse Polish notation equations:  {TAG}"},
    {801, SubRule::kAny, 0,
     "[VALMEKO error 801] Invalid input."},
    {802, SubRule::kAny, 0,
     "[VALMEKO error 802] TH or TE inputs require a third input to specify which solution should be "
     "returned (use TH> to specify the root with the upper density and TH< to specify the root with the "
     "lower density)."},
    {-803, SubRule::kAny, 0,
     "[VALMEKO warning -803] The maximum density of the equation of state does not occur at the maximum "
     "pressure and temperature.  Only T, P, or D can be returned one at a time.  Properties at Tmax and "
     "Pmax are not the same as at Tmax and Dmax."},
    {804, SubRule::kAny, 0,
     "[VALMEKO error 804] Component number out of range."},
    {-804, SubRule::kAny, 0,
     "[VALMEKO warning -804] Component number out of range."},
    {805, SubRule::kAny, 0,
     "[{TAG} error 805] The composition of the mixture does not sum to one, further calculation of "
     "properties will result in erroneous values or failure of the routines and/or DLL."},
    {-806, SubRule::kAny, 0,
     "[VALMEKO warning -806] No output string was requested even though an input string was specified.  "
     "The output value has been set to a warning flag."},
    {-807, SubRule::kAny, 0,
     "[VALMEKO warning -807] An input string is required for the requested output string."},
    {-808, SubRule::kAny, 0,
     "[VALMEKO warning -808] Fluids strings should not be sent in the same command while setting flags.  "
     "If the fluids were not already loaded, it was not done here. Only the flag was set."},
    {809, SubRule::kAny, 0,
     "[{TAG} error 809] The AGA8 and GERG08 models cannot be simultaneously active - no change was made. "
     "(SETUP must be recalled after resetting the GERG flag to deactivate the model)."},
    {810, SubRule::kAny, 0,
     "[VALMEKO {TAG}] One or more of the input properties is not thermophysically defined for two-phase "
     "states and cannot be calculated."},
    {-810, SubRule::kAny, 0,
     "[VALMEKO {TAG}] One or more of the input properties is not thermophysically defined for two-phase "
     "states and cannot be calculated."},
    {811, SubRule::kAny, 0,
     "[GETENUM error 811] Input string not recognized: {TAG}"},
    {812, SubRule::kAny, 0,
     "[VALMEKO error 812] The input code Q is invalid because it is not always clear if the value is given "
     "on a mass or mole basis.  Use QMOLE or QMASS instead."},
    {813, SubRule::kAny, 0,
     "[VALMEKO error 813] The input composition must match that of the predefined mixture when the mixture "
     "name is included in the call to VALMEKO.  To use a different composition, leave the fluid name "
     "blank."},
    {814, SubRule::kAny, 0,
     "[{TAG} error 814] The composition of the mixture holds a negative mole fraction."},
    {-851, SubRule::kAny, 0,
     "[ALLPROPS warning -851] Number of inputs exceeds length of output array."},
    {-852, SubRule::kAny, 0,
     "[ALLPROPS warning -852] Additional properties are included in the output array, the input string and "
     "output array do not line up."},
    {853, SubRule::kAny, 0,
     "[ALLPROPS error 853] Unknown parameter:  {TAG}"},
    {854, SubRule::kAny, 0,
     "[ALLPROPS error 854] One or more properties cannot be calculated for mixtures."},
    {901, SubRule::kAny, 0,
     "[SETUP error 901] The file name {TAG} is no longer valid, please use {TEXT2} instead."},
    {902, SubRule::kAny, 0,
     "[{TAG} error 902] A pure fluid is currently in use. This subroutine is valid only for mixtures."},
    {903, SubRule::kAny, 0,
     "[SETKTV error 903] Binary parameters for i=j cannot be changed, or component number is greater than "
     "number of components in mixture."},
    {904, SubRule::kAny, 0,
     "[SETKTV error 904] Fluid order is backwards than that in the HMX.BNC file.  No changes have been "
     "made."},
    {-905, SubRule::kAny, 0,
     "[{TAG} warning -905] Binary interaction parameters are not presently available for this mixture; "
     "calculations will be made assuming ideal solution behavior."},
    {906, SubRule::kAny, 0,
     "[READFLUIDSTRING error 906] Error in input string."},
    {907, SubRule::kAny, 0,
     "[SETUP error 907] Old HMX.BNC file found, please obtain a new file for version 9.4.1 or later."},
    {908, SubRule::kAny, 0,
     "[SETHMX error 908] Wrong components; model TR1 valid for ammonia + water only."},
    {911, SubRule::kAny, 0,
     "[SETFLD error 911] Hash number must be exactly eight characters long."},
    {-912, SubRule::kAny, 0,
     "[SETMOD warning -912] Models specified by a call to SETMOD will not be active till the next call to "
     "SETUP."},
};

}  // namespace

// Gives FindEntry a view of the array, which has internal linkage and is reached from outside
// through this function. Nothing is copied: the span and the entry pointers taken from it refer to
// static storage and stay valid for the whole run. The length follows the array, so a new entry
// needs no count changed. No entry lies between 700 and 720 in either sign, which lets ERRTEXT go
// on to kStateCheckPattern for those numbers; an entry added in that range would be found first
// and replace that text.
std::span<const MessageEntry> ServiceEntries() { return kServiceEntries; }

}  // namespace valmeko::message_table
