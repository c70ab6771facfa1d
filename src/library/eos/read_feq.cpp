// Reader of a fluid file's Helmholtz equation-of-state section ("FEQ").
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "library/eos/feq_terms.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/constant_checks.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

// Fluid codes whose equations of state keep the gas constant of their fluid
// file when it differs from the standard value.
constexpr std::int32_t kOwnGasConstantFluids[] = {kFluidWater,    kFluidNitrogen,      kFluidArgon,   kFluidOxygen,
                                                  kFluidEthylene, kFluidCarbonDioxide, kFluidMethane, kFluidEthane};
// Numbers of a first-block line when the count record asks for the g column.
constexpr int kFirstBlockWithG = 5;
// Magnitude above which all three extra numbers mark a nonanalytic line.
constexpr double kNonanalyticMarker = 1e-20;

// Largest magnitude of an exponent l of delta: beyond it l has no integer form.
constexpr double kMaxExponentL = 1e6;

// Error `number` for the slot. The message keeps its fixed wording; where the
// reading stopped (file, line and what was wrong) is the second text of the
// error record (ERRTXT.hstr2).
void report(int number, int icomp, const std::string& detail, int& ierr, std::string& herr) {
  const bool named = icomp >= 1 && icomp <= static_cast<int>(kComponentSlots);
  const std::string name = named ? FLDTEXT.hname[static_cast<std::size_t>(icomp)] : std::string();
  ERRSET(number, icomp, name, detail.substr(0, kMessageLength), 0.0, 0.0, 0.0, ierr, herr);
}

// l truncated toward zero into ldlifeq of term k; an exponent without an integer form is kFileError.
bool store_exponent_l(platform::LineReader& unit, int icomp, int k, double l, int& ierr, std::string& herr) {
  if (!(std::abs(l) <= kMaxExponentL)) {
    report(kFileError, icomp, "exponent of delta out of range in " + unit.where(), ierr, herr);
    return false;
  }
  FEQTERMS->dlifeq[static_cast<std::size_t>(icomp)][k] = l;
  FEQTERMS->ldlifeq[static_cast<std::size_t>(icomp)][k] = static_cast<std::int32_t>(l);
  return true;
}

// One read statement; a failure registers error `number` and gives false.
template <class... Items>
bool read_record(platform::LineReader& unit, int icomp, int number, int& ierr, std::string& herr,
                 Items&... items) {
  const platform::ReadResult result = platform::read_list(unit, items...);
  if (result) return true;
  report(number, icomp, result.message, ierr, herr);
  return false;
}

void choose_gas_constant(std::size_t s, double r) {
  const std::int32_t id = FLDCONST.ifluidid[s];
  const bool own_fluid = std::find(std::begin(kOwnGasConstantFluids), std::end(kOwnGasConstantFluids), id) !=
                         std::end(kOwnGasConstantFluids);
  // Values within 8e-6 of the standard constant are the standard constant as rounded by the file.
  if (std::abs(r - kStandardGasConstant) * 1e6 > 8.0 && own_fluid) {
    FLDCONST.reos[s] = r;
    LIBFLAGS.rownfile = true;
    LIBFLAGS.runiform = false;
  } else {
    FLDCONST.reos[s] = kStandardGasConstant;
  }
  FLDCONST.reossav[s] = FLDCONST.reos[s];
  if (FLDCONST.nc == 1 && s == 1) GASCONST.rxgas = FLDCONST.reos[1];
}

// A constant that must be positive, or a limit out of order, is kFileError
// naming the file and the line of its record.
bool sound(platform::LineReader& unit, int icomp, const std::string& fault, int& ierr, std::string& herr) {
  if (fault.empty()) return true;
  report(kFileError, icomp, fault + " in " + unit.where(), ierr, herr);
  return false;
}

// One record of positive values, each checked as soon as it is read.
template <std::size_t N>
bool read_positive(platform::LineReader& unit, int icomp, const std::array<double*, N>& values,
                   const std::array<const char*, N>& names, int& ierr, std::string& herr) {
  const bool read = std::apply(
      [&](auto*... v) { return read_record(unit, icomp, kFileError, ierr, herr, *v...); }, values);
  if (!read) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!sound(unit, icomp, NotAbove(names[i], *values[i]), ierr, herr)) return false;
  }
  return true;
}

