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
// temperature instead. A blend's bubble and dew lines below the temperature
// of its vapour maximum are searched the same way, for speed: there each
// saturation state at given density is a line iteration of its own.
#include "library/saturation/caloric_search.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"

namespace valmeko {

enum class BranchRoot { kFound, kNone, kFailed };

// The root of mode m (1 the dense side: liquid, or vapour above the
// maximum's temperature; 2 the vapour below it) of property code (HSEPRP
// code) at value v, by temperature, bracketed from the low end of the line at
// t_low, where the branch's value is v_low, and the vapour's maximum top.
// The liquid's value rises from the low end to the line's cut end at Tmax;
// the vapour's rises to its maximum and falls to the cut end. In mode 2 the
// vapour is searched between the low end and top, or the cut end when top is
// unknown (t not positive); kNone when the value there lies outside both ends.
// A value met at the low end has its root there.
BranchRoot RootByTemperature(const CaloricSearch& c, int code, double v, int m, double t_low, double v_low,
                             const SaturationExtreme& top, DensityRootSearch::Result& out);

// A blend's root of mode m (1 the liquid side, 2 the vapour side) of property
// code at value v, by temperature: on the vapour side along the dew line from
// its low end (t_low) up to the vapour maximum top; on the liquid side along
// the bubble line from its low end, then in steps that halve the distance to
// the critical temperature along the bubble line and the dew line above the
// maximum's temperature, both one branch in T with the value monotonic. A
// saturation state at given density, the density search's step, is a line
// iteration of its own; here each step is one saturation point. kNone when
// the value lies beyond those parts (the last steps below the critical
// point, the dew line's loop around its highest temperature) or a point
// there fails: the density search takes those.
BranchRoot BlendRootByTemperature(const CaloricSearch& c, int code, double v, int m, double t_low,
                                  const SaturationExtreme& top, DensityRootSearch::Result& out);

// A value within this share of its scale (ValueScale) of a point's value is
// met there.
inline constexpr double kValueResolved = 1e-10;

// The size of a value v of property code at t against which its residuals
// are measured: max(|v|, R T) for an energy, max(|v|, R) for the entropy.
double ValueScale(int code, double v, double t);

// A root of the density search that a pure fluid can take as it stands:
// below Tmax, with the value it was asked for to 1e-9 of its scale.
bool RootOnValue(const CaloricSearch& c, int code, double v, const DensityRootSearch::Result& r);

// Near the critical point the saturation solve itself meets a value no
// closer than some 1e-8: a root of the density search within this share of
// the scale is kept where the search by temperature finds none.
inline constexpr double kNearValue = 1e-7;

// A root of the density search within this share of Tmax, for a value
// between the liquid's and the vapour's at the cut end, is the top of the
// line as near as the saturation solve resolves it.
inline constexpr double kTopShare = 1e-6;

// The converged root r lies at the top of the line (within kTopShare of Tmax).
bool RootAtTheTop(const CaloricSearch& c, const DensityRootSearch::Result& r);

// The root r of the density search misses v by at most share of its scale,
// below Tmax.
bool RootNearValue(const CaloricSearch& c, int code, double v, const DensityRootSearch::Result& r, double share);

}  // namespace valmeko
