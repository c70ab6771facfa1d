#pragma once
// The line iteration of the saturation at given density (SATD), shared by the
// iteration along the line and water's two roots: one evaluation of the
// branch's saturated density, and the root of ln(D/Dsat) in a bracket.
#include <string>

#include "library/saturation/saturation_density_work.h"

namespace valmeko {
namespace satd {

// The bracketed search of a root stops at |ln(D/Dsat)| below this (the
// saturated liquid's density is resolved to some 1e-13), or on a bracket this
// narrow (K), or after so many steps.
inline constexpr double kBracketedRootResolved = 1e-13;
inline constexpr double kBracketedRootWidth = 1e-10;
inline constexpr int kBracketedRootSteps = 60;

// One evaluation of the line iteration: the saturated density of the branch
// at temperature (or pressure) v. ierr > 0 when it failed.
struct LineIteration {
  SatDCall& c;
  bool by_pressure = false;
  double dsat0 = 0.0;  // density of the initial point (melting line)

  double saturated_density(double v, SatDResult& r, int& ierr, std::string& herr) const;
  double melting_density(double t, SatDResult& r, int& ierr, std::string& herr, bool initial = false) const;
};

// The root of f = ln(D/Dsat(T)) between ta and tb (f of opposite signs),
// the bracket kept to the end (regula falsi); r takes the state of the point
// with the smallest |f|.
Outcome bracketed_root(const LineIteration& it, double ta, double fa, double tb, double fb, SatDResult& r,
                       double width = kBracketedRootWidth);

}  // namespace satd
}  // namespace valmeko
