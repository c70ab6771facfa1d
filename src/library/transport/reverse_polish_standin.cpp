// Stand-in for the reverse-Polish equation reader until the equation-of-state
// subsystem provides it: no equation block can be read, so a section that
// needs one ends with error 102 for its component.
#include "library/setup/fluid_sections.h"
#include "library/transport/reverse_polish.h"

namespace valmeko {

double RPNEQN(int, int icomp, platform::LineReader&, double, double, const platform::OneBased<double, kMaxComponents>&,
              double, int& ierr, std::string& herr) {
  ReportFileError(icomp, ierr, herr);
  return 0.0;
}

}  // namespace valmeko
