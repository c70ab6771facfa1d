// Stand-ins for the AGA8 set-up (SETAGA) and the string interface's switch
// call (FLAGS) until those are built.
// They change nothing and report success, so a load of pure fluids completes.
#include "library/setup/section_readers.h"

namespace valmeko {

void SETAGA(int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}

void FLAGS(const std::string&, int jflag, int& kflag, int& ierr, std::string& herr) {
  kflag = jflag;
  ierr = 0;
  herr.clear();
}

}  // namespace valmeko
