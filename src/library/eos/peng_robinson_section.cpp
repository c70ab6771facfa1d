// The Peng-Robinson section of a fluid file (RDPRFL), the volume-translation
// estimate (PRVTC) and the store PRCONST.
#include <span>
#include <string>

#include "library/eos/peng_robinson.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit PrConst PRCONST;

namespace {

constexpr int kSelectModel = 0;   // the component uses the Peng-Robinson model
constexpr int kNoSection = 2;     // end of a file without a Peng-Robinson section
// Records 1-6 (limits, ideal-gas code, molar mass) that only mode 0 reads.
constexpr int kModelOnlyRecords = 6;

// Mode 0, records 1-6.
bool read_limits(SectionInput& in, std::size_t s) {
  if (!in.read_limits(FLDCONST.tmeos[s], FLDCONST.txeos[s], FLDCONST.peos[s], FLDCONST.deos[s])) return false;
  MODELCODES.code[s][kModelCp0] = in.read_code();
  return in.read_positive(FLDCONST.wmas[s], "molar mass");
}

// Mode 0: the section's constants become the component's main constants.
void adopt_constants(std::size_t s, double dc, double r_section) {
  FLDCONST.tcrit[s] = PRCONST.tcpr[s];
  FLDCONST.pcrit[s] = PRCONST.pcpr[s];
  FLDCONST.accen[s] = PRCONST.acnpr[s];
  FLDCONST.dcrit[s] = dc;
  FLDCONST.rfldeos[s] = r_section;
  FLDCONST.reos[s] = kPrGasConstant;
  REDPARS.tzred[s] = PRCONST.tcpr[s];
  REDPARS.rhoz[s] = dc;
  REDPARS.vzred[s] = 1.0 / dc;
  // The equation has no triple point of its own: the density limit stands for the liquid density.
  FLDCONST.dtpn[s] = FLDCONST.deos[s];
  FLDCONST.ptpn[s] = 0.0;
  FLDCONST.dtpv[s] = 0.0;
  if (FLDCONST.nc == 1 && s == 1) GASCONST.rxgas = kPrGasConstant;
}

// Records 12 and 13: the count is checked against the 20 coefficients before anything is stored.
bool read_translation(SectionInput& in, std::size_t s) {
  int n = 0;
  if (!in.read(n)) return false;
  if (n > 0 && !in.check_count(n, 0, kPrCoefficients, "volume-translation coefficient")) return false;
  PRCONST.prcoef[s][1] = 0.0;
  if (n < 1) return true;
  FLDMISC.prword[s] = 1;
  return in.read(std::span<double>(PRCONST.prcoef[s]).subspan(1, static_cast<std::size_t>(n)));
}

}  // namespace

void ClearPengRobinsonTerms(std::size_t icomp) {
  if (icomp >= 1 && icomp <= kMaxComponents) PRCONST.prcoef[icomp].fill(0.0);
}

void RDPRFL(int mode, platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!in.check_slot(1, static_cast<int>(kMaxComponents), "the Peng-Robinson section")) return;
  const std::size_t s = slot_index(icomp);
  if (mode == kNoSection) {
    PRCONST.acnpr[s] = FLDCONST.accen[s];
    PRCONST.tcpr[s] = FLDCONST.tcrit[s];
    PRCONST.pcpr[s] = FLDCONST.pcrit[s];
    return;
  }
  const bool select = mode == kSelectModel;
  if (select ? !read_limits(in, s) : !in.skip_lines(kModelOnlyRecords)) return;
  double dc = 0.0, r_section = 0.0;
  // The critical point reduces the equation and scales its volume translation.
  if (!in.read(PRCONST.acnpr[s]) || !in.read_positive(PRCONST.tcpr[s], "critical temperature") ||
      !in.read_positive(PRCONST.pcpr[s], "critical pressure") || !in.read_positive(dc, "critical density") ||
      !in.read_positive(r_section, "gas constant")) {
    return;
  }
  if (select) adopt_constants(s, dc, r_section);
  read_translation(in, s);
}

void PRVTC(int icomp) {
  if (icomp < 1 || icomp > static_cast<int>(kMaxComponents)) return;
  const std::size_t s = slot_index(icomp);
  if (FLDMISC.prword[s] > 0 || PRCONST.pcpr[s] <= 0.0) return;
  const double w = PRCONST.acnpr[s];
  // Correlation of the translation with the acentric factor, in units of R Tc / Pc.
  const double shift = -0.014471 + w * (0.067498 + w * (-0.084852 + w * (0.067298 - 0.017366 * w)));
  PRCONST.prcoef[s][1] = GASCONST.rxgas * PRCONST.tcpr[s] / PRCONST.pcpr[s] * shift;
}

}  // namespace valmeko
