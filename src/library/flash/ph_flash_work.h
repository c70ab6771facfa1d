#pragma once
// The pressure flash's state while it decides (PHFLSH, PSFLSH, PEFLSH), and
// the admissible range of the given property that it checks first.
#include <string>

#include "library/flash/density_solver.h"
#include "library/flash/pressure_flash_range_store.h"
#include "library/flash/quality_code_values.h"
#include "library/setup/compositions.h"

namespace valmeko {
namespace pbfl {

struct PbWork {
  double P = 0.0, b = 0.0;
  const CompVec* z = nullptr;
  std::string code;
  char letter = 'H';
  int icomp = 0;
  bool pseudo_pure = false;
  double Tc = 0.0, Pc = 0.0, Dc = 0.0, Tm = 0.0, Pm = 0.0, Dm = 0.0, Tmin = 0.0, Tmax = 0.0;
  double ylo = 0.0, yhi = 0.0;
  PressureFlashRange range{};  // the composition's part of the range
  double T = 300.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = kNoQuality;
  double Tsat = 0.0;  // temperature of the saturation point at P that Dl and Dv belong to (0: none)
  CompVec x{}, y{};
  int kph = 0, kg = kNoStartValues;
  int dew_error = 0, bubble_error = 0;
  int ierr = 0;
  std::string herr;
};

// The given property (letter E, H or S) at (T, D); 0 at T <= 0.
double prop(const PbWork& w, double T, double D);

// True when b lies at or below the vapour's value at (Tm, P) by the kept nodes.
bool below_vapour_at_tm(const PbWork& w);

// Admissible range [ylo, yhi] of the given property.
void property_range(PbWork& w);

}  // namespace pbfl
}  // namespace valmeko
