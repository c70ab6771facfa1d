// The main program.
#include "driver/main_program.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "coil/coil_blocks.h"
#include "correlations/flow_pattern.h"
#include "driver/driver.h"
#include "driver/result_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"
#include "platform/list_input.h"
#include "props/access/fluid_folders.h"
#include "props/access/host_blocks.h"
#include "props/access/library_setup.h"
#include "props/access/library_wrappers.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/lookup_table_file.h"
#include "props/access/property_access.h"
#include "props/access/table_refrigerant.h"
#include "sim_services/diagnostics.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

constexpr const char* kBanner = "ORLA-VESK condenser simulation, version 1.0";
constexpr const char* kTableFile = "table\\TABLE.VSK";
constexpr const char* kTableSwitchFile = "table\\usetable.txt";
constexpr const char* kDiagFile = "diag\\diag.res";
constexpr std::size_t kFluidNameField = 10;
constexpr std::size_t kMessageField = 255;

// The number of components the library holds.
int loaded_components() {
  // With the query constant, SETUP loads nothing here and hands the count back through its fifth
  // argument.
  int count = 0;
  std::string unused;
  SETUP(kSetupCountQuery, {}, "", "", count, unused);
  return count;
}

void press_enter(int indent) {
  platform::write_line(platform::blanks(indent) + "Press ENTER to continue");
  platform::pause();
}

// The pause keeps the message on screen until the user answers; only then does the run end with
// the error status.
[[noreturn]] void pause_and_stop() {
  platform::pause();
  platform::stop(platform::kExitError);
}

// The diagnostic stream of the coil model and the correlations, written into
// the open "diag\diag.res".
class DiagnosticFileBuffer : public std::streambuf {
 protected:
  // The buffer sets no put area, so single characters arrive here one at a time and go straight to
  // the file. An end-of-file argument carries no character: nothing is written, and not_eof
  // reports success, since returning eof would mark the stream as failed.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    DIAGFILES.DIAGRES.write(std::string_view(&ch, 1));
    return c;
  }
  // Takes whole runs of characters in one write, sparing a call of overflow for each. Returning n
  // tells the stream that everything was taken.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    DIAGFILES.DIAGRES.write(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
  }
};

// Points the diagnostic stream at the diagnostic file while it lives. A run
// that stops early still gets the counts of its recurring notes.
class DiagnosticStreamScope {
 public:
  DiagnosticStreamScope() : stream_(&buffer_) { set_diagnostic_stream(&stream_); }
  ~DiagnosticStreamScope() {
    // The order matters: the counts go out while the stream is still set, the flush then puts them
    // on file, and last the global pointer is cleared, because the stream it points to ends with
    // this object.
    write_repeat_counts();
    DIAGFILES.DIAGRES.flush();
    set_diagnostic_stream(nullptr);
  }
  // A copy would bring a second destructor, which would detach the diagnostic stream while the
  // first object is still in use.
  DiagnosticStreamScope(const DiagnosticStreamScope&) = delete;
  DiagnosticStreamScope& operator=(const DiagnosticStreamScope&) = delete;

 private:
  // Declared before the stream that uses it, so it is built first and destroyed last.
  DiagnosticFileBuffer buffer_;
  std::ostream stream_;
};

// The name is that of the component reported missing by the search, and the list shows every place
// tried, so the user can tell where a file was expected.
[[noreturn]] void missing_fluid_file(const std::string& name, const std::vector<FluidPlace>& places) {
  platform::write_line(" A fluid file with coefficients for refrigerant " + platform::fixed(name, kFluidNameField));
  platform::write_line(" is missing");
  platform::write_line(" The fluid files (<name>.fld, all components in one folder) were looked for in:");
  for (const std::string& line : places_searched(places)) platform::write_line(line);
  platform::write_line(" Put the fluid files in a folder \"fluids\" of the case, beside \"hx\" and");
  platform::write_line(" \"table\", or rebuild the look-up table for a refrigerant whose fluid files");
  platform::write_line(" are available.");
  platform::write_line("");
  platform::write_line(" This simulation run will be terminated");
  platform::write_line(" Place the pointer on this screen and press Ctrl C to exit");
  pause_and_stop();
}

