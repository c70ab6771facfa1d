#pragma once
// The property library in the simulation's units (molar units with molar
// specific volume in L/mol in place of density, P in kPa; TRNW and DTPW take
// P in bar). Each wrapper hands the library a copy of the composition held in
// working storage of its own, so no library routine writes into a caller's
// composition; they are not re-entrant. A library error that a wrapper does not
// pass on is written to the diagnostic stream when the coil warnings are on.
// SATTW, HTVW, CRITW, STVW and TRNIN are declared in property_access.h.
#include <string>

#include "props/access/library_memo.h"
#include "props/access/property_access.h"

namespace condenser {

// The library's "not available" value.
using valmeko::kUnsetValue;

// IERR of a wrapper whose library call failed (the wrapper keeps the
// library's own code to itself).
inline constexpr int kLibraryFailed = -1;

// WRAPCOMP: the composition on which TPRHOW works and the library codes of
// the last calls of SATTW, SATPW, TPFLW and PSFLW (kept for inspection).
struct WrapComp {
  CompVec XW1{};
  CompVec XW2{};
  int IERRSATT = 0;
  int IERRSATP = 0;
  int IERRTPFL = 0;
  int IERRPSFL = 0;
};
extern thread_local constinit WrapComp WRAPCOMP;

// CRITMEMO: the critical points CRITW last computed, by the composition they
// were computed for. While a CriticalPointMemo lives (the driver holds one over
// the coil simulation, when the library cannot be reloaded) CRITW answers a
// composition of its last kMemoEntries from here (the table look-ups of a
// blend ask for the liquid and the vapour composition in turn); otherwise it
// always asks the library. A pure fluid has a single working composition: its
// point is kept apart and answered without a search.
struct CriticalAnswer {
  double Tc = 0.0, Pc = 0.0, vc = 0.0;
};
struct CritMemo {
  int holders = 0;  // live CriticalPointMemo guards
  RecentAnswers<valmeko::kMaxComponents + 1, CriticalAnswer> points{};  // by working composition, first fraction in slot 0
  bool pure_kept = false;  // `pure` holds the point of the pure fluid (HOSTNC.NC <= 1)
  CriticalAnswer pure{};
};
extern thread_local constinit CritMemo CRITMEMO;

// Keeps CRITW's critical point of a composition for reuse while it lives; the
// memo is empty at its start and forgotten at its end.
class CriticalPointMemo {
 public:
  CriticalPointMemo();
  ~CriticalPointMemo();
  CriticalPointMemo(const CriticalPointMemo&) = delete;
  CriticalPointMemo& operator=(const CriticalPointMemo&) = delete;
};

// Saturation at P (as SATTW): temperature T, phase volumes; the given
// composition (X for a bubble point, the first six of Y for a dew point) is
// rewritten with the library's copy. IERR kLibraryFailed on any library code, else 0.
void SATPW(double P, CompVec& X, CompVec& Y, double& T, double& VL, double& VV, bool LBUB, int& IERR);

// Pressure at T and v; nothing in the simulation calls it.
double PTVW(double T, double v, const CompVec& z);

// Properties at T and P: kph 1 liquid root, 2 vapour root (P is rewritten with
// the pressure of the root's state), else the equilibrium state.
void TPPRPW(int kph, double T, double& P, const CompVec& z, double& h, double& s, double& cv, double& cp, double& w);

// State at P and molar enthalpy h with both saturated phases completed; the
// flash code goes to IERRPH of TABLEHDR. A flash below 100 K or with code 240
// or more is replaced by the search PHTBIS (hl, hv then untouched).
void PHFLW(double h, double P, const CompVec& z, double& T, double& q, CompVec& x, CompVec& y, double& vl, double& vv,
           double& hl, double& hv);

// Temperature at P and h for XMOLE by bisection on the flash enthalpy, with the
// flash state at it; a two-phase enthalpy below the critical pressure is
// solved between the bubble and dew points. T is that of the flash that met
// the enthalpy, so every output describes one state. q 999 on failure.
void PHTBIS(double& P, double h, double& q, double& T, double& v, double& vl, double& vv, CompVec& x, CompVec& y,
            double& cv, double& cp, int& ierr);

// State at P and molar entropy s with both saturated phases completed.
void PSFLW(double s, double P, const CompVec& z, double& T, double& q, CompVec& x, CompVec& y, double& vl, double& vv,
           double& sl, double& sv);

// Density D (mol/L) and viscosity eta (uPa s), conductivity tcx (W/(m K)) at
// T and P (bar): kph 1 liquid root, 2 vapour root, else the equilibrium state
// (a two-phase state gives kUnsetValue for both).
void TRNW(double P, double T, double& D, const CompVec& z, double& eta, double& tcx, int kph);

// Density (mol/L) at T and P (bar); ierr the library's code.
void DTPW(double P, double& D, double T, const CompVec& z, int kph, int& ierr);

// Flash at T and P: phase compositions, quality, phase volumes (vv
// kUnsetValue without vapour); nc set to NC.
void TPFLW(double P, double T, const CompVec& z, CompVec& x, CompVec& y, double& q, int& nc, double& vl, double& vv);

// Molar volume of the liquid (lliq) or vapour root at T and P for the
// composition XW2 that TRNSTB set; v in: a starting volume (0 none; a start
// from which the library fails is retried without one). IERR kLibraryFailed on
// a library failure or an invalid composition (v then kUnsetValue).
void TPRHOW(double T, double P, double a, double b, double& v, bool lliq, int& ierr);

// Sets XW2 from z for TPRHOW; a = 0.2, b = 1000.
void TRNSTB(const std::string& tag, double T, const CompVec& z, double& a, double& b);

// Writes a library failure that a wrapper keeps to itself to the diagnostic
// stream when the coil warnings are on: the first one of each wrapper and code
// in full, later ones of that wrapper and code only counted.
void note_library_error(const char* wrapper, int ierr, const std::string& herr);

}  // namespace condenser
