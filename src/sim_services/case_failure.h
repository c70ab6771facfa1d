#pragma once
// A case that cannot go on, handed to the program that runs it.
//
// Code below the programs never ends the process nor waits for the user. Where
// a case cannot go on, the routine deep in a coil solution throws CaseFailure
// carrying what the user is to be told; the coil solver catches it and returns
// it in its outcome (HXCOIL), so that a caller embedding the coil model, or
// running cases in threads, keeps its process. Only the programs show it:
// report_case_failure() writes the lines, waits for ENTER when asked and
// writes the capacity file when asked; the program then ends with
// platform::kExitError.
//
// CaseFailure does not derive from std::exception: `catch (const
// std::exception&)` never swallows it.
#include <string>
#include <vector>

namespace condenser {

struct CaseFailure {
  std::vector<std::string> lines;  // console lines, in order (none in a run mode that prints nothing)
  bool pause = false;              // the user is asked to press ENTER after the lines
  bool zero_capacity = false;      // "capa.txt" tells a calling program that there is no capacity
};

// Writes the failure's console lines, pauses when it asks, and writes
// "capa.txt" when it asks.
void report_case_failure(const CaseFailure& failure);

}  // namespace condenser
