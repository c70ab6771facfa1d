// The general two-phase flash under the name of each pair of properties:
// pressure-first and temperature-first flashes keep their bounds in the
// caller's arguments, density-first flashes in their own block.
#include <string>

#include "library/flash/density_first_bounds.h"
#include "library/flash/quality_flash.h"
#include "library/flash/two_phase_flash.h"

namespace valmeko {
namespace {

// Wrappers with the pressure first: the bounds at P are kept by the caller.
void pressure_first(const char* code, double P, double b, const CompVec& z, int kq, int ksat, double& tbub,
                    double& tdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl,
                    double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  // p takes the pressure ABFL2 returns, and it ends here with the bubble and dew pressures. The
  // bubble and dew temperatures go through the caller's references instead, so they outlast the
  // call.
  double pbub = 0.0, pdew = 0.0, p = P;
  ABFL2(code, P, b, z, kq, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, T, p, Dl, Dv, x, y, q, ierr,
        herr);
}

// The counterpart of pressure_first: here the bubble and dew pressures reach the caller and the
// two temperatures are dropped. P is passed by reference as the unknown, so the caller's variable
// receives the result directly.
void temperature_first(const char* code, double T, double b, const CompVec& z, int kq, int ksat, double& pbub,
                       double& pdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew, double& P,
                       double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  double tbub = 0.0, tdew = 0.0, t = T;
  ABFL2(code, T, b, z, kq, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, t, P, Dl, Dv, x, y, q, ierr,
        herr);
}

// Density-first wrappers keep their bounds between calls in their own block.
void density_first(const char* code, double D, double b, const CompVec& z, int kq, double& T, double& P, double& Dl,
                   double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  // A reference and not a copy, so what ABFL2 writes into the bounds stays for the next call.
  // DHFL2, DSFL2, DEFL2 and DQFL2 share this one block: the bounds one of them leaves are those
  // the next hands over, whatever its mixture.
  DensityFirstBounds& bounds = DENSITYBOUNDS;
  ABFL2(code, D, b, z, kq, kSatBoundsComputed, bounds.tbub, bounds.tdew, bounds.pbub, bounds.pdew, bounds.Dlbub,
        bounds.Dvdew, bounds.ybub, bounds.xdew, T, P, Dl, Dv, x, y, q, ierr, herr);
}

}  // namespace

// ABFL2 takes density as the first value and pressure as the second, the reverse of this argument
// list, so pressure_first cannot serve here. The bounds are still the caller's, as in the
// pressure-first flashes, and do not touch the density-first block.
void DPFL2(double P, double D, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  // p starts at the given P and absorbs the pressure written back; the caller's own value stays as
  // it was.
  double pbub = 0.0, pdew = 0.0, p = P;
  ABFL2("DP", D, P, z, kQualityMolar, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, T, p, Dl, Dv, x, y, q,
        ierr, herr);
}
// The letters of the code and the order of the two values must agree: "PH" goes with P first and h
// second.
void PHFL2(double P, double h, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PH", P, h, z, kQualityMolar, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr,
                 herr);
}
// Only the code separates this call from PHFL2: s travels in the same place as h, so a wrong code
// would have an entropy read as an enthalpy.
void PSFL2(double P, double s, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PS", P, s, z, kQualityMolar, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr,
                 herr);
}
// The quality is a result here, so its basis is fixed to kQualityMolar and the caller has no kq to
// choose.
void PEFL2(double P, double e, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PE", P, e, z, kQualityMolar, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr,
                 herr);
}
// The quality is an input here, so the caller also states its basis through kq, which is passed on
// unchanged.
void PQFL2(double P, double q, const CompVec& z, int kq, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr) {
  // ABFL2 needs somewhere to write its quality; this value is dropped and the caller keeps working
  // with the q it gave.
  double q_out = 0.0;
  pressure_first("PQ", P, q, z, kq, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q_out, ierr, herr);
}
// With T given the unknown is the pressure, so P is a result and the caller holds pbub and pdew
// where PHFL2 has tbub and tdew.
void THFL2(double T, double h, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TH", T, h, z, kQualityMolar, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr,
                    herr);
}
// The bounds come before the results in the argument list, as in PSFL2, but the saturation pair is
// in pressure: swapping the two functions needs other variables, not just another code.
void TSFL2(double T, double s, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TS", T, s, z, kQualityMolar, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr,
                    herr);
}
// ierr and herr come back as ABFL2 leaves them; no wrapper here tests them, so the caller has to
// do so before using P or the phases.
void TEFL2(double T, double e, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TE", T, e, z, kQualityMolar, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr,
                    herr);
}
// Like PQFL2, takes the basis of q from the caller and has no quality among its results.
void TQFL2(double T, double q, const CompVec& z, int kq, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr) {
  // Receives the quality ABFL2 returns, which goes no further.
  double q_out = 0.0;
  temperature_first("TQ", T, q, z, kq, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q_out, ierr,
                    herr);
}
// Neither T nor P is given, so both are results. There is no ksat and there are no bounds to pass:
// density_first supplies them from its block.
void DHFL2(double D, double h, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DH", D, h, z, kQualityMolar, T, P, Dl, Dv, x, y, q, ierr, herr);
}
// Leaves its bounds in the block DHFL2 uses too, so calls of the two can be mixed without the
// caller carrying anything between them.
void DSFL2(double D, double s, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DS", D, s, z, kQualityMolar, T, P, Dl, Dv, x, y, q, ierr, herr);
}
// D is the bulk density of the mixture z, while Dl and Dv return those of the two phases.
void DEFL2(double D, double e, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DE", D, e, z, kQualityMolar, T, P, Dl, Dv, x, y, q, ierr, herr);
}
// Joins both special cases: the bounds come from the shared block, and the basis of the given
// quality from the caller.
void DQFL2(double D, double q, const CompVec& z, int kq, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, int& ierr, std::string& herr) {
  // Dropped on return, as in the other flashes at given quality.
  double q_out = 0.0;
  density_first("DQ", D, q, z, kq, T, P, Dl, Dv, x, y, q_out, ierr, herr);
}

}  // namespace valmeko
