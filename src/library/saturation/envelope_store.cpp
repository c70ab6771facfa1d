// The envelope store, its words as the saturation and critical-point routines
// read them, and the build request SATSPLN.
#include <cmath>
#include <cstddef>

#include "library/saturation/envelope.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<SplNodes> SPLNODES;
thread_local constinit SatSplnCmn SATSPLNCMN;

namespace {
constexpr double kTraceGasConstant = 8.3144598;  // J/(mol K), used while tracing

// Sets every component's gas constant to the standard value for its lifetime.
class StandardGasConstants {
 public:
  StandardGasConstants() : saved_(FLDCONST.reos) {
    for (int i = 1; i <= FLDCONST.nc; ++i) FLDCONST.reos[static_cast<std::size_t>(i)] = kTraceGasConstant;
  }
  ~StandardGasConstants() { FLDCONST.reos = saved_; }
  StandardGasConstants(const StandardGasConstants&) = delete;
  StandardGasConstants& operator=(const StandardGasConstants&) = delete;

 private:
  decltype(FldConst::reos) saved_;
};
}  // namespace

bool EnvelopeSplinesAvailable() { return SATSPLNCMN.available != 0; }
int EnvelopeMixtureType() { return SATEXTCMN.mixtyp; }
int EnvelopeType() { return SATEXTCMN.envtype; }

void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status) {
  available = EnvelopeSplinesAvailable();
  xenv.fill(0.0);
  for (std::size_t i = 1; i <= kMaxComponents; ++i) xenv[i] = SATSPLNCMN.composition[i];
  const EnvelopePoint& pt = which == 0 ? SATEXTCMN.envcritical : which == 1 ? SATEXTCMN.envtmaxpt : SATEXTCMN.envpmaxpt;
  t = pt.t, p = pt.p, d = pt.d;
  status = which == 0 ? SATEXTCMN.envcrit : which == 1 ? SATEXTCMN.envtmax : SATEXTCMN.envtype;
}

void SATSPLN(const CompVec& z, int& ierr, std::string& herr) {
  ierr = 0;
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0) return;
  const int nc = FLDCONST.nc;
  double sum = 0.0, distance = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    sum += z[k];
    distance += std::abs(z[k] - SATSPLNCMN.composition[k]);
  }
  if (sum < 1e-5) {
    ERRSET(kZeroComposition, 0, "SATSPLN", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  if (ISZERO(distance)) return;
  // The envelope is traced with the standard gas constant for every component.
  StandardGasConstants standard;
  SATENVL(1, 0.0, 0.0, 0.0, 0.0, z, ierr, herr);
}

}  // namespace valmeko
