#include "library/eos/residual_dispatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "library/eos/gas_constant.h"
#include "library/eos/ecs.h"
#include "library/mixture/aga8.h"
#include "library/mixture/hmx_model.h"
#include "library/eos/peng_robinson.h"
#include "library/eos/phihlm.h"
#include "library/setup/compositions.h"
#include "library/setup/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
// Highest derivative order in tau or delta that the model routines evaluate.
constexpr int kMaxOrder = 3;

bool valid_orders(int itau, int idel) { return itau >= 0 && idel >= 0 && itau <= kMaxOrder && idel <= kMaxOrder; }

bool all_valid(std::span<const std::array<int, 2>> orders) {
  return orders.size() <= kMaxOrderSet &&
         std::all_of(orders.begin(), orders.end(), [](const auto& o) { return valid_orders(o[0], o[1]); });
}

// The orders (0, 1), (0, 2), (0, 3), compared entry by entry: comparing the
// whole arrays is a library call on every density step.
bool density_orders(const DerivativeOrders& orders) {
  for (std::size_t k = 0; k < orders.size(); ++k) {
    if (orders[k][0] != 0 || orders[k][1] != static_cast<int>(k) + 1) return false;
  }
  return true;
}

// The answers for the last composition and their key.
struct KeptComposition {
  bool used = false;
  std::uint64_t epoch = 0;
  int nc = 0;
  bool gerg = false, aga8 = false, rstandard = false, runiform = false;
  CompVec x{};
  CompVec reos{};  // [J/(mol K)]
  CompositionAnswers answers;
};
thread_local constinit KeptComposition KEPTCOMPOSITION;

bool same_key(const KeptComposition& k, const CompVec& x) {
  const int nc = FLDCONST.nc;
  if (!k.used || k.epoch != CONSTEPOCH.count || k.nc != nc || LIBFLAGS.icomppure != 0 ||
      k.gerg != LIBFLAGS.gergactive || k.aga8 != Aga8InForce() || k.rstandard != LIBFLAGS.rstandard ||
      k.runiform != LIBFLAGS.runiform) {
    return false;
  }
  // Equal bits give equal answers; comparing bits spares the tests for NaN.
  std::uint64_t differ = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(nc); ++i) {
    differ |= (std::bit_cast<std::uint64_t>(k.x[i]) ^ std::bit_cast<std::uint64_t>(x[i])) |
              (std::bit_cast<std::uint64_t>(k.reos[i]) ^ std::bit_cast<std::uint64_t>(FLDCONST.reos[i]));
  }
  return differ == 0;
}
}  // namespace

namespace {
// The answers for a composition not kept, kept when the key covers them. Out of
// line, so that the kept answer is returned without a stack frame.
[[gnu::noinline]] CompositionAnswers new_answers(const CompVec& x) {
  KeptComposition& k = KEPTCOMPOSITION;
  PURECMP(x, k.answers.icomp);
  k.answers.r = GasConstantOf(x);
  // PURECMP answers a forced or lone component without reading the fractions.
  const int nc = FLDCONST.nc;
  k.used = nc >= 2 && nc <= static_cast<int>(kMaxComponents) && LIBFLAGS.icomppure == 0;
  if (k.used) {
    k.epoch = CONSTEPOCH.count;
    k.nc = nc;
    k.gerg = LIBFLAGS.gergactive, k.aga8 = Aga8InForce();
    k.rstandard = LIBFLAGS.rstandard, k.runiform = LIBFLAGS.runiform;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(nc); ++i) k.x[i] = x[i], k.reos[i] = FLDCONST.reos[i];
  }
  return k.answers;
}
}  // namespace

CompositionAnswers AnswersForComposition(const CompVec& x) {
  const KeptComposition& k = KEPTCOMPOSITION;
  return same_key(k, x) ? k.answers : new_answers(x);
}

double PHIPURE(int icomp, int itau, int idel, double tau, double delta) {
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
  const CompositionAnswers c = AnswersForComposition(x);
  if (c.icomp != 0) return PHIPURE(c.icomp, itau, idel, tau, delta);
  if (!valid_orders(itau, idel)) return kNoModelValue;
  if (LIBFLAGS.imixmodel == kModelHmx) {
    // The mixture sum is scaled by the gas constant of this composition.
    if (!StandardGasConstantInForce()) GASCONST.rxgas = c.r;
    return HMXSUM(itau, idel, tau, delta, x);
  }
  if (Aga8InForce()) return AGASUM(itau, idel, tau, delta, x);
  if (LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3) return PHIPR(itau, idel, tau, delta, x);
  return kNoModelValue;
}

void PHIRXS(const DerivativeOrders& orders, double tau, double delta, const CompVec& x, std::array<double, 3>& phi) {
  const CompositionAnswers c = AnswersForComposition(x);
  const int icomp = c.icomp;
  if (!LIBFLAGS.nomodel && icomp == 0 && LIBFLAGS.imixmodel == kModelHmx) {
    if (!StandardGasConstantInForce()) GASCONST.rxgas = c.r;
    if (HMXSUMS(orders, tau, delta, x, phi)) return;
  }
  if (!LIBFLAGS.nomodel && icomp != 0 && density_orders(orders) &&
      LIBFLAGS.imodel[static_cast<std::size_t>(icomp)] == kModelFe) {
    HelmholtzDensityDerivatives(icomp, tau, delta, phi[0], phi[1], phi[2]);
    return;
  }
  for (std::size_t k = 0; k < 3; ++k) phi[k] = PHIRX(orders[k][0], orders[k][1], tau, delta, x);
}

namespace {
// PureResidualDerivatives with the test of the orders made by the caller.
void pure_derivatives(int icomp, std::span<const std::array<int, 2>> orders, bool valid, double tau, double delta,
                      std::span<double> out) {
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
  if (!LIBFLAGS.nomodel && all_valid(orders)) {
    const CompositionAnswers c = AnswersForComposition(x);
    if (c.icomp != 0) return pure_derivatives(c.icomp, orders, true, tau, delta, phi);
    if (LIBFLAGS.imixmodel == kModelHmx) {
      if (!StandardGasConstantInForce()) GASCONST.rxgas = c.r;
      if (HelmholtzMixtureSums(orders, tau, delta, x, phi)) return;
    }
  }
  for (std::size_t k = 0; k < orders.size(); ++k) phi[k] = PHIRX(orders[k][0], orders[k][1], tau, delta, x);
}

}  // namespace valmeko
