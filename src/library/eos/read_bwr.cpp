// Reader of a fluid file's 32-term BWR equation-of-state section ("BWR"). The
// pressure equation is converted into Helmholtz terms (bwr_terms.h), so the
// component is evaluated by the Helmholtz term sum.
#include <array>
#include <string>

#include "library/eos/bwr_terms.h"
#include "library/eos/feq_terms.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// The section's coefficients are for pressures in bar and its gas constant in L bar/(mol K).
constexpr double kBarToKpa = 100.0;

// Records 1-12: limits, ideal-gas model code, fluid constants, critical point.
bool read_constants(SectionInput& in, std::size_t s) {
  if (!in.read_limits(FLDCONST.tmeos[s], FLDCONST.txeos[s], FLDCONST.peos[s], FLDCONST.deos[s])) return false;
  const std::string cp0 = in.read_code(true);
  if (in.failed()) return false;
  MODELCODES.code[s][kModelCp0] = cp0;
  return in.read_positive(FLDCONST.wmas[s], "molar mass") &&
         in.read_positive(FLDCONST.ttpn[s], "triple-point temperature") &&
         in.read_positive(FLDCONST.ptpn[s], "pressure at the triple point") &&
         in.read_positive(FLDCONST.dtpn[s], "liquid density at the triple point") &&
         in.read_positive(FLDCONST.tnbp[s], "normal boiling point") &&
         in.read(FLDCONST.accen[s]) &&
         in.read_positive(std::array{&FLDCONST.tcrit[s], &FLDCONST.pcrit[s], &FLDCONST.dcrit[s]},
                          std::array{"critical temperature", "critical pressure", "critical density"});
}

// Record 15 and what follows from it; the section's own gas constant is kept
// for information only, the equation uses the standard value.
void store_gas_constant(std::size_t s, double r_section) {
  FLDCONST.rfldeos[s] = kBarToKpa * r_section;
  FLDCONST.reos[s] = kStandardGasConstant;
  FLDCONST.reossav[s] = kStandardGasConstant;
  if (FLDCONST.nc == 1 && s == 1) GASCONST.rxgas = FLDCONST.reos[1];
  FLDCONST.dtpv[s] = 0.0;
  // The BWR section's reducing values (record 13) are not used: the critical point reduces.
  REDPARS.tzred[s] = FLDCONST.tcrit[s];
  REDPARS.rhoz[s] = FLDCONST.dcrit[s];
  REDPARS.vzred[s] = 1.0 / FLDCONST.dcrit[s];
}

}  // namespace

void RDBWR(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!in.check_slot(1, static_cast<int>(kComponentSlots), "the BWR section")) return;
  const std::size_t s = slot_index(icomp);
  if (!read_constants(in, s)) return;
  double reducing_t = 0.0, reducing_d = 0.0, rho_g = 0.0, r_section = 0.0;
  // The critical temperature and density (checked above) and rho_g divide in the conversion.
  if (!in.read(reducing_t, reducing_d) ||
      !in.read_positive(rho_g, "density of the exponential") ||
      !in.read_positive(r_section, "gas constant")) {
    return;
  }
  store_gas_constant(s, r_section);

  // Record 16: a term count (replaced by the number of converted terms) and a number not used.
  int nterms = 0, unused = 0;
  if (!in.read(nterms, unused) || !in.check_count(nterms, 0, kMaxEosTerms, "BWR term")) return;
  FEQTERMS->nfeqpoly[s] = nterms;
  FEQTERMS->nfeqterms[s] = nterms;
  FEQTERMS->nfeqcrt[s] = 0;

  BwrCoefficients b{};
  for (std::size_t k = 1; k + 2 <= 30; k += 3) {
    if (!in.read(b[k], b[k + 1], b[k + 2])) return;
  }
  if (!in.read(b[31], b[32])) return;
  for (double& coefficient : b) coefficient *= kBarToKpa;
  BwrToHelmholtz(icomp, b, rho_g, FLDCONST.tcrit[s], FLDCONST.dcrit[s], FLDCONST.reos[s]);
}

}  // namespace valmeko
