// Reader of a fluid file's 32-term BWR equation-of-state section ("BWR"). The
// pressure equation is converted into Helmholtz terms (bwr_terms.h), so the
// component is evaluated by the Helmholtz term sum.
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
  for (double* limit : {&FLDCONST.tmeos[s], &FLDCONST.txeos[s], &FLDCONST.peos[s], &FLDCONST.deos[s]}) {
    if (!in.read(*limit)) return false;
  }
  const std::string cp0 = in.read_code(true);
  if (in.failed()) return false;
  MODELCODES.code[s][kModelCp0] = cp0;
  for (double* value : {&FLDCONST.wmas[s], &FLDCONST.ttpn[s], &FLDCONST.ptpn[s], &FLDCONST.dtpn[s],
                        &FLDCONST.tnbp[s], &FLDCONST.accen[s]}) {
    if (!in.read(*value)) return false;
  }
  return in.read(FLDCONST.tcrit[s], FLDCONST.pcrit[s], FLDCONST.dcrit[s]);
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

// The critical temperature and density and rho_g divide in the conversion.
bool check_positive(SectionInput& in, std::size_t s, double rho_g) {
  if (FLDCONST.tcrit[s] > 0.0 && FLDCONST.dcrit[s] > 0.0 && rho_g > 0.0) return true;
  in.fail("critical temperature, critical density and the density of the exponential must be positive (" +
          in.unit().where() + ")");
  return false;
}

}  // namespace

void RDBWR(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  if (!in.check_slot(1, static_cast<int>(kComponentSlots), "the BWR section")) return;
  const std::size_t s = slot_index(icomp);
  if (!read_constants(in, s)) return;
  double reducing_t = 0.0, reducing_d = 0.0, rho_g = 0.0, r_section = 0.0;
  if (!in.read(reducing_t, reducing_d) || !in.read(rho_g) || !check_positive(in, s, rho_g)) return;
  if (!in.read(r_section)) return;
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
