#include "library/eos/pressure.h"

#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

void PRESTD(double t, double d, const CompVec& x, double& p) {
  if (t <= 0.0 || d < 0.0) return;
  double tred = 0.0;
  double dred = 0.0;
  REDTD(x, tred, dred);
  const double delta_dalpha = PHIRX(0, 1, tred / t, d / dred, x);
  // rxgas is read after PHIRX, which sets it for a Helmholtz-mixture composition.
  p = GASCONST.rxgas * t * d * (1.0 + delta_dalpha);
}

}  // namespace valmeko
