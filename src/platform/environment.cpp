#include "platform/environment.h"

#include <cstdlib>

namespace platform {

std::string environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string vmprefix() { return environment_variable("VMprefix"); }

}  // namespace platform
