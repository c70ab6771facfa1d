// Reader of a fluid file's extended-corresponding-states section ("ECS").
#include <array>
#include <string>

#include "library/eos/ecs.h"
#include "library/services/text_utils.h"
#include "library/setup/section_input.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// A shape-factor polynomial: its term count, checked against the room for it,
// then one record of a coefficient and an exponent per term.
bool read_polynomial(SectionInput& in, ShapePolynomial& poly, int number) {
  int n = 0;
  if (!in.read(n) ||
      !in.check_count(n, 0, kMaxShapeTerms, "shape-factor polynomial " + std::to_string(number) + " term")) {
    return false;
  }
  poly.n = n;
  for (int k = 1; k <= n; ++k) {
    if (!in.read(poly.c[static_cast<std::size_t>(k)], poly.e[static_cast<std::size_t>(k)])) return false;
  }
  return true;
}

}  // namespace

void RDECS(platform::LineReader& unit, int icomp, std::string& hfile, std::string& hcode, int& ierr,
           std::string& herr) {
  SectionInput in(unit, icomp, ierr, herr);
  hfile.clear();
  hcode.clear();
  if (!unit.is_open() || !in.check_slot(1, static_cast<int>(kMaxComponents), "a corresponding-states model")) {
    return;
  }
  const auto i = static_cast<std::size_t>(icomp);
  FLDCONST.reos[i] = kStandardGasConstant;
  FLDCONST.ptpn[i] = 0.0;
  FLDCONST.dtpv[i] = 0.0;
  if (FLDCONST.nc == 1 && icomp == 1) GASCONST.rxgas = kStandardGasConstant;

  // Each number is its own read: anything after it on the record is a comment.
  if (!in.read_limits(FLDCONST.tmeos[i], FLDCONST.txeos[i], FLDCONST.peos[i], FLDCONST.deos[i])) return;
  FLDCONST.dtpn[i] = FLDCONST.deos[i];
  MODELCODES.code[i][kModelCp0] = in.read_code();
  RDLINE(unit, 255, hfile);
  hfile.resize(platform::len_trim(hfile));
  hcode = in.read_code();
  if (!in.read(ECSPARMS.w0[i]) || !in.read(ECSPARMS.zc0[i]) || !in.read(ECSPARMS.w[i])) return;
  // The critical point reduces the state of the fluid and of its reference.
  if (!in.read_positive(FLDCONST.tcrit[i], "critical temperature") ||
      !in.read_positive(FLDCONST.pcrit[i], "critical pressure") ||
      !in.read_positive(FLDCONST.dcrit[i], "critical density")) {
    return;
  }
  REDPARS.tzred[i] = FLDCONST.tcrit[i];
  REDPARS.rhoz[i] = FLDCONST.dcrit[i];
  REDPARS.vzred[i] = 1.0 / FLDCONST.dcrit[i];
  for (int p = 1; p <= 4; ++p) {
    if (!read_polynomial(in, ECSPARMS.poly[i][static_cast<std::size_t>(p)], p)) return;
  }
}

}  // namespace valmeko
