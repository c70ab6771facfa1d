// Reader of the ideal-gas sections of a fluid file (RDIDG): the heat-capacity
// form ("CP" models), the Helmholtz form ("PH" models) and the "PX" form, read
// like the Helmholtz form and converted into it.
#include <array>
#include <cmath>
#include <numeric>
#include <span>
#include <string>

#include "library/eos/cp0_params.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/constant_checks.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

// Records before the reducing values or counts: temperature, pressure and density limits.
constexpr int kSkippedRecords = 4;
// A reducing heat capacity within 0.005 J/(mol K) of the standard gas constant
// is a gas constant: the coefficients are then cp0/R.
constexpr double kGasConstantTolerance = 0.005;
// Ratio 8.31451/8.314472 of the two gas constants of the GERG-2008 standard.
constexpr double kGergCoefficientRatio = 1.0000045703443345;

// The section's records, read free-format; the first failure registers
// kFileError naming the component, with the reader's account of the failure
// (file and line) as the error record's second text.
class SectionReader {
 public:
  SectionReader(platform::LineReader& unit, int icomp, int& ierr, std::string& herr)
      : unit_(unit), icomp_(icomp), ierr_(ierr), herr_(herr) {}

  template <class... Items>
  bool read(Items&... items) {
    const platform::ReadResult r = platform::read_list(unit_, items...);
    if (!r) fail(r.message);
    return static_cast<bool>(r);
  }

  bool skip(int records) {
    std::string line;
    for (int n = 0; n < records; ++n) {
      if (!unit_.read_line(line)) {
        fail_here("premature end of the ideal-gas section");
        return false;
      }
    }
    return true;
  }

  // The failure with where the reader stands (file and line).
  void fail_here(const std::string& what) { fail(what + " in " + unit_.where()); }

  void fail(const std::string& detail) {
    const bool named = icomp_ >= 1 && icomp_ <= static_cast<int>(kComponentSlots);
    const std::string name = named ? FLDTEXT.hname[static_cast<std::size_t>(icomp_)] : std::string();
    ERRSET(kFileError, icomp_, name, detail, 0.0, 0.0, 0.0, ierr_, herr_);
  }

  // Term counts are checked before anything of them is stored: no count may be
  // negative and together they must fit the component's 20 terms.
  template <std::size_t N>
  bool counts_fit(const std::array<int, N>& counts, const char* form) {
    long long total = 0;
    for (int n : counts) {
      if (n < 0) {
        fail_here(std::string("negative term count of the ") + form);
        return false;
      }
      total += n;
    }
    if (total > static_cast<long long>(kMaxIdealGasTerms)) {
      fail_here(std::to_string(total) + " terms of the " + form + " exceed the " +
                std::to_string(kMaxIdealGasTerms) + " that a component holds");
      return false;
    }
    return true;
  }

 private:
  platform::LineReader& unit_;
  int icomp_;
  int& ierr_;
  std::string& herr_;
};

// The multiplier of the heat-capacity sums for the reducing heat capacity cr.
void set_multipliers(std::size_t k) {
  Cp0Parms& p = CP0PARMS;
  const double cr = p.credcp0fil[k];
  if (std::abs(cr - kStandardGasConstant) > kGasConstantTolerance) {
    // Coefficients in J/(mol K) or a unit of their own.
    p.credcp0std[k] = p.credcp0def[k] = p.credCp0[k] = cr;
    return;
  }
  p.credcp0std[k] = kStandardGasConstant;
  const bool own_gas_constant = LIBFLAGS.rownfile && !LIBFLAGS.runiform;
  p.credcp0def[k] = p.credCp0[k] = own_gas_constant ? cr : kStandardGasConstant;
}

bool read_heat_capacity_form(SectionReader& in, std::size_t k) {
  Cp0Parms& p = CP0PARMS;
  if (!in.read(p.tredcp0[k], p.credcp0fil[k])) return false;
  // T / Tred is raised to the terms' powers, and cp0 is the sum times the reducing heat capacity.
  for (const std::string& fault : {NotAbove("reducing temperature of the heat-capacity form", p.tredcp0[k]),
                                   NotAbove("reducing heat capacity", p.credcp0fil[k])}) {
    if (!fault.empty()) {
      in.fail_here(fault);
      return false;
    }
  }
  // Power, Planck-Einstein, cosh, sinh; a record ended early by a slash leaves the rest 0.
  std::array<int, 4> n{};
  if (!in.read(n[0], n[1], n[2], n[3]) || !in.counts_fit(n, "heat-capacity form")) return false;
  p.ncp0poly[k] = n[0];
  p.ncp0exp[k] = n[1];
  p.ncp0cosh[k] = n[2];
  p.ncp0sinh[k] = n[3];
  const std::size_t simple = static_cast<std::size_t>(n[0] + n[1]);
  const std::size_t all = simple + static_cast<std::size_t>(n[2] + n[3]);
  for (std::size_t j = 1; j <= simple; ++j) {
    if (!in.read(p.acp0[k][j], p.ticp0[k][j])) return false;
  }
  for (std::size_t j = simple + 1; j <= all; ++j) {
    if (!in.read(p.acp0[k][j], p.ticp0[k][j], p.thcp0[k][j], p.kcp0[k][j], p.pcp0[k][j])) return false;
  }
  set_multipliers(k);
  return true;
}

