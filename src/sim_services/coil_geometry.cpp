/*
 * Gives each thread its own coil description, starting from the member defaults.
 */
#include "sim_services/coil_geometry.h"

namespace condenser {

thread_local CoilGeo COILGEO;

}  // namespace condenser
