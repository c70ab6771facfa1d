#pragma once
// Environment variables the system reads.
#include <string>

namespace platform {

// Value of the environment variable `name`; empty when it is not set.
std::string environment_variable(const char* name);

// The folder named by VMprefix, where the library also looks for fluid and
// mixture files, exactly as set (the caller trims it); empty when not set.
std::string vmprefix();

}  // namespace platform
