// Stand-in for the AGA8 set-up (SETAGA) until it is built.
// It changes nothing and reports success, so a load of pure fluids completes.
#include "library/setup/section_readers.h"

namespace valmeko {

void SETAGA(int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}

}  // namespace valmeko
