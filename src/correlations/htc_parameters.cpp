#include "correlations/htc_parameters.h"

namespace condenser {

thread_local HtcPrm HTCPRM;

}  // namespace condenser
