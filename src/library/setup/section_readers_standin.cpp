// Stand-ins for the fluid-file section readers of the equation-of-state
// subsystem still to be built. Each skips its section (the section scan moves
// on to the next section line) and reports success, so that the set-up can
// load a fluid file's header and model selection before the models themselves
// are evaluated. The BWR reader takes the first five records of its section
// (the limits and the ideal-gas model code, which the set-up needs to select
// the ideal-gas section) and leaves the rest.
#include "library/setup/section_readers.h"

#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

// Records 1-5 of a BWR section: the limits and the ideal-gas model code.
void read_limits(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots) || !unit.is_open()) return;
  const auto k = static_cast<std::size_t>(icomp);
  // Each record is its own free-format read: anything after the number is a comment.
  bool ok = true;
  for (double* limit : {&FLDCONST.tmeos[k], &FLDCONST.txeos[k], &FLDCONST.peos[k], &FLDCONST.deos[k]})
    ok = ok && platform::read_list(unit, *limit);
  std::string line;
  if (!ok || !unit.read_line(line)) {
    ERRSET(102, icomp, FLDTEXT.hname[k], "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  MODELCODES.code[k][kModelCp0] = three(ltrim(line));
}

}  // namespace

void RDBWR(platform::LineReader& unit, int icomp, int& ierr, std::string& herr) {
  read_limits(unit, icomp, ierr, herr);
}
void RDPRFL(int, platform::LineReader&, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void PRVTC(int) {}
void SETPRM(int&) {}

}  // namespace valmeko
