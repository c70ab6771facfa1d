// The large stores kept out of the static thread-local area are mapped (or,
// with texts, built) on first use: a mapped store's initial state must be all
// zero bytes (what calloc gives), and a pure fluid's set-up, reload and
// flashes must not map the stores that only mixtures (their pair tables,
// saturation failures and envelope walks), the AGA8 model and reverse-Polish
// transport equations use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "library/auxiliary/auxiliary_store.h"
#include "library/eos/feq_terms.h"
#include "library/eos/phihlm.h"
#include "library/eos/reverse_polish.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/mixture/aga8.h"
#include "library/mixture/mixture_fixture.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/properties_fixture.h"
#include "library/saturation/envelope.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/saturation_failures.h"
#include "library/setup/setup.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/conductivity_store.h"
#include "library/transport/ecs_store.h"
#include "library/transport/viscosity_store.h"
#include "platform/worker_thread.h"

namespace valmeko {
namespace {

template <class Block>
bool starts_as_zero_bytes() {
  const auto fresh = std::make_unique<Block>();  // value-initialised: every member initialiser applied
  const auto* bytes = reinterpret_cast<const unsigned char*>(fresh.get());
  return std::all_of(bytes, bytes + sizeof(Block), [](unsigned char b) { return b == 0; });
}

TEST(LazyStoresTest, InitialStateIsZeroBytes) {
  EXPECT_TRUE(starts_as_zero_bytes<RpnStore>());
  EXPECT_TRUE(starts_as_zero_bytes<RpnCoef>());
  EXPECT_TRUE(starts_as_zero_bytes<DepCache>());
  EXPECT_TRUE(starts_as_zero_bytes<SplNodes>());
  EXPECT_TRUE(starts_as_zero_bytes<FeqTerms>());
  EXPECT_TRUE(starts_as_zero_bytes<HlmCache>());
  EXPECT_TRUE(starts_as_zero_bytes<SaturationAtPressureStore>());
  EXPECT_TRUE(starts_as_zero_bytes<TwoPhaseIsobarStore>());
  EXPECT_TRUE(starts_as_zero_bytes<EnvelopePointsCmn>());
  EXPECT_TRUE(starts_as_zero_bytes<TkParms>());
  EXPECT_TRUE(starts_as_zero_bytes<ViscCoef>());
  EXPECT_TRUE(starts_as_zero_bytes<TcxData>());
  EXPECT_TRUE(starts_as_zero_bytes<TkData>());
  EXPECT_TRUE(starts_as_zero_bytes<EcsTrn>());
  EXPECT_TRUE(starts_as_zero_bytes<CiParms>());
  EXPECT_TRUE(starts_as_zero_bytes<AncCoef>());
  EXPECT_TRUE(starts_as_zero_bytes<PrKijs>());
  EXPECT_TRUE(starts_as_zero_bytes<TrnBnc>());
}

TEST(LazyStoresTest, APureFluidLeavesMixtureAndEquationStoresUnmapped) {
  bool any_mapped = true;
  platform::testing::WorkerThread worker([&] {
    testing::LoadProjectFluid("R134A.FLD");
    testing::LoadProjectFluid("R134A.FLD");  // a reload empties the stores
    CompVec z{}, x{}, y{};
    z[1] = 1.0;
    double D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
    int ierr = 0;
    std::string herr;
    for (double T : {250.0, 300.0, 350.0}) TPFLSH(T, 1000.0, z, D, Dl, Dv, x, y, q, e, h, s, cv, cp, w, ierr, herr);
    any_mapped = RPNSTORE.used() || RPNCOEF.used() || DEPCACHE.used() || SPLNODES.used() || SATATPSTORE.used() ||
                 ISOBARSTORE.used() || ENVPOINTSCMN.used() || PRKIJS.used() || TRNBNC.used() || BNCSTORE.used() ||
                 MXMSTORE.used() || MIXPAIRS.used() || AGAPARM.used() || SATFAILCMN.used() ||
                 ENVWALKCMN.used();
  });
  worker.join();
  EXPECT_FALSE(any_mapped);
}

// The term tables of a slot are forgotten only for slots with terms: a slot
// that a reload empties must still forget the sums it held.
class TermTablesTest : public mixture_test::MixtureSetup {};

TEST_F(TermTablesTest, ASlotEmptiedByAReloadAnswersZeroAtItsLastState) {
  std::string herr;
  ASSERT_LE(setup({"R32.FLD", "R125.FLD"}, herr), 0) << herr;
  constexpr double kTau = 1.2, kDelta = 0.8;
  const double held = PHIHLM(2, 1, 1, kTau, kDelta);
  ASSERT_NE(held, 0.0);
  ASSERT_EQ(PHIHLM(2, 1, 1, kTau, kDelta), held);  // answered from the tables
  ASSERT_LE(setup({"R32.FLD"}, herr), 0) << herr;
  EXPECT_EQ(PHIHLM(2, 0, 0, kTau, kDelta), 0.0);
  EXPECT_EQ(PHIHLM(2, 1, 1, kTau, kDelta), 0.0);
}

}  // namespace
}  // namespace valmeko
