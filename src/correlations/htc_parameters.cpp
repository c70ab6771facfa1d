/*
 * Holds the correlations' shared parameters, one copy per thread, so each thread must fill its
 * own.
 */
#include "correlations/htc_parameters.h"

namespace condenser {

thread_local constinit HtcPrm HTCPRM;

}  // namespace condenser
