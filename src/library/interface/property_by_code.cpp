/*
 * Evaluates a list of property codes at one state. The state is prepared once, then each code word
 * is split into code and component, and the value is written straight into the caller's slot.
 * Component constants are read from the setup blocks here, and other codes go to
 * EvaluatePropertyCode, which shares results between codes through the same PropertyState.
 */
#include "library/interface/property_by_code.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/limits_check.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/interface/property_groups.h"
#include "library/mixture/hmx_model.h"
#include "library/properties/standard_set.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Words below 5001 in size mean component 1. Above that, adding 5000 before the division rounds to
// the nearest 10000: 20441 gives component 25441 / 10000 = 2 and code 441.
void DecodePropertyWord(int word, int& code, int& icomp) {
  if (std::abs(word) < 5001) {
    icomp = 1;
    code = std::abs(word);
    return;
  }
  icomp = (word + 5000) / 10000;
  code = std::abs(word - 10000 * icomp);
}

namespace {

constexpr int kMaxComponentCode = 469;
constexpr int kFirstTextCode = 470;

// Keeping rule of the list: the first warning, replaced by an error; an error
// that does not stop the call replaced by one that does; a retained error that
// stops the call stays.
void keep(int ierr_i, const std::string& herr_now, int& retained, std::string& message) {
  if (ierr_i == 0) return;
  bool take = false;
  if (ierr_i < 0) take = retained == 0;
  // After error 151 a later 152 is dropped, while a retained warning gives way to either.
  if (ierr_i > 0) take = retained <= 0 || (StopsTheCall(ierr_i) && !StopsTheCall(retained));
  if (!take) return;
  retained = ierr_i;
  message = herr_now;
}

// Component constants 421..440 of component k.
double component_constant(int code, std::size_t k) {
  const FldConst& f = FLDCONST;
  switch (code) {
    case 421: return f.tcrit[k];
    case 422: return f.pcrit[k];
    case 423: return f.dcrit[k];
    case 424: return TRUECRIT.ttrue[k];
    case 425: return TRUECRIT.dtrue[k];
    case 426: return f.ttpn[k];
    case 427: return f.ptpn[k];
    case 428: return f.dtpn[k];
    case 429: return f.tnbp[k];
    case 430: return f.reos[k];
    case 431: return f.wmas[k];
    case 432: return f.accen[k];
    case 433: return REFSTATE.tref[k];
    case 434: return REFSTATE.dref[k];
    case 435: return REFSTATE.href[k];
    case 436: return REFSTATE.sref[k];
    case 437: return f.dipole[k];
    case 438: return f.heatvalue[k];
    case 439: return f.gwp[k];
    default: return f.odp[k];
  }
}

}  // namespace

void PROPBYCODE(int n, const ListInts& codes, int, double T, double D, const CompVec& z, ListValues& values,
                int& ierr, std::string& herr) {
  int retained = 0;
  std::string message;
  PropertyState st;
  const int count = std::min(n, static_cast<int>(kListSlots));
  // An empty list skips the standard property set but still sets the gas constant for z.
  StartPropertyState(st, T, D, z, count > 0);
  for (int i = 1; i <= count; ++i) {
    const std::size_t slot = static_cast<std::size_t>(i);
    int code = 0, k = 1;
    DecodePropertyWord(codes[slot], code, k);
    if (code == 0 || code >= kFirstTextCode) continue;
    const bool per_component = code >= 421 && code <= kMaxComponentCode;
    // Keeps k within the loaded components before it is used as an array index.
    if (per_component && (k < 1 || k > FLDCONST.nc)) continue;
    int ierr_i = 0;
    double& v = values[slot];
    if (code >= 421 && code <= 440) {
      v = component_constant(code, static_cast<std::size_t>(k));
    } else {
      EvaluatePropertyCode(st, code, k, v, ierr_i, herr);
    }
    keep(ierr_i, herr, retained, message);
  }
  ierr = retained;
  // With nothing retained, herr keeps what the last evaluation left, such as the quality note of
  // codes 9 and 10.
  if (retained != 0) herr = message;
}

}  // namespace valmeko
