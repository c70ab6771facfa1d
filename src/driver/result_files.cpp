// Placeholders and results of the result files.
#include "driver/result_files.h"

#include <array>
#include <functional>
#include <string>

#include "driver/driver.h"
#include "driver/result_table.h"
#include "driver/summary.h"
#include "platform/console.h"
#include "platform/files.h"
#include "props/access/lookup_table_blocks.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

using Body = std::function<void(platform::LineWriter&)>;

// A result file: its name and the placeholder it holds until the run completes.
struct ResultFile {
  const char* name;
  Body placeholder;
};

enum ResultIndex : std::size_t { kSummarySI, kSummaryBT, kTubeTable, kResultCount };

const std::array<ResultFile, kResultCount>& result_files() {
  static const std::array<ResultFile, kResultCount> files{{
      {"results\\SI.RES", [](platform::LineWriter& out) { NOTDONE(out); }},
      {"results\\BT.RES", [](platform::LineWriter& out) { NOTDONE(out); }},
      {"results\\VESK.RES", [](platform::LineWriter& out) { HXTAB0(out, kDriverSlot); }},
  }};
  return files;
}

// The run's results into the open files: the inch-pound summary first, as
// the summary limits the outlet quality that the table then prints.
void write_results_into(std::array<platform::LineWriter, kResultCount>& out) {
  const int saved_units = TABLEHDR.IUNITS;
  TABLEHDR.IUNITS = 0;
  CNSUMM(kDriverSlot, out[kSummaryBT]);
  TABLEHDR.IUNITS = 1;
  CNSUMM(kDriverSlot, out[kSummarySI]);
  TABLEHDR.IUNITS = saved_units;
  VSKTAB(out[kTubeTable], kDriverSlot);
}

// True when every line written so far has reached the file.
bool flushed(platform::LineWriter& out) {
  out.flush();
  return out.good();
}

// Writes one file from its start; false when it cannot be opened or written.
bool write_file(const std::string& name, const Body& body) {
  platform::LineWriter out(name, platform::WriteMode::kOpenOrCreate);
  if (!out.is_open()) return false;
  body(out);
  return flushed(out);
}

// The placeholder of `file`, or no file at all when that cannot be written:
// either way nothing of a completed run is left under its name.
void put_back_placeholder(const ResultFile& file) {
  if (!write_file(file.name, file.placeholder)) platform::delete_file(file.name);
}

void report(const std::string& line) {
  platform::write_line(line);
  if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
}

[[noreturn]] void stop_on_result_file(const std::string& name) {
  report(" Result file " + name + " cannot be written; the result files hold no results of this run.");
  report("      This run is terminated");
  DIAGFILES.DIAGRES.flush();
  platform::stop(platform::kExitError);
}

void make_output_folder(const char* name) {
  if (platform::make_folder(name)) return;
  report(std::string(" The folder \"") + name + "\" of the case cannot be created (does a file hold its name?).");
  report("      This run is terminated");
  platform::stop(platform::kExitError);
}

}  // namespace

void make_result_folder() { make_output_folder("results"); }

void make_diagnostic_folder() { make_output_folder("diag"); }

void write_result_placeholders() {
  for (const ResultFile& file : result_files()) {
    if (write_file(file.name, file.placeholder)) continue;
    platform::delete_file(file.name);
    stop_on_result_file(file.name);
  }
}

void mark_results_not_completed() {
  for (const ResultFile& file : result_files()) put_back_placeholder(file);
}

void write_run_results() {
  const auto& files = result_files();
  std::array<platform::LineWriter, kResultCount> out;
  std::size_t bad = 0;  // the first file that cannot be opened, then written; kResultCount when none
  while (bad < kResultCount && out[bad].open(files[bad].name, platform::WriteMode::kOpenOrCreate)) ++bad;
  if (bad == kResultCount) {
    write_results_into(out);
    bad = 0;
    while (bad < kResultCount && flushed(out[bad])) ++bad;
  }
  for (platform::LineWriter& writer : out) writer.close();
  if (bad == kResultCount) return;
  for (const ResultFile& file : files) put_back_placeholder(file);
  stop_on_result_file(files[bad].name);
}

}  // namespace condenser
