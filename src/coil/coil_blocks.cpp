#include "coil/coil_blocks.h"

namespace condenser {

CoilGeo COILGEO;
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
HtcPrm HTCPRM;
AirDist AIRDIST;

}  // namespace condenser
