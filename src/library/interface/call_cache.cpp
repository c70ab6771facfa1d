/*
 * Saves the inputs and results of a string-driven call, hands them back when a later call repeats
 * it, and turns quality codes into phase names. The inputs are read from HLCACHE, so code, values,
 * composition and option word must be in place before CALLCACHE tests or saves. A hit needs
 * LIBFLAGS.cachevalid at 1 and a true same_call; restore then fills HLCACHE and the caller's
 * arguments. save leaves that flag as it stands, while a miss clears it.
 */
#include "library/interface/call_cache.h"

#include <algorithm>
#include <cmath>

#include "library/flash/quality_code_values.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko {

// One instance per thread, so a state saved on one thread is not restored on another.
thread_local HlCache HLCACHE;

namespace {

constexpr double kSameInput = 1e-10;

// A finite value within 1e-10 of the saved one; below magnitude 1 within
// 1e-10 of it relatively, so that a small density or pressure is not taken
// for another one a few times its size. A NaN is the same as nothing.
bool same_input(double value, double saved) {
  if (!std::isfinite(value)) return false;
  // A saved 300 allows a miss of 1e-10 and a saved 0.5 one of 5e-11; a saved 0 allows none, so
  // only the equality test can match it.
  return value == saved || std::abs(value - saved) < kSameInput * std::min(1.0, std::abs(saved));
}

// Neither the loaded fluids nor the reference state is compared, so code that changes them has to
// clear cachevalid itself.
bool same_call(int iunits, int imass, int iflag) {
  const HlCache& c = HLCACHE;
  if (imass != c.savemass || iunits != LIBFLAGS.lastcallkey) return false;
  if (c.option != c.saveoption || iflag != c.saveflag) return false;
  if (!same_input(c.a, c.savea) || !same_input(c.b, c.saveb)) return false;
  if (!platform::same_text(c.hin, c.savecode)) return false;
  if (FLDCONST.nc > 1) {
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (!same_input(c.z[k], c.savez[k])) return false;
    }
  }
  return true;
}

void restore(InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3, double& q, double& dl, double& dv, int& ierr,
             std::string& herr) {
  HlCache& c = HLCACHE;
  c.T = c.savet;
  c.P = c.savep;
  c.D = c.saved;
  dl = c.savedl;
  dv = c.savedv;
  // Only the slots of the loaded components are written; higher ones keep what the caller had in
  // them.
  for (std::size_t k = 1; k <= static_cast<std::size_t>(FLDCONST.nc); ++k) {
    x[k] = c.savex[k];
    y[k] = c.savey[k];
    x3[k] = c.savex3[k];
  }
  q = c.saveq;
  ierr = c.saveierr;
  herr = c.saveherr;
}

void save(int iunits, int imass, int iflag, const InterfaceComp& x, const InterfaceComp& y, const InterfaceComp& x3,
          double q, double dl, double dv, int ierr, const std::string& herr) {
  HlCache& c = HLCACHE;
  c.savecode = c.hin;
  LIBFLAGS.lastcallkey = iunits;
  c.savemass = imass;
  c.saveflag = iflag;
  c.saveoption = c.option;
  c.savea = c.a;
  c.saveb = c.b;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(FLDCONST.nc); ++k) {
    c.savez[k] = c.z[k];
    c.savex[k] = x[k];
    c.savey[k] = y[k];
    c.savex3[k] = x3[k];
  }
  c.savet = c.T;
  c.savep = c.P;
  c.saved = c.D;
  c.savedl = dl;
  c.savedv = dv;
  c.saveq = q;
  c.saveierr = ierr;
  c.saveherr = herr;
}

}  // namespace

void CALLCACHE(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
               double& q, double& dl, double& dv, int& ierr, std::string& herr) {
  // Kept before ierr is zeroed, because the save branch needs the caller's code to refuse errors
  // and to store a warning.
  const int given_ierr = ierr;
  ierr = 0;
  if (FLDCONST.nc < 1) LIBFLAGS.cachevalid = 0;
  if (mode == kCacheTestAndRestore) {
    if (LIBFLAGS.cachevalid == 1 && same_call(iunits, imass, iflag)) {
      restore(x, y, x3, q, dl, dv, ierr, herr);
    } else {
      LIBFLAGS.cachevalid = 0;
    }
  } else if (mode == kCacheSave && FLDCONST.nc >= 1 && given_ierr <= 0) {
    // A state that came with an error is never handed out again as a good one.
    save(iunits, imass, iflag, x, y, x3, q, dl, dv, given_ierr, herr);
  }
}

void CALLCACHE0(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
                double& q, double& dl, double& dv, int& ierr, std::string& herr) {
  CALLCACHE(mode, iunits, imass, iflag, x, y, x3, q, dl, dv, ierr, herr);
}

void CALLCACHE2(int mode, int iunits, int imass, int iflag, InterfaceComp& x, InterfaceComp& y, InterfaceComp& x3,
                double& q, double& dl, double& dv, int& ierr, std::string& herr) {
  CALLCACHE(mode, iunits, imass, iflag, x, y, x3, q, dl, dv, ierr, herr);
}

// The ranges are open, so exactly 0 and 1 reach the saturated names; codes outside them must match
// exactly. NaN fails each comparison and ends in the last branch.
void PHASETEXT(double q, std::string& text) {
  if (q > 0.0 && q < 1.0) {
    text = "Two-phase";
  } else if (q > 1.0 && q < 100.0) {
    text = "Superheated gas";
  } else if (q > -100.0 && q < 0.0) {
    text = "Subcooled liquid";
  } else if (q == 0.0) {
    text = "Saturated liquid";
  } else if (q == 1.0) {
    text = "Saturated vapor";
  } else if (q == kQualitySupercritical) {
    text = "Supercritical";
  } else if (q == kQualitySuperheated) {
    text = "Superheated gas";
  } else if (q == kQualitySubcooled) {
    text = "Subcooled liquid";
  } else if (q == 997.0) {
    text = "Saturated";
  } else if (q == -997.0) {
    text = "Supercritical";
  } else if (q == 920.0) {
    text = "Metastable";
  } else {
    // Codes too large for the 9 columns come out as the field's overflow mark.
    const double code = std::isfinite(q) ? std::clamp(std::trunc(q), -1e15, 1e15) : 1e15;
    // The clamp keeps the cast to long long defined, and NaN or an infinity becomes 1e15; a code
    // of 950.7 prints as 950.
    text = "Error code missing: " + platform::format_i(static_cast<long long>(code), 9);
  }
}

}  // namespace valmeko
