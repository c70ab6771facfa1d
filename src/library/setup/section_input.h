#pragma once
// Reading the body of one model section of a fluid file for one slot: lines
// skipped, free-format values, three-character code lines and the check of a
// count against the table it fills. The first failure is reported once as
// error 102 "Error in file or premature end of file for component k: name"
// (the file and line of the fault go into the second text of the error
// record) and every later read is refused, so a reader can simply stop at the
// first false.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "library/setup/constant_checks.h"
#include "platform/files.h"
#include "platform/list_input.h"

namespace valmeko {

class SectionInput {
 public:
  // Clears ierr and herr.
  SectionInput(platform::LineReader& unit, int icomp, int& ierr, std::string& herr);

  bool failed() const { return failed_; }
  platform::LineReader& unit() { return unit_; }

  // Reads and discards n lines; the end of the file is a failure.
  bool skip_lines(int n);

  // One free-format read statement (see platform::read_list).
  template <class... Items>
  bool read(Items&&... items) {
    if (failed_) return false;
    if (platform::ReadResult r = platform::read_list(unit_, std::forward<Items>(items)...); !r) fail(r.message);
    return !failed_;
  }

  // A code line: its first three characters after leading blanks, without
  // trailing blanks (the set-up's blocks keep texts that way). With `required`
  // false the end of the file gives a blank code and no failure.
  std::string read_code(bool required = false);
  // The whole next line (for lines that hold a code and a name); false at the end of the file.
  bool read_text(std::string& line);

  // A count of table rows read from the file: at least 0 and `used` + count at
  // most `limit`; otherwise a failure naming `what`.
  bool check_count(long count, long used, std::size_t limit, std::string_view what);
  // A failure for a slot that has no storage for the section.
  bool check_slot(int first, int last, std::string_view what);

  // A failure for a constant read just now when `fault` (from constant_checks.h)
  // is not blank; it names the file and line.
  bool check(const std::string& fault);
  // One record of values that must all be positive, named in the same order.
  template <std::size_t N>
  bool read_positive(const std::array<double*, N>& values, const std::array<const char*, N>& names) {
    if (!std::apply([this](auto*... v) { return read(*v...); }, values)) return false;
    for (std::size_t i = 0; i < N; ++i) {
      if (!check(NotAbove(names[i], *values[i]))) return false;
    }
    return true;
  }
  bool read_positive(double& value, const char* name) { return read_positive(std::array{&value}, std::array{name}); }
  // The four limit records that open a model section, each checked as read.
  bool read_limits(double& tmin, double& tmax, double& pmax, double& dmax);

  // Reports error 102 with `detail` in the second text (only the first failure counts).
  void fail(const std::string& detail);

 private:
  platform::LineReader& unit_;
  int icomp_;
  int& ierr_;
  std::string& herr_;
  bool failed_ = false;
};

}  // namespace valmeko
