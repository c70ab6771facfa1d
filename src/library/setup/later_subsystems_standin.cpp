// Stand-in for the string interface's switch call (FLAGS) until it is built.
// It changes nothing and reports success, so a load of pure fluids completes.
#include "library/setup/section_readers.h"

namespace valmeko {

void FLAGS(const std::string&, int jflag, int& kflag, int& ierr, std::string& herr) {
  kflag = jflag;
  ierr = 0;
  herr.clear();
}

}  // namespace valmeko
