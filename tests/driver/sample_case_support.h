#pragma once
// Whole runs of the program in a temporary case folder: a sample case of
// examples/ copied in (coil, operating conditions, look-up table, the
// project's fluid files), the program run as its main runs it with no console
// input, and readers of the numbers in its result files.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/main_program.h"
#include "platform/console.h"

namespace condenser::testing {

// Copies examples/<name> (its "hx" and "table") and data/fluids into the
// working folder, with empty "diag" and "results".
inline void copy_sample_case(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(PROJECT_SOURCE_DIR) / "examples" / name;
  fs::create_directories("hx");
  fs::create_directories("table");
  for (const char* file : {"vesk.DAT", "VESK.OPC"}) fs::copy_file(sample / "hx" / file, fs::path("hx") / file);
  fs::copy_file(fs::canonical(sample / "table" / "TABLE.VSK"), "table/TABLE.VSK");
  for (const char* folder : {"diag", "results"}) fs::create_directory(folder);
  fs::copy(fs::path(PROJECT_DATA_DIR) / "fluids", "fluids");
}

// Copies `relative` of examples/<name> (following links) into the working folder again.
inline void copy_sample_case_file(const std::string& name, const std::string& relative) {
  namespace fs = std::filesystem;
  const fs::path from = fs::canonical(fs::path(PROJECT_SOURCE_DIR) / "examples" / name / relative);
  fs::copy_file(from, relative, fs::copy_options::overwrite_existing);
}

// Copies the project's fluid file `file` into "fluids" again.
inline void copy_fluid_file(const std::string& file) {
  namespace fs = std::filesystem;
  fs::copy_file(fs::path(PROJECT_DATA_DIR) / "fluids" / file, fs::path("fluids") / file,
                fs::copy_options::overwrite_existing);
}

struct ProgramRun {
  int status = 0;
  std::string console;
};

// Runs the program in the working folder as its main does; standard input is
// at its end from the start, so every pause returns at once.
inline ProgramRun run_whole_program() {
  std::istringstream in;
  std::ostringstream out;
  ProgramRun run;
  {
    platform::ConsoleRedirect redirect(in, out);
    run.status = platform::run_program([] { MAINPG(); });
  }
  run.console = out.str();
  return run;
}

// The numbers of a result line after its label: the text after the first ':'
// that follows `label`, split at blanks, each piece that reads whole as a
// number. Empty when no line holds the label.
inline std::vector<double> numbers_after(const std::string& text, std::string_view label) {
  std::vector<double> numbers;
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return numbers;
  const std::size_t colon = text.find(':', at + label.size() - 1);
  const std::size_t end = text.find('\n', at);
  if (colon == std::string::npos || colon > end) return numbers;
  std::istringstream fields(text.substr(colon + 1, end - colon - 1));
  for (std::string piece; fields >> piece;) {
    char* stop = nullptr;
    const double value = std::strtod(piece.c_str(), &stop);
    if (stop != piece.c_str() && *stop == '\0') numbers.push_back(value);
  }
  return numbers;
}

// The rows of numbers that follow the line holding `heading`, up to the first
// empty line after them (blank lines right after the heading are skipped).
inline std::vector<std::vector<double>> rows_after(const std::string& text, std::string_view heading) {
  std::vector<std::vector<double>> rows;
  const std::size_t at = text.find(heading);
  if (at == std::string::npos) return rows;
  std::istringstream lines(text.substr(text.find('\n', at) + 1));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double value; fields >> value;) row.push_back(value);
    if (!fields.eof()) continue;  // a header line of words
    if (row.empty()) {
      if (!rows.empty()) break;
      continue;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace condenser::testing
