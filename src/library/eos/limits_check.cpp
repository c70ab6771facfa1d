/*
 * Gives the temperature, density and pressure range of a model for the loaded fluid or mixture.
 * MODLIMIT first reduces the composition to one slot, or to 0 for a mixture. A single slot's
 * limits come from the setup stores; a mixture's are collected per component in LIMCACHE and
 * combined through the reducing values of REDTD. That cache outlives the call, so a mixture kind
 * that fills nothing works on what the thread's previous mixture call left. LIMCHKI encodes a slot
 * number as a composition in the form that limit_component decodes.
 */
#include "library/eos/limits_check.h"

#include "library/auxiliary/auxiliary_store.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/ecs_store.h"
#include "library/transport/viscosity_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/auxiliary/melting.h"
#include "library/eos/model_limits_detail.h"
#include "library/eos/reducing.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/setup/fluid_codes.h"
#include "platform/fixed_text.h"

namespace valmeko {

thread_local LimCache LIMCACHE;

namespace limits_detail {

std::size_t loaded_count() {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
}

bool valid_slot(int k) { return k >= 1 && k <= static_cast<int>(kComponentSlots); }

bool is_water(int k) {
  if (!valid_slot(k)) return false;
  const std::int32_t id = FLDCONST.ifluidid[static_cast<std::size_t>(k)];
  return is_water_code(id);
}

void water_melting(int k, double& t, double& p_ice_ih, double& p_high) {
  // The water lines return the high-pressure branch first.
  if (FLDCONST.ifluidid[static_cast<std::size_t>(k)] == kFluidHeavyWater) {
    MELTD2O(t, p_high, p_ice_ih);
  } else {
    MELTH2O(t, p_high, p_ice_ih);
  }
}

// A single loaded fluid is slot 1 whatever x holds, and a component selected by icomppure goes
// before the search for a fraction of 1. With two loaded and none selected, x = (0, 1) gives 2 and
// x = (0.4, 0.6) gives 0.
int limit_component(const CompVec& x) {
  const int nc = FLDCONST.nc;
  int k = 0;
  if (nc <= 1) {
    k = 1;
  } else if (LIBFLAGS.icomppure > 0) {
    k = LIBFLAGS.icomppure;
  } else {
    for (std::size_t i = 1; i <= loaded_count(); ++i) {
      if (std::abs(x[i] - 1.0) < 1e-12) {
        k = static_cast<int>(i);
        break;
      }
    }
  }
  if (nc >= 2) {
    for (std::size_t i = 1; i <= loaded_count(); ++i) {
      // The marker overrides the slot found above: -999 in position 2 gives 22. Exact comparison
      // is enough because the marker is assigned, not computed.
      if (x[i] == kReferenceFluidMarker) k = static_cast<int>(i + kMaxComponents);
    }
  }
  return k;
}

std::string model_kind(const std::string& htyp) {
  return platform::to_upper(platform::before_nul(htyp).substr(0, 3));
}

}  // namespace limits_detail

namespace {

using namespace limits_detail;

struct Limits {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
};

Limits eos_limits(std::size_t k) {
  return {FLDCONST.tmeos[k], FLDCONST.txeos[k], FLDCONST.deos[k], FLDCONST.peos[k]};
}

// The limits of the viscosity ("ETA") or conductivity ("TCX") model of slot k;
// those of its corresponding-states transport section when the model is "ECS".
Limits transport_limits(const std::string& kind, std::size_t k) {
  const bool eta = kind == "ETA";
  if (MODELCODES.code[k][eta ? kModelEta : kModelTcx] == "ECS")
    return {ECSTRN->trnTmin[k], ECSTRN->trnTmax[k], ECSTRN->trnDmax[k], ECSTRN->trnPmax[k]};
  if (eta) return {VISCCOEF->tmin[k], VISCCOEF->tmax[k], VISCCOEF->dmax[k], VISCCOEF->pmax[k]};
  return {TCXDATA->tmin[k], TCXDATA->tmax[k], TCXDATA->dmax[k], TCXDATA->pmax[k]};
}

// The bound is tested first, so reference-fluid slots report no surface tension without nsigma
// being read.
bool has_surface_tension(std::size_t k) { return k <= kMaxComponents && ANCCOEF->nsigma[k] != 0; }

// The limits of the equation of state of a valid slot.
Limits eos_component_limits(int icomp) {
  Limits lim = eos_limits(static_cast<std::size_t>(icomp));
  if (is_water(icomp)) {
    // Down to the triple point ice Ih - ice III - liquid the liquid is bounded by ice on both sides.
    double t = kLowestTriplePoint;
    double p_ice_ih = 0.0, p_high = 0.0;
    water_melting(icomp, t, p_ice_ih, p_high);
    lim.tmin = t;
  }
  return lim;
}

Limits component_limits(const std::string& kind, int icomp) {
  if (!valid_slot(icomp)) return {};
  const auto k = static_cast<std::size_t>(icomp);
  if (kind == "ETA" || kind == "TCX") return transport_limits(kind, k);
  if (kind == "STN") return {0.0, has_surface_tension(k) ? REDPARS.tzred[k] : 0.0, 0.0, 0.0};
  if (kind == "EOS") return eos_component_limits(icomp);
  return eos_limits(k);
}

// Whether model_kind(htyp) is "EOS", decided without forming it: the state
// checks of every flash ask for these limits.
bool eos_kind(const std::string& htyp) {
  using platform::upper_char;
  // A NUL among the first three characters fails its letter test, so the answer agrees with
  // model_kind, which cuts the text there.
  return htyp.size() >= 3 && upper_char(htyp[0]) == 'E' && upper_char(htyp[1]) == 'O' &&
         upper_char(htyp[2]) == 'S';
}

// Fills the cache for a mixture; false when a component has no limits of the kind.
bool fill_cache(const std::string& kind) {
  const std::size_t nc = loaded_count();
  for (std::size_t i = 1; i <= nc; ++i) {
    Limits lim;
    if (kind == "EOS") {
      // In a mixture water keeps its stored lower limit; eos_component_limits replaces it for a
      // single slot.
      lim = eos_limits(i);
    } else if (kind == "ETA" || kind == "TCX") {
      lim = transport_limits(kind, i);
      // One component without transport limits ends the fill, and mixture_limits then returns
      // zeros for the whole mixture.
      if (lim.tmax == 0.0) return false;
    } else if (kind == "STN") {
      if (!has_surface_tension(i)) return false;
      lim = {0.0, REDPARS.tzred[i], 0.0, 0.0};
    } else {
      // "TRP" only replaces the density limit by the triple-point liquid density.
      if (kind == "TRP" && FLDCONST.dtpn[i] > 0.1) LIMCACHE.dmax[i] = FLDCONST.dtpn[i];
      continue;
    }
    LIMCACHE.tmin[i] = lim.tmin;
    LIMCACHE.tmax[i] = lim.tmax;
    LIMCACHE.dmax[i] = lim.dmax;
    LIMCACHE.pmax[i] = lim.pmax;
  }
  return true;
}

// Freezing temperature [K] of ammonia + water at ammonia mole fraction w.
double ammonia_water_freezing(double w) {
  // Four pieces cover w from 0 to 1: pure water gives 273.16 K, w = 0.5 gives 193.549 K, w = 2/3
  // gives 194.38 K and pure ammonia 195.495 K.
  if (w < 0.33367) return 273.16 * (1.0 - 0.3439823 * w - 1.3274271 * w * w - 274.973 * std::pow(w, 7));
  if (w < 0.58396) return 193.549 * (1.0 - 4.987368 * (w - 0.5) * (w - 0.5));
  if (w < 0.81473) {
    const double v = w - 2.0 / 3.0;
    return 194.38 * (1.0 - 4.886151 * v * v + 10.37298 * v * v * v);
  }
  const double v = 1.0 - w;
  return 195.495 * (1.0 - 0.323998 * v - 15.8756 * std::pow(v, 4));
}

Limits mixture_limits(const std::string& kind, const CompVec& x) {
  LIMCACHE.key = kind;
  if (!fill_cache(kind)) return {};
  const std::size_t nc = loaded_count();
  double s1 = 0.0, s2 = 0.0, s3 = 0.0;
  Limits lim;
  for (std::size_t i = 1; i <= nc; ++i) {
    // These limits are divisors below, so a missing one becomes 1 K, also in the cache.
    if (LIMCACHE.tmin[i] <= 0.0) LIMCACHE.tmin[i] = 1.0;
    if (LIMCACHE.tmax[i] <= 0.0) LIMCACHE.tmax[i] = 1.0;
    // Limits are averaged as tzred / limit and scaled back by tred. For equal fractions with tzred
    // 300 and 400 K and tmin 100 and 200 K, s1 is 2.5; a tred of 350 K then gives 140 K, and 135 K
    // after the margin below.
    s1 += x[i] * REDPARS.tzred[i] / LIMCACHE.tmin[i];
    s2 += x[i] * REDPARS.tzred[i] / LIMCACHE.tmax[i];
    // A component without an equation of state has no reducing density.
    s3 += x[i] * DIVZ(LIMCACHE.dmax[i], REDPARS.rhoz[i]);
    lim.pmax += x[i] * LIMCACHE.pmax[i];
  }
  if (s1 <= 0.0) s1 = 100.0;
  if (s2 <= 0.0) s2 = 300.0;
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  lim.tmin = tred / s1;
  // The 5 K margin is taken only above 10 K, which keeps the result positive.
  if (lim.tmin > 10.0) lim.tmin -= 5.0;
  if (lim.tmin < 0.0) lim.tmin = 100.0;
  lim.tmax = tred / s2;
  if (lim.tmax < 0.0) lim.tmax = 300.0;
  lim.dmax = s3 * dred;

  const int ammonia = AmmoniaComponent();
  if (nc == 2 && (ammonia == 1 || ammonia == 2)) lim.tmin = ammonia_water_freezing(x[static_cast<std::size_t>(ammonia)]);

  if (kind != "STN") {
    for (std::size_t i = 1; i <= nc; ++i) {
      // A component that is present but lacks a pressure or density limit voids the mixture's
      // range. Surface tension is exempt because its limits carry zeros there by construction.
      if (x[i] > 0.0 && (LIMCACHE.pmax[i] <= 0.0 || LIMCACHE.dmax[i] <= 0.0)) return {300.0, 300.0, 0.0, 0.0};
    }
  }
  return lim;
}

}  // namespace

void MODLIMIT(const std::string& htyp, const CompVec& x, double& tmin, double& tmax, double& dmax,
              double& pmax) {
  const int k = limit_component(x);
  Limits lim;
  if (k != 0 && eos_kind(htyp)) {
    lim = valid_slot(k) ? eos_component_limits(k) : Limits{};
  } else {
    const std::string kind = model_kind(htyp);
    lim = k == 0 ? mixture_limits(kind, x) : component_limits(kind, k);
  }
  tmin = lim.tmin;
  tmax = lim.tmax;
  dmax = lim.dmax;
  pmax = lim.pmax;
}

void LIMCHKI(const std::string& htyp, int icomp, double t, double d, double p, double& tmin,
             double& tmax, double& dmax, double& pmax, int& ierr, std::string& herr) {
  CompVec x{};
  if (icomp >= 1 && icomp <= static_cast<int>(kMaxComponents)) {
    x[static_cast<std::size_t>(icomp)] = 1.0;
  } else if (icomp > static_cast<int>(kMaxComponents) && icomp <= 2 * static_cast<int>(kMaxComponents)) {
    // Slot 22 becomes -999 in position 2. A number outside both ranges leaves x all zero.
    x[static_cast<std::size_t>(icomp) - kMaxComponents] = kReferenceFluidMarker;
  }
  LIMCHK(htyp, t, d, p, x, tmin, tmax, dmax, pmax, ierr, herr);
}

}  // namespace valmeko