// Records 1 to 14: limits, ideal-gas model, fluid constants, reducing state, gas constant.
bool read_constants(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  const std::size_t s = static_cast<std::size_t>(icomp);
  const std::array<double*, kLimitRecords> limits{&FLDCONST.tmeos[s], &FLDCONST.txeos[s], &FLDCONST.peos[s],
                                                  &FLDCONST.deos[s]};
  for (std::size_t r = 0; r < limits.size(); ++r) {
    if (!read_record(unit, icomp, kFileError, ierr, herr, *limits[r]) ||
        !sound(unit, icomp, LimitFault(r, *limits[r], FLDCONST.tmeos[s]), ierr, herr)) {
      return false;
    }
  }
  RDLINE(unit, 3, MODELCODES.code[s][kModelCp0]);
  const std::array<std::pair<double*, const char*>, 5> positive{
      {{&FLDCONST.wmas[s], "molar mass"},
       {&FLDCONST.ttpn[s], "triple-point temperature"},
       {&FLDCONST.ptpn[s], "pressure at the triple point"},
       {&FLDCONST.dtpn[s], "liquid density at the triple point"},
       {&FLDCONST.tnbp[s], "normal boiling point"}}};
  for (const auto& [value, name] : positive) {
    if (!read_positive(unit, icomp, std::array{value}, std::array{name}, ierr, herr)) return false;
  }
  if (!read_record(unit, icomp, kFileError, ierr, herr, FLDCONST.accen[s])) return false;
  FLDCONST.dtpv[s] = 0.0;
  if (!read_positive(unit, icomp, std::array{&FLDCONST.tcrit[s], &FLDCONST.pcrit[s], &FLDCONST.dcrit[s]},
                     std::array{"critical temperature", "critical pressure", "critical density"}, ierr, herr) ||
      !read_positive(unit, icomp, std::array{&REDPARS.tzred[s], &REDPARS.rhoz[s]},
                     std::array{"reducing temperature", "reducing density"}, ierr, herr)) {
    return false;
  }
  REDPARS.vzred[s] = 1.0 / REDPARS.rhoz[s];
  if (!read_positive(unit, icomp, std::array{&FLDCONST.rfldeos[s]}, std::array{"gas constant"}, ierr, herr)) {
    return false;
  }
  choose_gas_constant(s, FLDCONST.rfldeos[s]);
  return true;
}

struct BlockCounts {
  int first = 0, columns = 0, second = 0, unused = 0, third = 0;
  int total() const { return first + second + third; }
};

// Record 15. Counts that do not fit the slot's store are kFileError.
bool read_counts(platform::LineReader& unit, int icomp, BlockCounts& n, int& ierr, std::string& herr) {
  if (!read_record(unit, icomp, kFileError, ierr, herr, n.first, n.columns, n.second, n.unused, n.third)) {
    return false;
  }
  const int most = static_cast<int>(kMaxEosTerms);
  auto fits = [most](int count) { return count >= 0 && count <= most; };
  // Each count is checked before the sum is formed, so that no sum can overflow.
  if (!fits(n.first) || !fits(n.second) || !fits(n.third) || n.total() > most) {
    report(kFileError, icomp,
           "term counts " + std::to_string(n.first) + ", " + std::to_string(n.second) + ", " +
               std::to_string(n.third) + " do not fit the " + std::to_string(kMaxEosTerms) +
               " terms of a component in " + unit.where(),
           ierr, herr);
    return false;
  }
  return true;
}

bool read_first_block(platform::LineReader& unit, int icomp, const BlockCounts& n, int& ierr, std::string& herr) {
  const std::size_t s = static_cast<std::size_t>(icomp);
  FeqTerms& f = *FEQTERMS;
  for (int k = 1; k <= n.first; ++k) {
    double a = 0.0, t = 0.0, d = 0.0, l = 0.0, g = 1.0;
    const bool read = n.columns == kFirstBlockWithG ? read_record(unit, icomp, kFileError, ierr, herr, a, t, d, l, g)
                                                    : read_record(unit, icomp, kFileError, ierr, herr, a, t, d, l);
    if (!read) return false;
    f.afeq[s][k] = a, f.tifeq[s][k] = t, f.difeq[s][k] = d, f.gfeq[s][k] = g;
    if (!store_exponent_l(unit, icomp, k, l, ierr, herr)) return false;
  }
  return true;
}

