// Stand-ins for the library routines of library_calls_standin.h: each reports
// its failure code and returns NaN for every number it would compute.
#include "props/access/library_calls_standin.h"

#include <limits>

namespace valmeko {

namespace {
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

template <class... Numbers>
void no_values(Numbers&... numbers) {
  ((numbers = kNoValue), ...);
}

void no_composition(CompVec& x) { x.fill(kNoValue); }

void report(int code, const char* routine, int& ierr, std::string& herr) {
  ierr = code;
  herr = std::string("[") + routine + " error " + std::to_string(code) + "] not available in this build";
}
}  // namespace

void TPFLSH(double, double, const CompVec&, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
            double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  no_values(D, Dl, Dv, q, e, h, s, Cv, Cp, w);
  no_composition(x);
  no_composition(y);
  report(226, "TPFLSH", ierr, herr);
}

void TPFL2(double, double, const CompVec&, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr,
           std::string& herr) {
  no_values(Dl, Dv, q);
  no_composition(x);
  no_composition(y);
  report(226, "TPFL2", ierr, herr);
}

void PHFLSH(double, double, const CompVec&, double& T, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  no_values(T, D, Dl, Dv, q, e, s, Cv, Cp, w);
  no_composition(x);
  no_composition(y);
  report(248, "PHFLSH", ierr, herr);
}

void PSFLSH(double, double, const CompVec&, double& T, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  no_values(T, D, Dl, Dv, q, e, h, Cv, Cp, w);
  no_composition(x);
  no_composition(y);
  report(248, "PSFLSH", ierr, herr);
}

void PHFL1(double, double, const CompVec&, int, double& T, double& D, int& ierr, std::string& herr) {
  no_values(T, D);
  report(248, "PHFL1", ierr, herr);
}

void PQFLSH(double, double, const CompVec&, int, double& T, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  no_values(T, D, Dl, Dv, e, h, s, Cv, Cp, w);
  no_composition(x);
  no_composition(y);
  report(144, "PQFLSH", ierr, herr);
}

void SATP(double, const CompVec&, int, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y, int& ierr,
          std::string& herr) {
  no_values(T, Dl, Dv);
  no_composition(x);
  no_composition(y);
  report(144, "SATP", ierr, herr);
}

void TRNPRP(double, double, const CompVec&, double& eta, double& tcx, int& ierr, std::string& herr) {
  eta = tcx = -9999990.0;
  report(1, "TRNPRP", ierr, herr);
}

}  // namespace valmeko
