// TQFLSH after a saturation at a temperature a fraction of a nanokelvin away:
// the saturation store answers any T within 1e-9 K with its stored state, but
// the phases of TQ at T must be the saturation at T itself. At the stored
// temperature's liquid density the pressure at T misses by the liquid's
// dP/dT at constant density (some 1e3 kPa/K), 2.5e-13..1.8e-12 of D dP/dD
// for these states, and the phases' Gibbs energies differ by (sv - sl) dT.
// The checks are the coexistence identities at T: P(T, Dl) = P(T, Dv) = P
// and Gl = Gv.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/error_sentinel.h"
#include "library/flash/input_codes.h"
#include "library/flash/quality_flash.h"
#include "library/interface/flags.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/setup/compositions.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/switches.h"

namespace valmeko {
namespace {

// Random states of the flash hunt whose TQ met a stored saturation of the
// temperature before.
struct NearStoredCase {
  const char* fluid;
  double T, q;
  double T_stored;
};

const NearStoredCase kCases[] = {
    {"R1234YF", 154.15770789941138, 0.00014503689214342389, 154.15770789993505},
    {"R152A", 250.68862341091068, 0.00044591462213193126, 250.68862341177865},
    {"R32", 142.08003368616804, 0.99206142854591561, 142.08003368631412},
    {"R1233ZDE", 218.9053176079791, 0.99993643986840008, 218.90531760816114},
    {"WATER", 320.64802590274962, 0.0011866177877817732, 320.64802590205704},
};

// Well above the densities' last digits, well below the misses of the
// stored temperature's phases.
constexpr double kDensityDigits = 2e-14;  // of D dP/dD
constexpr double kGibbsMatch = 1e-12;     // of R T

CompVec load_pure(const std::string& fluid) {
  setup_test::fresh_library();
  SETHPATH(std::string(PROJECT_DATA_DIR) + "/fluids");
  FileNameList files;
  files.fill("");
  files[1] = fluid;
  int ierr = kErrorNotSet, kflag = 0;
  std::string herr;
  SETUP(1, files, "HMX.BNC", "DEF", ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  FLAGS("GAS CONSTANT", 2, kflag, ierr, herr);
  CompVec z{};
  z[1] = 1.0;
  return z;
}

struct Phases {
  double P = 0, D = 0, Dl = 0, Dv = 0;
  int ierr = kErrorNotSet;
};

Phases tq(double T, double q, const CompVec& z) {
  Phases r;
  CompVec x{}, y{};
  double e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  std::string herr;
  TQFLSH(T, q, z, kQualityMolar, r.P, r.D, r.Dl, r.Dv, x, y, e, h, s, Cv, Cp, w, r.ierr, herr);
  return r;
}

struct PhaseState {
  double P = 0, G = 0, DdPdD = 0;
};

PhaseState at(double T, double D, const CompVec& z) {
  PhaseState r;
  double e = 0, h = 0, s = 0, dPdD = 0;
  PEHSG(T, D, z, r.P, e, h, s, r.G);
  PDERD(T, D, z, dPdD);
  r.DdPdD = D * dPdD;
  return r;
}

TEST(QualityFlashStoredSaturation, PhasesAreTheSaturationAtTheGivenTemperature) {
  for (const NearStoredCase& c : kCases) {
    SCOPED_TRACE(c.fluid);
    const CompVec z = load_pure(c.fluid);
    ASSERT_LE(tq(c.T_stored, c.q, z).ierr, 0);
    const Phases r = tq(c.T, c.q, z);
    ASSERT_LE(r.ierr, 0);
    const PhaseState liquid = at(c.T, r.Dl, z), vapour = at(c.T, r.Dv, z);
    EXPECT_LE(std::abs(liquid.P - r.P), kDensityDigits * liquid.DdPdD);
    EXPECT_LE(std::abs(vapour.P - r.P), kDensityDigits * vapour.DdPdD);
    EXPECT_LE(std::abs(liquid.G - vapour.G), kGibbsMatch * GASCONST.rxgas * c.T);
  }
}

}  // namespace
}  // namespace valmeko
