#pragma once
// Heating values and enthalpy of formation of a fuel or fuel mixture, from
// each component's gross heating value at 298.15 K (FLDCONST.heatvalue, J/mol,
// -1 when the fluid file gives none) and its chemical formula (FLDTEXT.hformula).
// The fuel CcHhOoNnSs burns with c + h/4 - o/2 + s O2 to c CO2, h/2 H2O,
// n/2 N2 and s SO2. Results in J/mol of fuel.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Gross (hg, water liquid) and net (hn, water vapour) heating values at T [K]
// of composition z; D is not used. Error 662 when a component has no heating
// value (hg = hn = 0), 664/665 from the formula.
void HEAT(double T, double D, const CompVec& z, double& hg, double& hn, int& ierr, std::string& herr);

// Enthalpy of formation at 298.15 K [J/mol] of a composition of hydrocarbons
// (atoms C, H, S only); -9999990 with error 662 otherwise. T and D are not used.
void HEATFRM(double T, double D, const CompVec& z, double& hf, int& ierr, std::string& herr);

// Atom counts of a chemical formula such as "C3H8" or "CCl2F2"; a blank formula
// takes that of component icomp. icomp = 0 returns at once. Error 664 for an
// unknown element symbol (also a count of four digits), 665 for an element
// given twice. The symbols D, I, Kr, Ne, Si and Xe are accepted and not counted.
void ATOMCNT(int icomp, const std::string& formula, double& nC, double& nH, double& nO, double& nN, double& nS,
             double& nHe, double& nAr, double& nCl, double& nF, int& ierr, std::string& herr);

// Enthalpy of combustion product k [J/mol]: 0 liquid water, 1 water vapour,
// 2 oxygen, 3 carbon dioxide, 4 nitrogen, 5 sulfur dioxide (ideal gases):
// h(T1) - h(T2) for T2 >= 0, else h(T1) on the product's own reference, on
// which water vapour minus liquid water is the enthalpy of vaporisation.
// 0 for k above 5, and for liquid water at or above 647.096 K.
void HCOMBP(int k, double T1, double T2, double& dh);

}  // namespace valmeko
