#include "coil/coil_blocks.h"

namespace condenser {

AirProf AIRPROF;
HxMult HXMULT;
Circuit CIRCUIT;
TubeT TUBET;
TubeP TUBEP;
TubeH TUBEH;
TubeX TUBEX;
TubeAir TUBEAIR;
TubeQ TUBEQ;
CoilRes COILRES;
CurCoil CURCOIL;
AirDist AIRDIST;

}  // namespace condenser
