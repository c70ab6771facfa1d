#pragma once
// The console: output lines, input lines, the pause and the orderly stop.
//
// The pause reads one input line; the end of input counts as ENTER, so a run
// without standard input (tests, CI, a pipe) never hangs.
//
// Stopping: stop() throws platform::Stop carrying the exit status. Only the
// programs (the condenser driver, the table builder and its dialog) call it;
// the coil model and the property access below them hand their failures back
// to the caller. Only the program's main catches it, through run_program(),
// which returns the status as the process exit code:
//
//   int main() { return platform::run_program([] { condenser::MAINPG(); }); }
//
// Unwinding closes every file that a LineWriter on the way owns; files held in
// global blocks are closed at exit. Stop does not derive from std::exception,
// so `catch (const std::exception&)` never swallows it; code must not use
// `catch (...)` without rethrowing, nor call stop() from a destructor or a
// noexcept function (the throw would end the process at once). Tests call the routine and expect the throw:
//
//   EXPECT_THROW(routine(), platform::Stop);
//
// Exit status: kExitCompleted (0) after a completed run whose iterations
// converged, kExitNotConverged (2) after a completed run whose results were
// written although an iteration did not converge, kExitError (1) after every
// error stop.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitNotConverged = 2;

// Thrown by stop(); caught by run_program().
class Stop {
 public:
  explicit Stop(int status) : status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Writes `text` and a line end to the console.
void write_line(std::string_view text);
// Writes `text` without a line end (a prompt), flushed.
void write_text(std::string_view text);

// Reads one input line (a CR before the line end is dropped). False at the end
// of input, with `line` empty.
bool read_line(std::string& line);

// Waits for the user: reads one input line and discards it; the end of input counts as ENTER.
void pause();

// Ends the run in order: throws Stop(status).
[[noreturn]] void stop(int status);
// Writes `final_message` as a console line, then stops.
[[noreturn]] void stop(int status, std::string_view final_message);

// Runs the program body and returns the exit status: the status of a Stop, 0
// when the body returns, kExitError when any other exception escapes (its text
// is written to the console first, so the user never sees a bare abort).
int run_program(const std::function<void()>& body);

// Redirects the console to the given streams while it lives (tests).
class ConsoleRedirect {
 public:
  ConsoleRedirect(std::istream& in, std::ostream& out);
  ~ConsoleRedirect();
  ConsoleRedirect(const ConsoleRedirect&) = delete;
  ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;

 private:
  std::istream* saved_in_;
  std::ostream* saved_out_;
};

}  // namespace platform
