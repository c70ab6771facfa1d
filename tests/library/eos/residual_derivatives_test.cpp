// Many derivative orders of one state in one pass against one PHIRXS call per
// three orders, as the state check asked them before: every value the same
// bits, and the term-sum and departure caches left exactly as those calls left
// them (a changed cache history moves later results), for a pure fluid, two
// Helmholtz blends and a Peng-Robinson mixture.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "../mixture/mixture_fixture.h"
#include "library/eos/feq_terms.h"
#include "library/eos/gas_constant.h"
#include "library/eos/residual_dispatch.h"
#include "library/mixture/mixture_stores.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

using Order = std::array<int, 2>;
// The state check's orders; (0, 1) again last.
constexpr std::array<Order, 9> kOrders{{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {3, 0}, {2, 1}, {1, 0}, {0, 1}}};

// Everything the evaluations leave behind: values, then the caches of the slots and pairs.
struct Trace {
  std::vector<double> values;
  std::vector<double> caches;
};

void record_caches(int nc, Trace& t) {
  auto& c = t.caches;
  c.push_back(GASCONST.rxgas);
  for (int i = 1; i <= nc; ++i) {
    const HlmSlotCache& s = HLMCACHE->slot[static_cast<std::size_t>(i)];
    c.insert(c.end(), {s.tau, s.delta, double(s.taufactors), double(s.deltafactors)});
    for (std::size_t a = 0; a < 4; ++a) {
      for (std::size_t b = 0; b < 4; ++b) c.insert(c.end(), {double(s.valid[a][b]), s.valid[a][b] ? s.result[a][b] : 0.0});
    }
  }
  for (std::size_t p = 1; p <= 3; ++p) {
    const DepCacheEntry& e = DEPCACHE->entry[p];
    c.insert(c.end(), {e.tau, e.delta, double(e.factors), e.factortau, e.factordelta});
    for (std::size_t k = 1; k <= kDerivativeOrders; ++k) c.insert(c.end(), {double(e.formed[k]), e.formed[k] ? e.value[k] : 0.0});
  }
}

struct State {
  double tau, delta;
};
// Liquid, vapour, near the critical point, dilute gas; each followed by a
// state 5e-13 away in tau, which the departure cache takes for the same one.
constexpr std::array<State, 8> kStates{{{1.3, 2.1},
                                         {1.3 + 5e-13, 2.1},
                                         {1.1, 0.3},
                                         {1.1 + 5e-13, 0.3},
                                         {1.01, 1.0},
                                         {1.01 + 5e-13, 1.0},
                                         {0.9, 0.05},
                                         {0.9 + 5e-13, 0.05}}};

void clear_caches() {
  ResetHelmholtzCache();
  ClearDepartureCache();
}

Trace three_passes(const CompVec& x, int nc) {
  clear_caches();
  Trace t;
  for (const State& s : kStates) {
    for (std::size_t pass = 0; pass < 3; ++pass) {
      const DerivativeOrders orders{kOrders[3 * pass], kOrders[3 * pass + 1], kOrders[3 * pass + 2]};
      std::array<double, 3> phi{};
      PHIRXS(orders, s.tau, s.delta, x, phi);
      t.values.insert(t.values.end(), phi.begin(), phi.end());
    }
    record_caches(nc, t);
  }
  return t;
}

Trace one_pass(const CompVec& x, int nc) {
  clear_caches();
  Trace t;
  for (const State& s : kStates) {
    std::array<double, kOrders.size()> phi{};
    ResidualDerivatives(kOrders, s.tau, s.delta, x, phi);
    t.values.insert(t.values.end(), phi.begin(), phi.end());
    record_caches(nc, t);
  }
  return t;
}

class ResidualDerivativesTest : public mixture_test::MixtureSetup {
 protected:
  void load(std::initializer_list<const char*> files, std::initializer_list<double> z) {
    std::string herr;
    ASSERT_LE(files.size() == 1 ? setup(files, "", herr) : setup(files, herr), 0) << herr;
    std::size_t k = 0;
    for (double v : z) x_[++k] = v;
    nc_ = static_cast<int>(k);
  }
  void expect_one_pass_is_three_passes(const char* name) {
    const Trace before = three_passes(x_, nc_);
    const Trace after = one_pass(x_, nc_);
    ASSERT_EQ(after.values.size(), before.values.size());
    for (std::size_t k = 0; k < before.values.size(); ++k) {
      EXPECT_EQ(after.values[k], before.values[k]) << name << ": state " << k / 9 << " order " << k % 9;
    }
    ASSERT_EQ(after.caches.size(), before.caches.size());
    for (std::size_t k = 0; k < before.caches.size(); ++k) EXPECT_EQ(after.caches[k], before.caches[k]) << name << " cache " << k;
  }
  CompVec x_{};
  int nc_ = 0;
};

TEST_F(ResidualDerivativesTest, PureFluid) {
  load({"R134A.FLD"}, {1.0});
  expect_one_pass_is_three_passes("R134a");
}

TEST_F(ResidualDerivativesTest, HelmholtzBlends) {
  load({"R32.FLD", "R125.FLD"}, {0.6976, 0.3024});
  expect_one_pass_is_three_passes("R410A");
  load({"R32.FLD", "R125.FLD", "R134A.FLD"}, {0.381109419954, 0.179558888662, 0.439331691384});
  expect_one_pass_is_three_passes("R407C");
}

// Models without a many-order sum take the orders one by one, as before.
TEST_F(ResidualDerivativesTest, PengRobinsonMixtureAndNoCaching) {
  load({"R32.FLD", "R125.FLD"}, {0.6976, 0.3024});
  int mode = 2;
  SETPRM(mode);
  expect_one_pass_is_three_passes("R410A Peng-Robinson");
  mode = 0;
  SETPRM(mode);
  LIBFLAGS.lcache1 = false;
  expect_one_pass_is_three_passes("R410A without caching");
  LIBFLAGS.lcache1 = true;
}

}  // namespace
}  // namespace valmeko
