#pragma once
// Routines on the tube layout of a coil slot: tube positions, jumper length,
// edge factors, fin and tube material volumes and masses, the one-tube
// surfaces of the current coil, and the fin conduction between neighbouring
// tubes.
//
// Tube positions: tube t of row r sits (position in its row - 1) x PT along
// the face, half a pitch higher in even rows, and (r - 1) x PR deep.
#include <string>

#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

inline constexpr int kMaxNeighbours = 6;

// TUBNB: the touching neighbours of every tube of one coil slot (999 in an
// empty place) and their count; written by TUBNBR, read by FINXFR.
struct TubNb {
  platform::OneBased2<int, kMaxTubes, kMaxNeighbours> NBR{};
  platform::OneBased<int, kMaxTubes> NNBR{};
};
extern thread_local constinit TubNb TUBNB;

// FINHEAT: per-tube fin conduction of FINXFR: the tube temperatures it takes
// (K) and the heat the fins conduct into each tube from its neighbours (kW).
struct FinHeat {
  platform::OneBased<double, kMaxTubes> TTUBE{};
  platform::OneBased<double, kMaxTubes> QFIN{};
};
extern thread_local constinit FinHeat FINHEAT;

// Centre position of tube t of slot k: x across the rows, y along the face, m.
void tube_position(int k, int t, double& x, double& y);

// Jumper length between tubes I1 and I2: centre distance less one tube pitch,
// 0 when that lies within 0.2 pitch of 0 (neighbours).
void JMPLEN(int ICOIL, int I1, int I2, double& L);

// Sets the edge factor EDGEF of every tube of the slot to 1.
void EDGEFAC(int ICOIL);

// Fin volume and mass, tube volume and mass (m3, kg) of all slabs of the coil,
// with the materials recognised from the conductivities: "copper  ",
// "aluminum" or "custom  " (density 0, so mass 0).
void COILMASS(int ICOIL, double& VFIN, double& MFIN, double& VTUBE, double& MTUBE, std::string& FINMAT,
              std::string& TUBEMAT);

// Fills CURCOIL for one tube of slot ICOIL: surfaces, inner diameter, length,
// surface kind, wall conductance and the fixed fouling conductances. The
// contact conductance HCONTC and the air-side HAIRC are left to the coil solver.
void SETCURCOIL(int ICOIL);

// Lists the touching neighbours of every tube in TUBNB.
void TUBNBR(int ICOIL);

// Heat conducted by the fins between neighbouring tubes (FINHEAT), from the
// neighbour table of TUBNBR and the tube temperatures in FINHEAT.TTUBE.
void FINXFR(int ICOIL);

}  // namespace condenser
