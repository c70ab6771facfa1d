#include "coil/coil_blocks.h"

namespace condenser {

thread_local AirProf AIRPROF;
thread_local HxMult HXMULT;
thread_local Circuit CIRCUIT;
thread_local TubeT TUBET;
thread_local TubeP TUBEP;
thread_local TubeH TUBEH;
thread_local TubeX TUBEX;
thread_local TubeAir TUBEAIR;
thread_local TubeQ TUBEQ;
thread_local CoilRes COILRES;
thread_local CurCoil CURCOIL;
thread_local AirDist AIRDIST;

}  // namespace condenser
