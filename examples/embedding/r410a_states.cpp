// R410A with the property library: its bubble point at 300 K, then the state
// and transport properties at 320 K and 2000 kPa. Run from any folder: the
// library finds the fluid files of the build or installation it comes from.
#include <cstdio>
#include <string>

#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup.h"
#include "library/transport/transport_entry.h"

namespace {

// An error (ierr > 0) ends the program with the library's message; a warning
// (ierr < 0) is shown and the result kept.
bool failed(int ierr, const std::string& herr) {
  if (ierr != 0) std::fprintf(stderr, "%s\n", herr.c_str());
  return ierr > 0;
}

}  // namespace

int main() {
  valmeko::FileNameList files{};  // 1-based, one file per component
  files[1] = "R32";
  files[2] = "R125";
  int ierr = 0;
  std::string herr;
  valmeko::SETUP(2, files, "HMX.BNC", "DEF", ierr, herr);  // mixture file, reference state
  if (failed(ierr, herr)) return 1;

  valmeko::CompVec z{}, x{}, y{};
  z[1] = 0.697614699375863;  // R410A, 50/50 by mass, as mole fractions
  z[2] = 1.0 - z[1];
  double p = 0, dl = 0, dv = 0;
  valmeko::SATT(300.0, z, 1, p, dl, dv, x, y, ierr, herr);  // 1: bubble point
  if (failed(ierr, herr)) return 1;
  std::printf("bubble point at 300 K: P = %.3f kPa, liquid %.4f mol/dm3, vapour %.4f mol/dm3\n", p, dl, dv);

  double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  valmeko::TPFLSH(320.0, 2000.0, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
  if (failed(ierr, herr)) return 1;
  std::printf("at 320 K and 2000 kPa: D = %.5f mol/dm3, h = %.2f J/mol, s = %.4f J/(mol K), cp = %.4f J/(mol K)\n",
              D, h, s, cp);

  double eta = 0, tcx = 0;
  valmeko::TRNPRP(320.0, D, z, eta, tcx, ierr, herr);
  if (failed(ierr, herr)) return 1;
  std::printf("viscosity %.4f uPa s, thermal conductivity %.6f W/(m K)\n", eta, tcx);
  return 0;
}
