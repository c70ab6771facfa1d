#pragma once
// A two-component Peng-Robinson mixture (propane-like and ethane-like
// constants, a small kij) set up in the library stores, for the tests of the
// composition derivatives and fugacities.
#include <gtest/gtest.h>

#include "../setup/setup_test_state.h"
#include "library/eos/peng_robinson.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

class PengRobinsonMixture : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    struct Fluid {
      double tc, pc, w, dc;
    };
    constexpr Fluid kFluids[] = {{369.89, 4251.2, 0.1521, 5.0}, {305.32, 4872.2, 0.0995, 6.87}};
    FLDCONST.nc = 2;
    LIBFLAGS.icomppure = 0;
    SETMIXMOD("PR3");
    GASCONST.rxgas = kStandardGasConstant;
    for (std::size_t i = 1; i <= 2; ++i) {
      const Fluid& f = kFluids[i - 1];
      PRCONST.tcpr[i] = f.tc, PRCONST.pcpr[i] = f.pc, PRCONST.acnpr[i] = f.w;
      PRCONST.prcoef[i].fill(0.0);
      REDPARS.tzred[i] = f.tc, REDPARS.rhoz[i] = f.dc, REDPARS.vzred[i] = 1.0 / f.dc;
      FLDCONST.tcrit[i] = f.tc, FLDCONST.pcrit[i] = f.pc, FLDCONST.accen[i] = f.w, FLDCONST.dcrit[i] = f.dc;
    }
    PRKIJS->fprkij[1][2][1] = 0.012;
    PRKIJS->fprkij[2][1][1] = 0.012;
  }
  void TearDown() override {
    PRKIJS->fprkij[1][2][1] = 0.0;
    PRKIJS->fprkij[2][1][1] = 0.0;
    SETMIXMOD(kStandardModel);
    FLDCONST.nc = 0;
  }
};

}  // namespace valmeko
