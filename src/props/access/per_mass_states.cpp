// Per-mass saturated volumes and entropy from the table-based state routines.
#include "props/access/library_wrappers.h"
#include "props/access/property_access.h"

namespace condenser {

namespace {
constexpr double kGlide = 0.5;  // K; a wider bubble-dew span uses the phase molar masses
}

void PQSATIN(double T, double P, double w, const CompVec& z, const CompVec& WM, double WMX, double& h, double& VVM,
             double& VLM) {
  (void)WM;
  // Above this quality the saturated phases are found from P and T is not read; at or below it the
  // state is taken as liquid at T and P, with VVM set to zero.
  if (w > 1e-4) {
    CompVec x = z, y{}, x_dew{}, y_dew = z;
    double t_bubble = 0.0, vl_bubble = 0.0, vv_bubble = 0.0, t_dew = 0.0, vl_dew = 0.0, vv_dew = 0.0;
    int ierr = 0;
    BBLPTB(P, x, y, t_bubble, vl_bubble, vv_bubble, true, ierr);
    BBLPTB(P, x_dew, y_dew, t_dew, vl_dew, vv_dew, false, ierr);
    double t = 0.0, v = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
    CompVec xq{}, yq{};
    PXQWTB(P, w, z, 0.0, h, t, xq, yq, v, vl, vv, hl, hv);
    // With a wide span the phase compositions differ from z, so each phase volume is divided by
    // its own molar mass. L/mol over g/mol gives m3/kg directly: 0.08 over 100 is 0.0008.
    if (t_dew - t_bubble > kGlide) {
      double ml = 0.0, mv = 0.0;
      DOTPRD(xq, REFCOMP.WM, ml);
      DOTPRD(yq, REFCOMP.WM, mv);
      VLM = vl / ml;
      VVM = vv / mv;
    } else {
      VLM = vl_bubble / WMX;
      VVM = vv_dew / WMX;
    }
  } else {
    double q = 0.0, v = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
    CompVec x{}, y{};
    TPINTB(T, P, z, q, x, y, v, vl, vv, h, hl, hv);
    VLM = vl / WMX;
    VVM = 0.0;
  }
  h /= WMX;
}

void SPHIN(double P, double h, double& s) {
  const double wmix = REFCOMP.WMIX;
  double T = 0.0, q = 0.0, vl = 0.0, vv = 0.0, hl = 0.0, hv = 0.0;
  CompVec x{}, y{};
  HPINTB(P, h * wmix, REFCOMP.XMOLE, T, q, x, y, vl, vv, hl, hv);
  double s_molar = 0.0;
  // Within about 0.001 of either end one phase stands for the whole; between, entropies are
  // weighted by moles, so q 0.25 takes 0.75 liquid and 0.25 vapour.
  if (q > 0.999)
    s_molar = STVW(T, vv, y);
  else if (q >= 0.001)
    s_molar = (1.0 - q) * STVW(T, vl, x) + q * STVW(T, vv, y);
  else
    s_molar = STVW(T, vl, x);
  s = s_molar / wmix;
}

}  // namespace condenser
