// Placeholders of the result files.
#include "driver/result_files.h"

#include <functional>
#include <string>

#include "driver/driver.h"
#include "driver/result_table.h"
#include "driver/summary.h"
#include "platform/console.h"
#include "platform/files.h"

namespace condenser {

namespace {


using Body = std::function<void(platform::LineWriter&)>;

// Writes one file; false when it cannot be opened.
bool write_file(const std::string& name, const Body& body) {
  platform::LineWriter out(name, platform::WriteMode::kOpenOrCreate);
  if (!out.is_open()) return false;
  body(out);
  out.close();
  return true;
}

// Calls `each` with the three placeholder files and their contents.
void for_each_placeholder(const std::function<void(const std::string&, const Body&)>& each) {
  each("results\\SI.RES", [](platform::LineWriter& out) { NOTDONE(out); });
  each("results\\BT.RES", [](platform::LineWriter& out) { NOTDONE(out); });
  each("results\\VESK.RES", [](platform::LineWriter& out) { HXTAB0(out, kDriverSlot); });
}

}  // namespace

void write_result_placeholders() {
  for_each_placeholder([](const std::string& name, const Body& body) {
    if (write_file(name, body)) return;
    platform::write_line(" Result file " + name + " cannot be written (is there a folder \"results\"?).");
    platform::stop(platform::kExitError, "      This run is terminated");
  });
}

void mark_results_not_completed() {
  for_each_placeholder([](const std::string& name, const Body& body) { write_file(name, body); });
}

}  // namespace condenser
