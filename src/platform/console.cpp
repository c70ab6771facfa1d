/*
 * Sends console text and input through one pair of stream pointers that the whole process shares,
 * and turns the end of a run into an exit status. Output may stay buffered until a prompt, a read,
 * a stop or the end of run_program() flushes it. An orderly stop travels as an exception from
 * stop() up to run_program().
 */
#include "platform/console.h"

#include <exception>
#include <iostream>

namespace platform {
namespace {

// The streams behind the console; standard input and output unless redirected.
struct ConsoleStreams {
  std::istream* in = &std::cin;
  std::ostream* out = &std::cout;
};

ConsoleStreams& console() {
  static ConsoleStreams streams;
  return streams;
}

}  // namespace

void write_line(std::string_view text) {
  std::ostream& out = *console().out;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\n');
}

void write_text(std::string_view text) {
  std::ostream& out = *console().out;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
}

bool read_line(std::string& line) {
  console().out->flush();  // the prompt must be visible before the wait
  line.clear();
  std::istream& in = *console().in;
  // A last line without a line end still counts as read; only an attempt that finds no characters
  // returns false.
  if (!in || !std::getline(in, line)) {
    line.clear();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void pause() {
  std::string ignored;
  read_line(ignored);
}

void stop(int status) {
  console().out->flush();
  throw Stop(status);
}

void stop(int status, std::string_view final_message) {
  write_line(final_message);
  stop(status);
}

int run_program(const std::function<void()>& body) {
  int status = kExitCompleted;
  try {
    body();
  } catch (const Stop& stopped) {
    status = stopped.status();
  } catch (const std::exception& error) {
    write_line(std::string(" Program is terminated: ") + error.what());
    status = kExitError;
  } catch (...) {
    write_line(" Program is terminated: unexpected error");
    status = kExitError;
  }
  console().out->flush();
  return status;
}

// Only pointers are kept, so both streams must outlive this object, and nested redirects must end
// in reverse order to restore the right pair.
ConsoleRedirect::ConsoleRedirect(std::istream& in, std::ostream& out)
    : saved_in_(console().in), saved_out_(console().out) {
  console().in = &in;
  console().out = &out;
}

ConsoleRedirect::~ConsoleRedirect() {
  console().in = saved_in_;
  console().out = saved_out_;
}

}  // namespace platform
