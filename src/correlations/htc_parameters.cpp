#include "correlations/htc_parameters.h"

namespace condenser {

HtcPrm HTCPRM;

}  // namespace condenser