// A "PX" section holds its terms in T only when it has Planck-Einstein terms
// or more than the two power terms of the constant and linear parts.
bool px0_needs_conversion(int npow, int npe) { return npe > 0 || npow > 2; }

// A power term that contributes a T^-e to cv0/R becomes the Helmholtz-form
// term with that contribution, and the characteristic temperature of a
// Planck-Einstein term becomes the parameter b of exp(b tau).
void convert_px0_terms(std::size_t k) {
  Cp0Parms& p = CP0PARMS;
  const std::size_t first_power = static_cast<std::size_t>(p.nph0log[k]) + 1;
  const std::size_t first_pe = first_power + static_cast<std::size_t>(p.nph0pow[k]);
  const std::size_t last_pe = first_pe + static_cast<std::size_t>(p.nph0pe[k]) - 1;
  const double tc = FLDCONST.tcrit[k];
  for (std::size_t j = first_power; j < first_pe; ++j) {
    const double e = p.tph0[k][j];
    if (e != 0.0 && e != 1.0) p.aph0[k][j] = -p.aph0[k][j] / (std::pow(tc, e) * e * (e - 1.0));
  }
  for (std::size_t j = first_pe; j <= last_pe; ++j) p.tph0[k][j] = -p.tph0[k][j] / tc;
}

bool read_helmholtz_form(SectionReader& in, std::size_t k, bool px0) {
  Cp0Parms& p = CP0PARMS;
  // Logarithmic, power, Planck-Einstein, cosh, sinh; cosh and sinh 0 when the record ends early.
  std::array<int, 5> n{};
  if (!in.read(n[0], n[1], n[2], n[3], n[4]) || !in.counts_fit(n, "Helmholtz form")) return false;
  const bool convert = px0 && px0_needs_conversion(n[1], n[2]);
  if (convert && !(FLDCONST.tcrit[k] > 0.0)) {
    in.fail_here("the terms of a PX0 section need the critical temperature of the equation of state");
    return false;
  }
  p.nph0log[k] = n[0];
  p.nph0pow[k] = n[1];
  p.nph0pe[k] = n[2];
  p.nph0cosh[k] = n[3];
  p.nph0sinh[k] = n[4];
  const std::size_t all = static_cast<std::size_t>(std::accumulate(n.begin(), n.end(), 0));
  for (std::size_t j = 1; j <= all; ++j) {
    if (!in.read(p.aph0[k][j], p.tph0[k][j])) return false;
  }
  if (convert) convert_px0_terms(k);
  return true;
}

// GERG-2008 fluid files hold coefficients for its gas constant 8.31451; the
// coefficients just read are scaled to the standard's 8.314472. Only the form
// just read is scaled, so a component with sections of both forms has each
// scaled exactly once.
void scale_to_gerg_gas_constant(std::size_t k, bool heat_capacity_form) {
  Cp0Parms& p = CP0PARMS;
  const int count = heat_capacity_form ? HeatCapacityTermCount(k) : HelmholtzTermCount(k);
  if (!TermCountFits(count)) return;
  auto& coefficients = heat_capacity_form ? p.acp0[k] : p.aph0[k];
  for (std::size_t j = 1; j <= static_cast<std::size_t>(count); ++j) coefficients[j] *= kGergCoefficientRatio;
}

}  // namespace

void RDIDG(platform::LineReader& unit, int icomp, int mode, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  ResetIdealGasCaches();
  SectionReader in(unit, icomp, ierr, herr);
  if (!IsIdealGasComponent(icomp)) {
    in.fail("ideal-gas data are kept for components 1 to " + std::to_string(kMaxComponents) + " only");
    return;
  }
  if (mode != kReadHeatCapacityForm && mode != kReadHelmholtzForm && mode != kReadPx0Form) {
    in.fail("unknown ideal-gas section form " + std::to_string(mode));
    return;
  }
  const std::size_t k = static_cast<std::size_t>(icomp);
  if (mode != kReadPx0Form && !in.skip(kSkippedRecords)) return;
  const bool heat_capacity_form = mode == kReadHeatCapacityForm;
  const bool read = heat_capacity_form ? read_heat_capacity_form(in, k)
                                       : read_helmholtz_form(in, k, mode == kReadPx0Form);
  if (read && LIBFLAGS.gergactive) scale_to_gerg_gas_constant(k, heat_capacity_form);
}

}  // namespace valmeko
