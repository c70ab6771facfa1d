#pragma once
// Range of validity of the models of the current fluid or mixture, and the
// range check of a state against it.
#include <string>

#include "library/services/arithmetic.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Per-component limits of the last mixture call of MODLIMIT and the model kind
// they belong to. A mixture call with a kind that fills no limits works on them
// as the previous call left them.
struct LimCache {
  ComponentArray<double> tmin{};  // [K]
  ComponentArray<double> tmax{};  // [K]
  ComponentArray<double> dmax{};  // [mol/dm3]
  ComponentArray<double> pmax{};  // [kPa]
  std::string key;                // three-character kind of the last call
};
extern thread_local LimCache LIMCACHE;

// A mole fraction of exactly this value in position i of a composition passed
// to the limit routines selects slot i + 20, the reference fluid of component i.
inline constexpr double kReferenceFluidMarker = -999.0;

// Lowest and highest temperature [K], highest density [mol/dm3] and highest
// pressure [kPa] of the model kind htyp ("EOS", "ETA", "TCX", "STN"; "TRP" for
// mixtures) for composition x. A model without limits gives zeros.
void MODLIMIT(const std::string& htyp, const CompVec& x, double& tmin, double& tmax, double& dmax,
              double& pmax);

// Checks T [K], D [mol/dm3], P [kPa] and x against the limits of htyp (also
// returned), the melting and sublimation lines and the solid region of water.
// ierr: 0 in range, else the sum of the range-check numbers of the violated
// quantities (kTemperatureOutOfRange ... kInSolidPhase; negative when only
// warnings); herr "One or more inputs are out of range;" and one part per
// violation.
void LIMCHK(const std::string& htyp, double t, double d, double p, const CompVec& x, double& tmin,
            double& tmax, double& dmax, double& pmax, int& ierr, std::string& herr);

// LIMCHK for component slot icomp alone (1..20, or 21..40 for the reference
// fluid of component icomp - 20).
void LIMCHKI(const std::string& htyp, int icomp, double t, double d, double p, double& tmin,
             double& tmax, double& dmax, double& pmax, int& ierr, std::string& herr);

// SATLOWREF's modes: which low-temperature reference it gives.
inline constexpr int kLowReferenceBoth = 0;       // both below (the component's returned when icomp > 0)
inline constexpr int kLowReferenceComponent = 1;  // the component's state at its lower limit
inline constexpr int kLowReferenceReduced = 2;    // the saturated densities at 0.72 Tc

// Saturation state at the low end of the range. kLowReferenceReduced: the
// saturated liquid and vapour densities at 0.72 Tc of x, computed once and
// kept (dl, dv; p = 0). kLowReferenceComponent with icomp > 0: the
// component's saturation state at its lower temperature limit (t, p, dl, dv),
// computed once and kept in its triple-point values; a failed computation is
// not repeated. Errors of the critical point and saturation routines come back
// in ierr, herr.
void SATLOWREF(int mode, int icomp, const CompVec& x, double& t, double& p, double& dl, double& dv, int& ierr,
               std::string& herr);

// The pressure at which pure component icomp's liquid-vapour line of its
// equation ends, at its lower temperature limit (SATLOWREF's state, computed
// on the first call): below it no saturation state of the range lies at P.
// The triple-point pressure of the fluid file that it replaces misses it by
// up to 1e-3 (propane), or a factor 2 (R1234YF); it is kept when the
// saturation there fails.
double LowLimitSaturationPressure(int icomp, const CompVec& x);

}  // namespace valmeko
