#pragma once
// A pure fluid's saturation line searched by temperature along one branch,
// for the saturation routines at given enthalpy, energy and entropy (not for
// other subsystems). The search by density cannot follow the line
// everywhere: water's liquid is densest near 277 K, so that one density
// belongs to two liquid states (and the saturation at given density refuses
// those above the triple point's); near the critical point the line is flat
// in temperature; and where Tmax falls short of the equation's own critical
// point (R134a: 5.10 and 4.93 mol/dm3 there) a value between the two cut
// ends belongs to no point on the dense side at all. On one branch the value
// is monotonic in temperature, so a root there is bracketed and found by
// temperature instead.
#include "library/saturation/caloric_search.h"
#include "library/saturation/saturation_extremes.h"

namespace valmeko {

enum class BranchRoot { kFound, kNone, kFailed };

// The root of mode m (1 the dense side: liquid, or vapour above the
// maximum's temperature; 2 the vapour below it) of property code (HSEPRP
// code) at value v, by temperature, bracketed from the low end of the line at
// t_low, where the branch's value is v_low, and the vapour's maximum top.
// The liquid's value rises from the low end to the line's cut end at Tmax;
// the vapour's rises to its maximum and falls to the cut end.
BranchRoot RootByTemperature(const CaloricSearch& c, int code, double v, int m, double t_low, double v_low,
                             const SaturationExtreme& top, DensityRootSearch::Result& out);

// A root of the density search that a pure fluid can take as it stands:
// below Tmax, with the value it was asked for to 1e-9.
bool RootOnValue(const CaloricSearch& c, int code, double v, const DensityRootSearch::Result& r);

}  // namespace valmeko
