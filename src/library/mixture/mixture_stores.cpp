// The stores of the Helmholtz mixture model and their emptying on a reload.
#include "library/mixture/mixture_stores.h"

#include "library/services/lib_flags.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit platform::LazyObject<BncStore> BNCSTORE;
thread_local constinit platform::LazyObject<MxmStore> MXMSTORE;
thread_local constinit platform::LazyObject<MixPairs> MIXPAIRS;
thread_local constinit platform::LazyBlock<PrKijs> PRKIJS;
thread_local constinit platform::LazyBlock<TrnBnc> TRNBNC;
thread_local constinit platform::LazyBlock<DepCache> DEPCACHE;
thread_local constinit MixCritCache MIXCRITCACHE;
thread_local constinit MixRedCache MIXREDCACHE;

namespace {

// The pair tables of a mixture emptied in place (they are too large for a
// temporary copy); tables never built are empty.
void empty_pair_tables(MixPairs& mp) {
  for (std::size_t i = 0; i <= kMaxComponents; ++i) {
    for (std::size_t j = 0; j <= kMaxComponents; ++j) {
      mp.pairmodel[i][j] = mp.pairclass[i][j] = mp.pairdepclass[i][j] = mp.pairmatch[i][j] = mp.pairrev[i][j] = 0;
      mp.paircode[i][j].clear();
      mp.pairpar[i][j] = {};
      mp.pairbeta[i][j] = {};
      mp.pairtc[i][j] = {};
      mp.pairvc[i][j] = {};
      mp.pairtcform[i][j] = mp.pairvcform[i][j] = 0;
      mp.pairnterm[i][j] = {};
      mp.tij[i][j] = mp.vij[i][j] = mp.atij[i][j] = mp.avij[i][j] = 0.0;
      mp.p1sq[i][j] = mp.p3sq[i][j] = mp.q1sq[i][j] = mp.q3sq[i][j] = 0.0;
      mp.depslot[i][j] = mp.maxpower[i][j] = 0;
    }
  }
  mp.paircoef.clear();
  for (std::string& ref : mp.pairref) ref.clear();
  for (std::string& source : mp.pairsource) source.clear();
}

}  // namespace

void EmptyMixtureStores() {
  if (MixPairs* mp = MIXPAIRS.used()) empty_pair_tables(*mp);
  PRKIJS.reset();
  TRNBNC.reset();
  ClearDepartureCache();
}

int AmmoniaComponent() { return LIBFLAGS.itr1 == 1 || LIBFLAGS.itr1 == 2 ? LIBFLAGS.itr1 : 0; }

}  // namespace valmeko
