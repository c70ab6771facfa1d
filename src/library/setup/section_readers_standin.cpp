// Stand-ins for the fluid-file section readers of the equation-of-state
// subsystem. Each skips its section (the section scan moves on to the next
// section line) and reports success, so that the set-up can load a fluid
// file's header and model selection before the models themselves are evaluated.
#include "library/setup/section_readers.h"


namespace valmeko {
void RDFEQ(platform::LineReader&, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDBWR(platform::LineReader&, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDECS(platform::LineReader&, int, std::string& hfile, std::string& hcode, int& ierr, std::string& herr) {
  hfile.clear();
  hcode.clear();
  ierr = 0;
  herr.clear();
}
void RDPRFL(int, platform::LineReader&, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDIDG(platform::LineReader&, int, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void PRVTC(int) {}
void SETPRM(int&) {}

}  // namespace valmeko
