// The flash dispatcher: normalises the input code, decodes the option flag,
// hands the pair to the specialised flash and forms the complete property
// set of the result, on a molar or a mass basis.
#include "library/flash/ab_flash.h"
#include "library/flash/argument_checks.h"

#include "library/auxiliary/inverse.h"
#include "library/auxiliary/melting.h"
#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// These stand in the place of a quality and are compared exactly, so -98.5 would go to AQFLSH like
// an ordinary quality.
constexpr double kMeltingLine = -99.0, kSublimationLine = -98.0;
// The option flag's K digit: 1 and 2 are the phase codes of the liquid and
// the vapour (passed on as kph); 3 asks for two phases only, which is no
// phase code (kph 3 is the melting line).
constexpr int kTwoPhaseOnly = 3;

// The decoded option flag.
struct Options {
  int kq = 0, kr = 0;  // quality basis, root flag
  int phase = 0;       // K
  bool mass = false;   // U = 1 or 2
};

Options decode(int kflag) {
  Options o;
  // The hundreds digit holds either the quality basis or the root flag, never both: 431 gives H =
  // 4, so kr = 2 with kq left 0, then K = 3 for two phases only and U = 1 for the mass basis.
  const int H = kflag / 100, K = (kflag / 10) % 10, U = kflag % 10;
  if (H <= 2) o.kq = H;
  else o.kr = H - 2;
  o.phase = K;
  o.mass = U == 1 || U == 2;
  return o;
}

// The outputs of one call.
struct Result {
  double &T, &P, &D, &Dl, &Dv;
  CompVec &x, &y;
  double &q, &e, &h, &s, &Cv, &Cp, &w;
  int& ierr;
  std::string& herr;
};

// The call in canonical form: a2 belongs to the letter c1 and b2 to c2. ncode keeps the actual
// caloric letter for the routines that need it, while dcode only picks the branch.
struct Request {
  std::string given_code;    // the first two characters of the code as passed
  std::string ncode, dcode;  // canonical and dispatch codes
  char c1 = ' ', c2 = ' ';
  double a2 = 0.0, b2 = 0.0;
  const CompVec* z = nullptr;
  Options opt;
};

// Solves for one phase without testing whether it is the stable one. The given T, P or D already
// sit in r, so each branch fills in only what is still unknown.
void single_phase(const Request& rq, Result& r) {
  const CompVec& z = *rq.z;
  const int K = rq.opt.phase;
  if (rq.dcode == "TD") {
    PRESTD(r.T, r.D, z, r.P);
  } else if (rq.dcode == "TP") {
    DensityInto(r.T, r.P, z, RootOfCode(K), DensityStart::kNone, r.D, r.ierr, r.herr);
  } else if (rq.dcode == "DP") {
    double p_out = 0.0;
    // The pressure output goes to the unused p_out, so the caller's given pressure is not
    // overwritten.
    DBFL1(r.D, r.P, z, "DP", r.T, p_out, r.ierr, r.herr);
  } else if (rq.dcode == "DB") {
    DBFL1(r.D, rq.b2, z, rq.ncode, r.T, r.P, r.ierr, r.herr);
  } else {
    double dlo = 0.0, dhi = 0.0;
    if (rq.c1 == 'T') {
      // The saturated density of the phase at T bounds the search.
      double t = r.T, p = 0.0, ds = 0.0, scratch1 = 0.0, scratch2 = 0.0, scratch3 = 0.0;
      CompVec xinc{};
      int ierr = 0;
      std::string herr;
      SATGUESS(K, kGuessGivenT, kGuessUsual, 0, z, t, p, ds, scratch1, scratch2, scratch3, xinc, ierr, herr);
      double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
      MODLIMIT("EOS", z, tmin, tmax, dmax, pmax);
      // A margin of 2 percent lets a state right at saturation stay inside the bracket: with ds =
      // 20 the vapour search runs from 0 to 20.4, and with ds = 20.4 the liquid search starts at
      // 20. Without a given T both bounds are passed as 0.
      if (K == kPhaseVapour) dlo = 0.0, dhi = 1.02 * ds;
      else dlo = ds / 1.02, dhi = dmax;
    }
    ABFL1(rq.ncode, rq.a2, rq.b2, z, K, kNoStartValues, dlo, dhi, r.T, r.P, r.D, r.ierr, r.herr);
  }
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  // The critical point serves only to classify the state in q; its error stays local and cannot
  // replace the one from the flash.
  CRITMX(z, tc, pc, dc, ierr, herr);
  QCODE(r.T, r.P, r.D, tc, pc, dc, r.q);
}

