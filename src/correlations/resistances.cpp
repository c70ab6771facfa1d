/*
 * Adds the resistances of a tube piece in series from refrigerant to air and keeps a per-tube
 * record of them. RESNTS runs RESNET first, then either replaces the record of tube TRTUBE or
 * blends the new values in by TRWT. The blend relies on what the previous recorded call left in
 * resnts_memory, so call order matters within a thread.
 */
#include "correlations/resistances.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace condenser {

thread_local constinit TubeRes TUBERES;

namespace {

// What RESNTS remembers between calls.
struct ResntsMemory {
  // No tube has this number, so a thread's first recorded call stores a fresh record.
  int last_tube = -999;
  std::array<double, 5> previous{};  // weighted contributions of the previous call
  int state = 1;                     // 1 after a fresh record, 2 while updating
};
thread_local ResntsMemory resnts_memory;

}  // namespace

void RESNET(double F, double A1, double A2, double A3, double H1, double H2, double H3, double H4, double H5, double H6,
            double& U1, double& U2, double& U3, double& U4, double& U) {
  const double R1 = F / (H1 * A1) + F / (A1 * H2);
  U1 = F / R1;
  const double R2 = R1 + F / (A2 * H3);
  U2 = F / R2;
  const double R3 = R2 + F / (A3 * H4);
  U3 = F / R3;
  const double R4 = R3 + 1.0 / H5;
  U4 = F / R4;
  U = F / (R4 + 1.0 / H6);
}

void RESNTS(double F, double A1, double A2, double A3, double H1, double H2, double H3, double H4, double H5, double H6,
            double& U1, double& U2, double& U3, double& U4, double& U) {
  RESNET(F, A1, A2, A3, H1, H2, H3, H4, H5, H6, U1, U2, U3, U4, U);
  const int i = TUBERES.TRTUBE;
  if (i < 1 || i > kMaxTubes) return;
  const auto t = static_cast<std::size_t>(i);
  const std::array<double, 5> current = {F / (H1 * A1), F / (A2 * H3), F / (A3 * H4), 1.0 / H5, 1.0 / H6};
  const std::array<double*, 5> stored = {&TUBERES.RREF[t], &TUBERES.RTUBE[t], &TUBERES.RCONT[t], &TUBERES.RCOND[t],
                                         &TUBERES.RAIR[t]};
  ResntsMemory& m = resnts_memory;
  if (i != m.last_tube || std::fabs(TUBERES.TRS2 - TUBERES.TRS1) < 1e-5) {
    for (std::size_t r = 0; r < 5; ++r) *stored[r] = current[r];
    m.previous.fill(0.0);
    m.state = 1;
  } else {
    const double w = TUBERES.TRWT;
    for (std::size_t r = 0; r < 5; ++r) {
      // The first update gives up the share w of the fresh value, later ones the share added last
      // time. Stored 4 with w = 0.25: current 8 gives 4 - 1 + 2 = 5, then current 6 gives 5 - 2 +
      // 1.5 = 4.5.
      const double previous = m.state == 1 ? *stored[r] * w : m.previous[r];
      *stored[r] = *stored[r] - previous + current[r] * w;
      m.previous[r] = current[r] * w;
    }
    m.state = 2;
  }
  m.last_tube = i;
}

}  // namespace condenser
