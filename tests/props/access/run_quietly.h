#pragma once
// A body run with the console redirected: whether it stopped the run (the
// failure it threw) and what it wrote.

#include <functional>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "sim_services/case_failure.h"

namespace condenser {

struct Outcome {
  bool failed = false;
  CaseFailure failure;
  std::string console;
};

inline Outcome run_quietly(const std::function<void()>& body) {
  std::istringstream in;
  std::ostringstream out;
  Outcome o;
  {
    platform::ConsoleRedirect redirect(in, out);
    try {
      body();
    } catch (const CaseFailure& failure) {
      o.failed = true;
      o.failure = failure;
    }
  }
  o.console = out.str();
  return o;
}

}  // namespace condenser
