/*
 * Hands each request for a derivative of the residual Helmholtz energy to the model that the
 * library flags name. A composition that PURECMP reports as one component goes by that component's
 * own model number, any other by the mixture model number. PHIRX and PHIPURE take one order at a
 * time, while the routines for several orders try a combined evaluation first and otherwise fall
 * back on those two. For a Helmholtz mixture the gas constant is set before the sum, unless the
 * standard one is in force.
 */
#include "library/eos/residual_dispatch.h"

#include <algorithm>
#include <array>

#include "library/eos/ecs.h"
#include "library/eos/gas_constant.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/phihlm.h"
#include "library/mixture/aga8.h"
#include "library/mixture/hmx_model.h"
#include "library/services/lib_flags.h"
#include "library/setup/compositions.h"
#include "library/setup/model_numbers.h"

namespace valmeko {

namespace {
// Highest derivative order in tau or delta that the model routines evaluate.
constexpr int kMaxOrder = 3;

bool valid_orders(int itau, int idel) { return itau >= 0 && idel >= 0 && itau <= kMaxOrder && idel <= kMaxOrder; }

// A list that is too long or holds one bad order fails as a whole, which sends the caller to the
// loop where each order is judged alone.
bool all_valid(std::span<const std::array<int, 2>> orders) {
  return orders.size() <= kMaxOrderSet &&
         std::all_of(orders.begin(), orders.end(), [](const auto& o) { return valid_orders(o[0], o[1]); });
}

// The orders (0, 1), (0, 2), (0, 3), compared entry by entry: comparing the
// whole arrays is a library call on every density step.
bool density_orders(const DerivativeOrders& orders) {
  for (std::size_t k = 0; k < orders.size(); ++k) {
    // Entry k must be (0, k + 1), so the same three orders in another sequence, such as (0, 2),
    // (0, 1), (0, 3), do not match.
    if (orders[k][0] != 0 || orders[k][1] != static_cast<int>(k) + 1) return false;
  }
  return true;
}
}  // namespace

double PHIPURE(int icomp, int itau, int idel, double tau, double delta) {
  // The slot is tested before it indexes the model table, and a bad slot or order gives the
  // no-model value.
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots) || !valid_orders(itau, idel)) return kNoModelValue;
  switch (LIBFLAGS.imodel[static_cast<std::size_t>(icomp)]) {
    case kModelFe: return PHIHLM(icomp, itau, idel, tau, delta);
    case kModelEcs: return PHIECS(icomp, itau, idel, tau, delta);
    case kModelPr:
    case kModelPr3: return PHIPRK(icomp, itau, idel, tau, delta);
    default: return kNoModelValue;
  }
}

double PHIRX(int itau, int idel, double tau, double delta, const CompVec& x) {
  if (LIBFLAGS.nomodel) return kNoModelValue;
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) return PHIPURE(icomp, itau, idel, tau, delta);
  if (!valid_orders(itau, idel)) return kNoModelValue;
  if (LIBFLAGS.imixmodel == kModelHmx) {
    // The mixture sum is scaled by the gas constant of this composition.
    if (!StandardGasConstantInForce()) SETRGAS(x);
    return HMXSUM(itau, idel, tau, delta, x);
  }
  // Tested only after the Helmholtz mixture model, so that model number takes precedence over
  // AGA8.
  if (Aga8InForce()) return AGASUM(itau, idel, tau, delta, x);
  if (LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3) return PHIPR(itau, idel, tau, delta, x);
  return kNoModelValue;
}

void PHIRXS(const DerivativeOrders& orders, double tau, double delta, const CompVec& x, std::array<double, 3>& phi) {
  int icomp = 0;
  PURECMP(x, icomp);
  if (!LIBFLAGS.nomodel && icomp == 0 && LIBFLAGS.imixmodel == kModelHmx) {
    if (!StandardGasConstantInForce()) SETRGAS(x);
    // On false, the loop at the end fills phi with one PHIRX call per order.
    if (HMXSUMS(orders, tau, delta, x, phi)) return;
  }
  // The routine writes the first, second and third density derivative to phi[0], phi[1] and
  // phi[2], so the orders must stand in exactly that sequence.
  if (!LIBFLAGS.nomodel && icomp != 0 && density_orders(orders) &&
      LIBFLAGS.imodel[static_cast<std::size_t>(icomp)] == kModelFe) {
    HelmholtzDensityDerivatives(icomp, tau, delta, phi[0], phi[1], phi[2]);
    return;
  }
  for (std::size_t k = 0; k < 3; ++k) phi[k] = PHIRX(orders[k][0], orders[k][1], tau, delta, x);
}

bool NonanalyticShare(double tau, double delta, const CompVec& x, std::array<double, 3>& part) {
  // Cleared first, so an early false return leaves zeros and not the caller's old numbers.
  part = {};
  int icomp = 0;
  PURECMP(x, icomp);
  if (LIBFLAGS.nomodel || icomp == 0 || LIBFLAGS.imodel[static_cast<std::size_t>(icomp)] != kModelFe) return false;
  return HelmholtzNonanalyticShare(icomp, tau, delta, part);
}

namespace {
// PureResidualDerivatives with the test of the orders made by the caller.
void pure_derivatives(int icomp, std::span<const std::array<int, 2>> orders, bool valid, double tau, double delta,
                      std::span<double> out) {
  // The range test must come first, because icomp may come straight from a caller and indexes the
  // model table.
  const bool helmholtz = icomp >= 1 && icomp <= static_cast<int>(kComponentSlots) &&
                         LIBFLAGS.imodel[static_cast<std::size_t>(icomp)] == kModelFe;
  if (helmholtz && valid) return HelmholtzDerivatives(icomp, orders, tau, delta, out);
  for (std::size_t k = 0; k < orders.size(); ++k) out[k] = PHIPURE(icomp, orders[k][0], orders[k][1], tau, delta);
}
}  // namespace

void PureResidualDerivatives(int icomp, std::span<const std::array<int, 2>> orders, double tau, double delta,
                             std::span<double> out) {
  pure_derivatives(icomp, orders, all_valid(orders), tau, delta, out);
}

void ResidualDerivatives(std::span<const std::array<int, 2>> orders, double tau, double delta, const CompVec& x,
                         std::span<double> phi) {
  // With the no-model switch on or an order out of range, the work falls to PHIRX, which puts
  // kNoModelValue in the entries concerned.
  if (!LIBFLAGS.nomodel && all_valid(orders)) {
    int icomp = 0;
    PURECMP(x, icomp);
    if (icomp != 0) return pure_derivatives(icomp, orders, true, tau, delta, phi);
    if (LIBFLAGS.imixmodel == kModelHmx) {
      if (!StandardGasConstantInForce()) SETRGAS(x);
      if (HelmholtzMixtureSums(orders, tau, delta, x, phi)) return;
    }
  }
  for (std::size_t k = 0; k < orders.size(); ++k) phi[k] = PHIRX(orders[k][0], orders[k][1], tau, delta, x);
}

}  // namespace valmeko
