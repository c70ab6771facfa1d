#include "sim_services/coil_geometry.h"

namespace condenser {

CoilGeo COILGEO;

}  // namespace condenser