// Form number of a third-block term from its 12th number: 0 (the files
// written before the other forms existed) and 1 give form 1.
bool store_special_form(platform::LineReader& unit, int icomp, int k, double number, int& ierr, std::string& herr) {
  if (number != 0.0 && number != 1.0 && number != 2.0 && number != 3.0) {
    report(kFileError, icomp, "third-block form number is not 1, 2 or 3 in " + unit.where(), ierr, herr);
    return false;
  }
  FEQTERMS->formfeq[static_cast<std::size_t>(icomp)][k] = number == 0.0 ? 1 : static_cast<std::int32_t>(number);
  return true;
}

// Second- and third-block lines; counts the nonanalytic lines and notes general exponents.
bool read_later_blocks(platform::LineReader& unit, int icomp, const BlockCounts& n, int& nonanalytic,
                       bool& general, int& ierr, std::string& herr) {
  const std::size_t s = static_cast<std::size_t>(icomp);
  FeqTerms& f = *FEQTERMS;
  for (int k = n.first + 1; k <= n.total(); ++k) {
    double v[12] = {};
    if (!read_record(unit, icomp, kTooFewEosTerms, ierr, herr, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                     v[9], v[10], v[11])) {
      return false;
    }
    f.afeq[s][k] = v[0], f.tifeq[s][k] = v[1], f.difeq[s][k] = v[2];
    f.p5feq[s][k] = v[4], f.alphafeq[s][k] = v[5], f.betafeq[s][k] = v[6], f.gammafeq[s][k] = v[7];
    f.deltafeq[s][k] = v[8], f.p10feq[s][k] = v[9], f.p11feq[s][k] = v[10], f.p12feq[s][k] = v[11];
    f.gfeq[s][k] = 0.0;
    if (!store_exponent_l(unit, icomp, k, v[3], ierr, herr)) return false;
    const bool second_block = k <= n.first + n.second;
    f.formfeq[s][k] = 0;
    if (!second_block && !store_special_form(unit, icomp, k, v[11], ierr, herr)) return false;
    const bool marked = std::abs(v[9]) > kNonanalyticMarker && std::abs(v[10]) > kNonanalyticMarker &&
                        std::abs(v[11]) > kNonanalyticMarker;
    if (second_block && marked) {
      ++nonanalytic;
    } else if (second_block && nonanalytic > 0) {
      // The term sum takes the last nfeqna lines of the block as the nonanalytic ones.
      report(kFileError, icomp, "a Gaussian term follows a nonanalytic term in " + unit.where(), ierr, herr);
      return false;
    }
    if (v[3] != 2.0 || v[4] != 2.0) general = true;
  }
  return true;
}

void set_counts(std::size_t s, const BlockCounts& n, int nonanalytic, bool general) {
  FeqTerms& f = *FEQTERMS;
  f.nfeqpoly[s] = n.first;
  f.nfeqcrt[s] = n.second;
  f.nfeqblk3[s] = n.third;
  f.nfeqterms[s] = n.total();
  f.nfeqna[s] = nonanalytic;
  f.nfeqgauss[s] = n.second - nonanalytic;
  f.lfeqgen[s] = general;
  std::int32_t maxl = 0;
  for (int k = 1; k <= n.total(); ++k) maxl = std::max(maxl, f.ldlifeq[s][k]);
  f.maxlfeq[s] = maxl;
}

}  // namespace

void RDFEQ(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots)) {
    report(kFileError, icomp, "no such component slot", ierr, herr);
    return;
  }
  ResetHelmholtzCache();
  ResetDepartureCache();
  const std::size_t s = static_cast<std::size_t>(icomp);
  // The slot holds no terms until every term line has been read.
  set_counts(s, BlockCounts{}, 0, false);
  PrepareHelmholtzTerms(icomp);

  if (!read_constants(unit, icomp, ierr, herr)) return;
  BlockCounts n;
  if (!read_counts(unit, icomp, n, ierr, herr)) return;
  if (!read_first_block(unit, icomp, n, ierr, herr)) return;
  int nonanalytic = 0;
  bool general = false;
  if (!read_later_blocks(unit, icomp, n, nonanalytic, general, ierr, herr)) return;
  set_counts(s, n, nonanalytic, general);
  PrepareHelmholtzTerms(icomp);
}

}  // namespace valmeko
