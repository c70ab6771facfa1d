// Placeholders of the result files.
#include "driver/result_files.h"

#include <functional>
#include <string>

#include "driver/result_table.h"
#include "driver/summary.h"
#include "platform/console.h"
#include "platform/files.h"

namespace condenser {

namespace {

constexpr int kDriverSlot = 2;

void write_file(const std::string& name, const std::function<void(platform::LineWriter&)>& body) {
  platform::LineWriter out(name, platform::WriteMode::kOpenOrCreate);
  if (!out.is_open()) {
    platform::write_line(" Result file " + name + " cannot be written (is there a folder \"results\"?).");
    platform::stop(platform::kExitError, "      This run is terminated");
  }
  body(out);
  out.close();
}

}  // namespace

void write_result_placeholders() {
  write_file("results\\SI.RES", [](platform::LineWriter& out) { NOTDONE(out); });
  write_file("results\\BT.RES", [](platform::LineWriter& out) { NOTDONE(out); });
  write_file("results\\VESK.RES", [](platform::LineWriter& out) { HXTAB0(out, kDriverSlot); });
}

}  // namespace condenser
