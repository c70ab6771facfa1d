// TEMPORARY STAND-INS for routines whose own groups have not landed yet (see
// flash_pending.h). The small documented ones are written out so that the
// flashes can run; the saturation iterations report their failure codes.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "library/flash/flash_pending.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
int letter_code(char c) {
  switch (c) {
    case 'D': return 4;
    case 'E': return 5;
    case 'H': return 8;
    case 'P': return 16;
    case 'Q': return 17;
    case 'S': return 19;
    case 'T': return 20;
    default: return 0;
  }
}
}  // namespace

void GETINPUTS(const std::string& code, std::string& ncode, char& c1, char& c2, int& k1, int& k2, double a,
               double b, double& a2, double& b2, double& T, double& D, double& P, int& ierr, std::string& herr) {
  ierr = 0;
  herr.assign(255, ' ');
  T = 300.0, P = 0.0, D = 0.0;
  a2 = a, b2 = b;
  std::string cut = code.substr(0, code.find('\0'));
  ncode = "  ";
  for (std::size_t i = 0; i < 2 && i < cut.size(); ++i)
    ncode[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(cut[i])));
  static const char* const kSwapped[] = {"PT", "PD", "DT", "EP", "HP", "SP", "ET", "HT", "ST",
                                         "ED", "HD", "SD", "HE", "ES", "HS", "QT", "QP", "QD"};
  if (ncode[0] != 'T') {
    for (const char* s : kSwapped) {
      if (ncode == s) {
        std::swap(ncode[0], ncode[1]);
        std::swap(a2, b2);
        break;
      }
    }
  }
  c1 = ncode[0], c2 = ncode[1];
  k1 = letter_code(c1), k2 = letter_code(c2);
  if (k1 == 20) T = a2;
  if (k1 == 4) D = a2;
  if (k1 == 16) P = a2;
  if (k2 == 4) D = b2;
  if (k2 == 16) P = b2;
  if (k1 == 0 || k2 == 0 || ncode == "EH") ERRSET(601, 0, "GETINPUTS", cut.substr(0, 2), 0.0, 0.0, 0.0, ierr, herr);
}

void TWOPHP(int iflag, int ierr, double& q, double T, double& P, double& D, double& Dl, double& Dv,
            const CompVec& z, CompVec& x, CompVec& y, double& qout, double& e, double& h, double& s, double& Cv,
            double& Cp, double& w) {
  if (std::abs(q) < 1e-10 && D <= 0.0) D = Dl;
  if (std::abs(q - 1.0) < 1e-10 && D <= 0.0) D = Dv;
  qout = q;
  if (q > 0.0 && q < 1.0 && ierr < 100) {
    double pl = 0.0, el = 0.0, hl = 0.0, sl = 0.0, gl = 0.0, pv = 0.0, ev = 0.0, hv = 0.0, sv = 0.0, gv = 0.0;
    PEHSG(T, Dl, x, pl, el, hl, sl, gl);
    PEHSG(T, Dv, y, pv, ev, hv, sv, gv);
    const double db = Dl > 0.0 && Dv > 0.0 ? 1.0 / ((1.0 - q) / Dl + q / Dv) : 0.5 * (Dl + Dv);
    e = (1.0 - q) * el + q * ev;
    h = (1.0 - q) * hl + q * hv;
    s = (1.0 - q) * sl + q * sv;
    Cv = -9999990.0, Cp = -9999980.0, w = -9999980.0;
    if (iflag == 2) {
      D = db;
      return;
    }
    if (iflag == 1 || iflag == 3) P = (1.0 - q) * pl + q * pv;
    return;
  }
  if (ierr >= 100) q = 999.0;
  const int nc = FLDCONST.nc;
  if (q < -1e-100 || q > 1.0) {
    for (int i = 1; i <= nc; ++i) x[i] = y[i] = z[i];
    Dl = Dv = D;
  }
  double p = 0.0, hjt = 0.0;
  PROPSTD(T, D, z, p, e, h, s, Cv, Cp, w, hjt);
  if (iflag == 1) P = p;
}

void QCODE(double T, double P, double D, double Tc, double Pc, double Dc, double& q) {
  if (std::abs(q) < 100.0) return;
  if (P >= Pc && T >= Tc) q = 999.0;
  else if (P >= Pc) q = -998.0;
  else if (T >= Tc) q = 998.0;
  else if (D >= Dc) q = -998.0;
  else if (D < Dc) q = 998.0;
}

void SATD(double, const CompVec&, int, int& kr, double& T, double&, double&, double&, CompVec&, CompVec&, int& ierr,
          std::string& herr) {
  kr = 0, T = 0.0;
  ERRSET(144, 0, "SATD", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void TDFL2(double, double, const CompVec&, double&, double&, double&, CompVec&, CompVec&, double&, int& ierr,
           std::string& herr) {
  ERRSET(226, 0, "TDFL2", " ", 0.0, 0.0, 0.0, ierr, herr);
}

void QITER2(double&, double, double&, double, int, double&, double&) {}

}  // namespace valmeko
