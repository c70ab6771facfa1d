// The condenser simulation program: no arguments; one case in the working folder.
#include "driver/main_program.h"
#include "platform/console.h"

int main() { return platform::run_program([] { condenser::MAINPG(); }); }
