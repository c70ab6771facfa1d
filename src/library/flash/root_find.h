#pragma once
// Root finding on a property of the equation of state or on an ancillary
// equation: the temperature at fixed density (or the density at fixed
// temperature) at which the function, or its first or second derivative,
// reaches a target value.
#include <string>

#include "library/flash/input_codes.h"
#include "library/setup/compositions.h"

namespace valmeko {

// The function whose value is driven to the target.
enum class RootFunction {
  kProperty,                // the equation of state's property named by the request's property code
  kSatLiquidEnergy,         // e, h or s at the ancillary saturated-liquid density ("ELA", "HLA", "SLA")
  kSatLiquidEnthalpy,
  kSatLiquidEntropy,
  kVapourPressure,          // the ancillary equations: "PVA"
  kLiquidLinePressure,      // "PLA", of a pseudo-pure fluid
  kMeltingPressure,         // "PMA"
  kSublimationPressure,     // "PSA"
  kSatLiquidDensity,        // "DLA"
  kSatVapourDensity,        // "DVA"
  kPressureSlope,           // dP/dD ("D1")
  kPressureCurvature,       // d2P/dD2 ("D2")
  kResidualHelmholtz,       // of component 1 ("A")
  kMeltingLine,             // a property along the melting line ("ML")
};

// The root sought: of the function itself or of its first or second derivative (an extremum or an inflection).
enum class RootDerivative { kValue, kFirst, kSecond };

// The variable iterated; the other one stays fixed.
enum class RootVariable { kTemperature, kDensity };

// The point that bounds the search before its first evaluation.
enum class RootStart {
  kNone,               // the first step is +1 % from the start value
  kCriticalPressure,   // (Tc, Pc): the vapour pressure ends at the critical point
  kCriticalDensity,    // (Tc, Dc): the saturated densities end there
  kCriticalProperty,   // (Tc, the property at the critical point)
  kMeltingLine,        // the melting line's low end (and the ice-Ih branch of water)
  kSublimationLine,    // the sublimation line's ends at 1 K and at the triple point
};

// Transform of the variable (none, natural logarithm, 1000 / variable) or of
// the residual (value - target, or ln(value / target)) in the prediction.
enum class RootTransform { kNone, kLogarithm, kReciprocal };

struct RootRequest {
  RootFunction function = RootFunction::kProperty;
  // kProperty: the letter code (input_codes.h) of e, h, s or P (Halley steps
  // on the pressure). Of the saturated-liquid functions: the property of the
  // kCriticalProperty start. An ancillary function given no property code is
  // referred to the fluid file's critical point instead of the maximum of the
  // saturation line.
  int property = 0;
  int line_property = 0;  // kMeltingLine: the letter code of P, e, h or s; any other the density
  double target = 0.0;
  RootDerivative derivative = RootDerivative::kValue;
  RootVariable varied = RootVariable::kTemperature;
  RootStart start = RootStart::kNone;
  RootTransform variable_transform = RootTransform::kNone;
  RootTransform residual_transform = RootTransform::kNone;  // kNone or kLogarithm
};

// The root, or the last point tried, and the error number.
struct RootResult {
  double T = 0.0;
  double D = 0.0;       // the saturated-liquid and melting-line functions leave the density they evaluated here
  double value = 0.0;   // the function (not its derivative) at the last evaluated point
  int ierr = 0;         // kIterationNotConverged (T then 300 when it was iterated), kInvalidInput for a property
                        // code outside the list; otherwise what the evaluations left
  int iterations = 0;   // iterations taken; 0 when the start was the answer (value then unset)
};

// Searches from the start values T and D (one of which stays fixed). herr
// holds what the evaluations and the message service leave in it.
RootResult root_find(const RootRequest& request, const CompVec& x, double T, double D, std::string& herr);

// The documented interface: the function by its code (blank-padded, up
// to three characters) or by the property code iprop, the options as numbers.
void ROOTFIND(const std::string& code, int iprop, int iprop2, double target, const CompVec& x, int spare, int nder,
              int ivar, int istart, int ivtr, int iftr, double& t, double& d, double& value, int& ierr,
              std::string& herr);

}  // namespace valmeko
