#pragma once
// TEMPORARY declarations of routines and store words that the pure-fluid
// saturation routines (SATP in saturation.h, SATD), the saturation cache
// (saturation_cache.h), the envelope splines and the flash routines (TPFLSH in
// flash/tp_flash.h, ITERPRED and TOLX10 in flash/iteration_history.h) provide
// in their own headers once they land, with the same signatures. Stand-ins in
// sattp_dependencies_standin.cpp give each one's failure result. Delete both
// files and include those headers when they are in this tree.
#include <string>

#include "library/setup/compositions.h"
#include "platform/one_based.h"

namespace valmeko {

// Saturation at given pressure p; kph 1 bubble point, 2 dew point.
void SATP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);
// Saturation at given density d.
void SATD(double d, const CompVec& z, int kph, int& kr, double& t, double& p, double& dl, double& dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);
// Flash at given temperature and pressure.
void TPFLSH(double t, double p, const CompVec& z, double& d, double& dl, double& dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& cv, double& cp, double& w, int& ierr,
            std::string& herr);
// Saturation result cache: mode 2 store, otherwise recall; found 1 on a hit.
void SATCACHE(int mode, int icomp, int k, double& t, double& p, double& d, double& dl, double& dv, double& q,
              CompVec& x, CompVec& y, const CompVec& z, int ierr, int& found);
// Iteration history (slot 1 the previous point, slot 2 the newest, written by
// the caller) and root predictor: code 0 clear, 1 record, 1234 record and
// predict the next x.
using IterHist = platform::OneBased<double, 20>;
void ITERPRED(int code, int negOk, int mode, IterHist& xh, IterHist& fh, double& x, int iter, int& count,
              bool& haveNeg, bool& havePos);
// tol times 10 for each of i1..i5 equal to iter.
void TOLX10(double& tol, int iter, int i1, int i2, int i3, int i4, int i5);
// True when the phase-envelope splines are built.
bool EnvelopeSplinesAvailable();
// `mixtyp` and `envtype` of the saturation extremum store.
int EnvelopeMixtureType();
int EnvelopeType();

}  // namespace valmeko