void two_phase_only(const Request& rq, Result& r) {
  const CompVec& z = *rq.z;
  double q_mass = 0.0;
  // TPFL2 and ABFL2 return no bulk density, so TWOPHP is asked for it; with TD the density is
  // given and the flag is changed to the plain one.
  int twophp_flag = kBulkDensity;
  if (rq.dcode == "TP") {
    r.q = 0.5;  // start value of the split
    TPFL2(r.T, r.P, z, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
  } else if (rq.dcode == "TD") {
    TDFL2(r.T, r.D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
    twophp_flag = kBulkPlain;
  } else {
    double tbub = 0.0, tdew = 0.0, pbub = 0.0, pdew = 0.0, dlbub = 0.0, dvdew = 0.0;
    // The bubble and dew values are scratch here, with z as the start composition; only the split
    // itself is kept.
    CompVec ybub = z, xdew = z;
    ABFL2(rq.ncode, rq.a2, rq.b2, z, rq.opt.kq, kSatBoundsComputed, tbub, tdew, pbub, pdew, dlbub, dvdew, ybub, xdew,
          r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
  }
  TWOPHP(twophp_flag, r.ierr, r.q, r.T, r.P, r.D, r.Dl, r.Dv, z, r.x, r.y, q_mass, r.e, r.h, r.s, r.Cv, r.Cp, r.w);
}

// A state on the melting (-99) or sublimation (-98) line at the given T or P.
void solid_line(const Request& rq, Result& r, double code) {
  const CompVec& z = *rq.z;
  const bool melting = code == kMeltingLine;
  if (rq.c1 == 'T') {
    if (melting) MELTT(r.T, z, r.P, r.ierr, r.herr);
    else SUBLMX(r.T, z, r.P, r.ierr, r.herr);
  } else {
    if (melting) MELTP(r.P, z, r.T, r.ierr, r.herr);
    else SUBLP(r.P, z, r.T, r.ierr, r.herr);
  }
  int ierr2 = 0;
  std::string herr2;
  // A melting state takes the liquid root and a sublimation state the vapour root. The density
  // error is collected apart and merged by ERRKEEP, so that it does not simply overwrite an error
  // from the line equation.
  DensityInto(r.T, r.P, z, melting ? Root::kLiquid : Root::kVapour, DensityStart::kNone, r.D, ierr2, herr2);
  ERRKEEP(r.ierr, ierr2, r.herr, herr2);
}

void quality_given(const Request& rq, Result& r) {
  // A solid-line code is put into q here before the branch; for a true quality this value is
  // replaced below by the one from AQFLSH.
  r.q = rq.b2;
  if (rq.b2 == kMeltingLine || rq.b2 == kSublimationLine) return solid_line(rq, r, rq.b2);
  double qmol = 0.0;
  const int given = rq.c1 == 'T' ? kQualityGivenT : kQualityGivenP;
  AQFLSH(r.T, r.P, rq.b2, *rq.z, given, rq.opt.kq, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv,
         r.Cp, r.w, qmol, r.ierr, r.herr);
  // The given quality may be by mass, but the later steps, to_mass_basis above all, expect a molar
  // one.
  r.q = qmol;
}

// One saturation root at the given caloric value.
struct Root {
  int k = 0;
  double T = 0.0, P = 0.0, D = 0.0;
};

void take_root(const Root& root, Result& r) { r.T = root.T, r.P = root.P, r.D = root.D; }

void saturation_root(const Request& rq, Result& r) {
  const CompVec& z = *rq.z;
  int n = 0;
  Root r1, r2, r3;
  if (rq.c1 == 'S') {
    SATS(rq.a2, z, kPhaseNotGiven, n, r1.k, r1.T, r1.P, r1.D, r2.k, r2.T, r2.P, r2.D, r3.k, r3.T, r3.P, r3.D, r.ierr,
         r.herr);
  } else if (rq.c1 == 'E') {
    SATE(rq.a2, z, rq.opt.phase, n, r1.k, r1.T, r1.P, r1.D, r2.k, r2.T, r2.P, r2.D, r.ierr, r.herr);
  } else {
    SATH(rq.a2, z, kPhaseNotGiven, n, r1.k, r1.T, r1.P, r1.D, r2.k, r2.T, r2.P, r2.D, r.ierr, r.herr);
  }
  // The second value counts roots from 0, and a root that was not found falls back to the first.
  // An entropy with three roots gives r2 for 1 and r3 for 2; with a single root both give r1.
  // Energy and enthalpy have no third choice.
  if (rq.b2 == 1.0 && n >= 2 && (rq.c1 == 'S' || n == 2)) take_root(r2, r);
  else if (rq.c1 == 'S' && rq.b2 == 2.0 && n == 3) take_root(r3, r);
  else take_root(r1, r);
}

void phase_decided(const Request& rq, Result& r) {
  const CompVec& z = *rq.z;
  const std::string& d = rq.dcode;
  if (d == "TD") {
    TPDFLSH(r.T, r.P, r.D, z, kGivenTD, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else if (d == "TP") {
    TPFLSH(r.T, r.P, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else if (d == "DP") {
    TPDFLSH(r.T, r.P, r.D, z, kGivenPD, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else if (d == "TB") {
    TBFLSH(r.T, rq.b2, z, rq.opt.kr, rq.ncode, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w,
           r.ierr, r.herr);
  } else if (d == "PB") {
    PBFLSH(r.P, rq.b2, z, rq.ncode, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr,
           r.herr);
  } else if (d == "DB") {
    DBFLSH(r.D, rq.b2, z, rq.ncode, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr,
           r.herr);
  } else if (d == "SH" || d == "SE") {
    // The switch makes HSFLSH read its first argument as internal energy for "SE", and the guard
    // limits that to this block. The canonical code has the entropy first, hence b2 before a2 in
    // the call.
    SwitchGuard energy(FLASHFLAGS.energy, d == "SE" ? kCaloricEnergy : kCaloricEnthalpy, kCaloricEnthalpy);
    HSFLSH(rq.b2, rq.a2, z, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else if (d == "TQ" || d == "PQ") {
    quality_given(rq, r);
  } else if (d == "DQ") {
    // At quality 0 or 1 the state is a saturation state at D, which SATD finds directly; other
    // qualities need the two-phase search.
    if (ISZERO(rq.b2) || ISZERO(rq.b2 - 1.0)) {
      int kr = rq.opt.kr;
      SATD(r.D, z, kPhaseNotGiven, kr, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.ierr, r.herr);
    } else {
      double tbub = 0.0, tdew = 0.0, pbub = 0.0, pdew = 0.0, dlbub = 0.0, dvdew = 0.0;
      CompVec ybub = z, xdew = z;
      ABFL2("DQ", rq.a2, rq.b2, z, rq.opt.kq, kSatBoundsComputed, tbub, tdew, pbub, pdew, dlbub, dvdew, ybub, xdew, r.T,
            r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
    }
  } else if (d == "HQ" || d == "EQ" || d == "SQ") {
    saturation_root(rq, r);
  } else {
    // The message shows the letters as the caller wrote them, not the canonical order.
    ERRSET(kInvalidInput, 0, "ABFLSH", rq.given_code, 0.0, 0.0, 0.0, r.ierr, r.herr);
  }
}

// Molar results to the mass basis: J/kg and J/(kg K), kg/m3, mass quality
// and phase mass fractions.
void to_mass_basis(const CompVec& z, Result& r) {
  // This overall molar mass holds for a q outside 0 to 1, which marks a state that is not split
  // into two phases.
  double M = WMOLMX(z);
  if (r.q >= 0.0 && r.q <= 1.0) {
    double qkg = 0.0, wl = 0.0, wv = 0.0;
    CompVec xkg{}, ykg{};
    int ierr = 0;
    std::string herr;
    QMASS(r.q, r.x, r.y, qkg, xkg, ykg, wl, wv, ierr, herr);
    // The phase masses are weighted by the molar q, so this must come before q is replaced by the
    // mass quality. With q = 0.25, wv = 20 and wl = 40, M is 5 + 30 = 35.
    M = r.q * wv + (1.0 - r.q) * wl;
    r.q = qkg, r.x = xkg, r.y = ykg;
  }
  if (M <= 0.0) return;
  // With M = 50 g/mol the factor is 20, so 1000 J/mol becomes 20000 J/kg. Densities need no factor
  // of 1000, since g/dm3 equals kg/m3.
  const double per_kg = 1000.0 / M;
  r.e *= per_kg, r.h *= per_kg, r.Cv *= per_kg, r.Cp *= per_kg;
  // The marker for an undefined entropy must stay unscaled, or a caller could no longer recognise
  // it.
  if (r.s != kUndefinedAtZeroDensity) r.s *= per_kg;
  r.D *= M;
}

}  // namespace

void ABFLSH(const std::string& code, double a, double b, const CompVec& z, int kflag, double& T, double& P,
            double& D, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s,
            double& Cv, double& Cp, double& w, int& ierr, std::string& herr) {
  // Result only holds references, so the helpers write straight into the caller's variables.
  Result r{T, P, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr};
  // Zeroing has to precede GETINPUTS, which stores the given T, D or P; a rejected code then
  // returns with zeros.
  T = P = D = Dl = Dv = q = 0.0;
  e = h = s = Cv = Cp = w = 0.0;
  x = y = CompVec{};
  Request rq;
  rq.z = &z;
  rq.given_code = code.substr(0, 2);
  int k1 = 0, k2 = 0;
  GETINPUTS(code, rq.ncode, rq.c1, rq.c2, k1, k2, a, b, rq.a2, rq.b2, T, D, P, ierr, herr);
  if (ierr > 0) return;
  const bool caloric_second = rq.c2 == 'E' || rq.c2 == 'H' || rq.c2 == 'S';
  // Pairs with a caloric second letter share one branch: "HT" becomes the canonical "TH" and is
  // dispatched as "TB". "SH" and "SE" keep their own, having two caloric values.
  rq.dcode = caloric_second && rq.ncode != "SH" && rq.ncode != "SE" ? std::string{rq.c1, 'B'} : rq.ncode;
  x = y = z;
  q = kUnsetValue;
  rq.opt = decode(kflag);
  if (rq.opt.mass) {
    // Mass-basis inputs to molar ones: kg/m3 to mol/dm3, J/kg to J/mol; a
    // given quality is a mass quality.
    const double M = WMOLMX(z);
    // With M = 50, 500 kg/m3 becomes 10 mol/dm3 and 20000 J/kg becomes 1000 J/mol. Other letters
    // pass unchanged.
    const auto to_molar = [&](char c, double& v) {
      if (c == 'D' && M > 0.0) v /= M;
      else if (c == 'E' || c == 'H' || c == 'S') v *= M / 1000.0;
    };
    to_molar(rq.c1, rq.a2), to_molar(rq.c2, rq.b2);
    // GETINPUTS stored D before the conversion, and the density branches read D rather than a2 or
    // b2, so it is refreshed here.
    if (rq.c1 == 'D') D = rq.a2;
    if (rq.c2 == 'D') D = rq.b2;
    if (rq.c2 == 'Q' && rq.opt.kr == 0) rq.opt.kq = kQualityMass;
  }
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  // The given values are checked by the routine that takes them, under its
  // own name; no fluid loaded or a composition that is none, here.
  if (!InputsUsable("ABFLSH", {}, z, ierr, herr)) return ClearOutputs(T, P, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
  if (rq.opt.phase == kPhaseLiquid || rq.opt.phase == kPhaseVapour) single_phase(rq, r);
  else if (rq.opt.phase == kTwoPhaseOnly) two_phase_only(rq, r);
  else phase_decided(rq, r);
  // After a refusal nothing may be computed from the outputs, so they are cleared before the
  // property step.
  if (RefusedArguments(ierr)) return ClearOutputs(T, P, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
  if (ierr == 0) herr.assign(kMessageLength, ' ');
  double q_mass = 0.0;
  // The property set is completed in molar units, so the mass conversion can only follow it.
  TWOPHP(kBulkPlain, ierr, q, T, P, D, Dl, Dv, z, x, y, q_mass, e, h, s, Cv, Cp, w);
  if (rq.opt.mass) to_mass_basis(z, r);
}

}  // namespace valmeko
