#pragma once
// The property (h, s or e, by its letter code icode) along the isotherm T, as
// the temperature flash (TBFLSH) and its bounds (HSEBOUND) read it.
#include "library/setup/compositions.h"

namespace valmeko {
namespace tbfl {

inline constexpr double kSlopeStep = 1e-6;  // relative density step of the slope of the isotherm

double value_at(int icode, double T, double D, const CompVec& z);

// Slope of the property along the isotherm at D (a central difference,
// one-sided at zero density; in a dilute gas the slope at 1e-3 mol/dm3).
double slope_at(int icode, double T, double D, const CompVec& z);

// Density of the extremum of the property along the isotherm, searched from
// start within [lo, hi], its value in value; 0 when there is none.
double extremum_density(int icode, double T, double start, double lo, double hi, const CompVec& z, double& value);

// Whether the isotherm T crosses the envelope, by the error of its dew point
// call (dew_error): below Tmax and not found above the envelope.
bool saturation_at(double T, double Tmax, int dew_error);

}  // namespace tbfl
}  // namespace valmeko
