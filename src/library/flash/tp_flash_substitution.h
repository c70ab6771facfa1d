#pragma once
// Successive substitution on the K-values, the two-phase worker of the
// temperature-pressure flash where the saturation routine gives no split:
// the K-values from the fugacities of the phases, the vapour fraction from an
// inner solve with the K-values fixed, and the converged split finished by
// the saturation routine's Newton iteration or by passes that keep the
// balance of z exact.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {
namespace tpfl2 {

// Successive substitution on the K-values from the split in Dl, Dv, x, y, q;
// y_entry, the vapour the flash was called with. Returns the error number (0
// on success).
int own_method(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
               const CompVec& y_entry, int& ierr, std::string& herr);

}  // namespace tpfl2
}  // namespace valmeko