// SETUP left nothing loaded: no property can be computed, so the run stops
// before any result.
[[noreturn]] void library_not_loaded(const std::string& herr) {
  const std::string message(platform::trim_right(herr));
  platform::write_line(" The refrigerant could not be loaded into the property library:");
  platform::write_line(" " + message);
  platform::write_line(" Program is terminated.");
  // The diagnostic file is already open here, because MAINPG calls start_working_files before
  // load_refrigerant.
  DIAGFILES.DIAGRES.write_line(" The refrigerant could not be loaded into the property library; the run is stopped.");
  DIAGFILES.DIAGRES.flush();
  pause_and_stop();
}

// A SETUP result that leaves the fluids loaded (a reference state the library
// had to replace, a retired fluid name, a mixing rule it had to estimate): the
// run goes on with the library's fallback, and the user sees why.
void setup_warning(const std::string& herr) {
  std::string message = " ";
  message += platform::trim_right(herr);
  platform::write_line(" Note from the property library (the run goes on):");
  platform::write_line(message);
}

}  // namespace

// Must run before the other steps: they write to the diagnostic file opened here. The old result
// files are replaced before that file is opened, so a failure to create it still leaves no stale
// results behind.
void start_working_files() {
  platform::delete_file("VESK.RES");
  WRAPCOMP.XW1.fill(0.0);
  WRAPCOMP.XW2.fill(0.0);
  REFCOMP.WM.fill(0.0);

  RUNMODE.IRUN = 0;
  COILGEO.IWARN = 1;
  // Closed before the deletion and re-creation below, so that a handle kept from an earlier run in
  // the same process does not hold the old file.
  DIAGFILES.DIAGRES.close();
  close_flow_pattern_debug_file();
  // Before anything can stop the run: a run that stops early must not leave
  // an earlier run's results looking current.
  make_result_folder();
  mark_results_not_completed();
  make_diagnostic_folder();
  // The open below asks for a new file, so an old one has to be gone first.
  platform::delete_file(kDiagFile);
  if (!DIAGFILES.DIAGRES.open(kDiagFile, platform::WriteMode::kCreateNew)) {
    platform::write_line(" The diagnostic file diag\\diag.res cannot be created.");
    platform::stop(platform::kExitError, " Program is terminated.");
  }
  // Written and flushed before any input is read, so the line is on file even if the very next
  // step stops the run.
  DIAGFILES.DIAGRES.write_line("This simulation encountered problems.");
  DIAGFILES.DIAGRES.write_line("");
  DIAGFILES.DIAGRES.flush();
}

void read_table_switch() {
  // The default is set before the file is looked for: without the file the switch stays 1. A file
  // that exists but does not start with an integer stops the run instead of falling back to 1.
  TABLEHDR.IUSETB = 1;
  platform::LineReader in(kTableSwitchFile);
  if (!in.is_open()) return;
  if (platform::ReadResult r = platform::read_list(in, TABLEHDR.IUSETB); !r) {
    platform::write_line(" The table switch cannot be read (" + r.message + ").");
    platform::write_line(" Program is terminated.");
    pause_and_stop();
  }
}

void read_lookup_table() {
  // Cleared in full, so that a table with fewer components than an earlier one leaves no old
  // numbers or fractions in the higher places.
  HOSTNC.ICOMP.fill(0);
  REFCOMP.XMASS.fill(0.0);
  REFCOMP.XMOLE.fill(0.0);
  // The path is exactly 15 characters long and fills the field; a longer path would need a wider
  // field.
  TABLEGRID.TABFILE = platform::fixed(kTableFile, 15);
  // A marker for the time the table is being read. read_table_switch gives the switch its working
  // value, so that call must stay after LUTRD.
  TABLEHDR.IUSETB = -1;
  if (!platform::file_exists(TABLEGRID.TABFILE)) {
    platform::write_line(" Error in opening the look-up table.");
    platform::write_line(" Program is terminated.");
    pause_and_stop();
  }
  int ierr = 0;
  std::string herr;
  LUTRD(1, ierr, herr);
  if (ierr != 0) {
    platform::write_line(" " + herr);
    pause_and_stop();
  }
  read_table_switch();
}

