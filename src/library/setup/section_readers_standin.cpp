// Stand-ins for the fluid-file section readers of the equation-of-state,
// auxiliary-equation and transport subsystems. Each skips its section (the
// section scan moves on to the next section line) and reports success, so that
// the set-up can load a fluid file's header and model selection before the
// models themselves are evaluated.
#include "library/setup/section_readers.h"


namespace valmeko {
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
void PRVTC(int) {}
void SETPRM(int&) {}
void RDANC(platform::LineReader&, int, int, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDETA(platform::LineReader&, int, const std::string&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDTCX(platform::LineReader&, int, const std::string&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDTK(platform::LineReader&, int, const std::string&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDCI(platform::LineReader&, int, const std::string&, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
}
void RDTRN(platform::LineReader&, int, std::string& hreffile, std::string& hrefcode, int& ierr,
           std::string& herr) {
  hreffile.clear();
  hrefcode.clear();
  ierr = 0;
  herr.clear();
}
double CriticalEnhancementStart(int) { return 0.0; }

}  // namespace valmeko
