/*
 * Defines the coil model's data blocks, one set per thread, so threads never share coil state;
 * constinit makes the compiler reject any initialiser that needs run-time code.
 */
#include "coil/coil_blocks.h"

namespace condenser {

thread_local constinit AirProf AIRPROF;
thread_local constinit HxMult HXMULT;
thread_local constinit platform::LazyBlock<Circuit> CIRCUIT;
thread_local constinit TubeT TUBET;
thread_local constinit TubeP TUBEP;
thread_local constinit TubeH TUBEH;
thread_local constinit TubeX TUBEX;
thread_local constinit TubeAir TUBEAIR;
thread_local constinit TubeQ TUBEQ;
thread_local constinit CoilRes COILRES;
thread_local constinit CurCoil CURCOIL;
thread_local constinit AirDist AIRDIST;

}  // namespace condenser
