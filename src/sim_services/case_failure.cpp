// What a program tells the user about a case that cannot go on.
#include "sim_services/case_failure.h"

#include <fstream>

#include "platform/console.h"
#include "platform/fortran_format.h"

namespace condenser {

void report_case_failure(const CaseFailure& failure) {
  for (const std::string& line : failure.lines) platform::write_line(line);
  if (failure.pause) platform::pause();
  if (failure.zero_capacity) {
    std::ofstream capa("capa.txt", std::ios::trunc);
    capa << platform::format_1pe(0.0, 14, 4) << '\n';
  }
}

}  // namespace condenser
