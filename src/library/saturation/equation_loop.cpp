#include "library/saturation/equation_loop.h"

#include "library/eos/critical.h"
#include "library/saturation/line_cut_gap.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/services/lib_flags.h"

namespace valmeko {
namespace {

// Relative distance from a coexisting density within which a state is that
// phase: a root solved at the coexistence pressure lands within some 1e-10
// of it on either side.
constexpr double kOnCoexistence = 1e-8;

}  // namespace

std::optional<LoopCoexistence> LoopAboveLineEnd(int icomp, double tmax, double dmax, double T) {
  if (icomp < 1 || !(T > tmax) || !(T < LineTopTemperature(icomp, tmax, dmax))) return std::nullopt;
  CompVec x{};
  x[static_cast<std::size_t>(icomp)] = 1.0;
  LoopCoexistence c;
  if (!NearCriticalCoexistence(T, x, LineTopDensity(icomp, tmax, dmax), c.p, c.dl, c.dv)) return std::nullopt;
  return c;
}

bool InsideLoopAboveLineEnd(double T, double D, const CompVec& x) {
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp < 1 || LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] == 1) return false;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  PureCriticalPoint(icomp, tc, pc, dc);
  if (!(T > tc)) return false;
  const std::optional<LoopCoexistence> loop = LoopAboveLineEnd(icomp, tc, dc, T);
  return loop && D > loop->dv * (1.0 + kOnCoexistence) && D < loop->dl * (1.0 - kOnCoexistence);
}

}  // namespace valmeko