void load_refrigerant() {
  const int nc = HOSTNC.NC;
  // Tested before the loop below uses the count as an index: 0 or 21 components stop the run, 1
  // and 20 pass.
  if (nc < 1 || nc > static_cast<int>(kMaxComponents)) {
    platform::write_line(" The look-up table " + std::string(platform::trim_right(TABLEGRID.TABFILE)) + " names " +
                         std::to_string(nc) + " refrigerant components (1 to 20 are possible).");
    platform::write_line(" Program is terminated.");
    pause_and_stop();
  }
  for (int i = 1; i <= nc; ++i) HOSTNC.ICOMP[i] = i;
  const std::vector<FluidPlace> places = fluid_file_places();
  const FluidSearch found = find_fluid_files(places);
  // A negative place means that no folder holds all the files. The call does not return, so the
  // index into places below is never negative.
  if (found.place < 0) missing_fluid_file(TABLEGRID.TABFLD[found.missing], places);

  int ierr = 0;
  std::string herr;
  setup_table_fluids(places[static_cast<std::size_t>(found.place)], ierr, herr);
  // The note is put on file before the outcome is judged, so it is kept both when the run stops
  // and when it goes on.
  if (ierr != 0) {
    DIAGFILES.DIAGRES.write_line("Diagnostic note: " + platform::fixed(herr, kMessageField));
    DIAGFILES.DIAGRES.flush();
  }
  // What is loaded decides, not the error number: a non-zero ierr with two components loaded is
  // only a warning, the same ierr with none loaded ends the run.
  if (ierr != 0 && loaded_components() == 0) library_not_loaded(herr);
  if (ierr != 0) setup_warning(herr);

  // Reuses ierr and herr, so the SETUP result has to be dealt with above this call.
  complete_table_refrigerant(ierr, herr);
  GETERRMSG(ierr, herr);
}

// Each step relies on the one before: the table names the components to load, and HXDRV needs both
// the table and the loaded refrigerant.
void MAINPG() {
  start_working_files();
  // Created after start_working_files, since the stream writes into the file opened there. It
  // lives to the end of the function, so the notes made while loading and in HXDRV reach that
  // file.
  DiagnosticStreamScope diagnostics;
  read_lookup_table();
  load_refrigerant();
  const RunConvergence convergence = HXDRV();
  platform::write_line("");
  platform::write_line("  Simulation completed." + platform::blanks(25) + kBanner);
  platform::write_line(" " + std::string(78, '-'));
  press_enter(56);
  // Checked after the closing lines and the pause, so a run that did not converge also shows
  // "Simulation completed."; its exit status is what tells the two apart.
  if (!convergence.converged()) platform::stop(platform::kExitNotConverged);
}

// Prints the title, point count and pressure limits held in the table blocks, so read_lookup_table
// must have run before.
void SHOWCFG() {
  for (int i = 0; i < 11; ++i) platform::write_line("");
  platform::write_line(std::string("  ") + kBanner);
  platform::write_line(" " + std::string(79, '-'));
  platform::write_line("");
  platform::write_line("");
  platform::write_line(platform::blanks(11) + "REFRIGERANT: " + platform::fixed(TABLEGRID.TITLE, 80));
  platform::write_line("");
  platform::write_line("");
  platform::write_line(platform::blanks(11) + "Configuration of Refrigerant Property Table");
  const std::string indent = platform::blanks(14);
  // Two blanks, three more and a width of 3 put the last digit in column 8 after the colon. The
  // pressures below, 10 wide with one decimal, have their units digit in the same column.
  platform::write_line(indent + "Number of pressure points...........:  " + platform::blanks(3) +
                       platform::format_i(TABLEHDR.NP, 3));
  platform::write_line(indent + "Lower-limit pressure................:" + platform::format_f(TABLEHDR.PLOW, 10, 1) +
                       " [kPa]");
  platform::write_line(indent + "Upper-limit pressure................:" +
                       platform::format_f(TABLEHDR.PHIGH, 10, 1) + " [kPa]");
  for (int i = 0; i < 6; ++i) platform::write_line("");
  press_enter(50);
}

}  // namespace condenser
