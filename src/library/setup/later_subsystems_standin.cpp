// Stand-ins for the mixture set-up (SETHMX, SETAGA) and the string
// interface's switch call (FLAGS) until those are built.
// They change nothing and report success, so a load of pure fluids completes.
#include "library/setup/section_readers.h"

namespace valmeko {

void SETHMX(const std::string&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}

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
