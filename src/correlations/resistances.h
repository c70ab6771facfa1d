#pragma once
// Series thermal resistances between refrigerant and air of one tube piece.
#include "platform/one_based.h"
#include "sim_services/coil_limits.h"

namespace condenser {

// Per-tube resistances recorded by RESNTS (scaled by the reference area, in the
// units of the caller's areas and coefficients).
struct TubeRes {
  double TRS1 = 0.0;                              // two values compared by RESNTS: a difference of at least
  double TRS2 = 0.0;                              // 1e-5 lets repeated calls for one tube update the record
  double TRWT = 0.0;                              // weight of the current call in such an update
  int TRTUBE = 0;                                 // tube being recorded, 1..130
  platform::OneBased<double, kMaxTubes> RREF{};   // refrigerant film
  platform::OneBased<double, kMaxTubes> RTUBE{};  // tube wall
  platform::OneBased<double, kMaxTubes> RCONT{};  // tube-to-fin contact
  platform::OneBased<double, kMaxTubes> RCOND{};  // condensate film
  platform::OneBased<double, kMaxTubes> RAIR{};   // air side
};
extern thread_local constinit TubeRes TUBERES;

// Conductances referred to the area F after the first one to four resistances
// (U1..U4) and in total (U): inner film H1 and inner second coefficient H2 on
// area A1, wall H3 on A2, contact H4 on A3, outer film H5 and air H6 already
// per reference area.
void RESNET(double F, double A1, double A2, double A3, double H1, double H2, double H3, double H4, double H5, double H6,
            double& U1, double& U2, double& U3, double& U4, double& U);

// RESNET, and records the five resistances of tube TUBERES.TRTUBE in TUBERES.
// A tube number outside 1..130 is computed but not recorded.
void RESNTS(double F, double A1, double A2, double A3, double H1, double H2, double H3, double H4, double H5, double H6,
            double& U1, double& U2, double& U3, double& U4, double& U);

}  // namespace condenser
