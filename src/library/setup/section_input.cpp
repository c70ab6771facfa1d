/*
 * Reads one section of a fluid file for one component slot and reports only the first thing that
 * goes wrong. Reads and checks both end in fail(), which sets failed_ and writes the caller's ierr
 * and herr through stored references. Later reads and checks then return false or a blank code
 * without touching the file. The reader and both error variables must outlive the object.
 */
#include "library/setup/section_input.h"

#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {

SectionInput::SectionInput(platform::LineReader& unit, int icomp, int& ierr, std::string& herr)
    : unit_(unit), icomp_(icomp), ierr_(ierr), herr_(herr) {
  ierr_ = 0;
  herr_.clear();
}

bool SectionInput::skip_lines(int n) {
  std::string line;
  for (int i = 0; i < n && !failed_; ++i) {
    if (!unit_.read_line(line)) fail(unit_.failure(platform::ReadError::kEndOfFile, "end of file").message);
  }
  return !failed_;
}

// A blank result can mean an empty line, the end of the file or a failure; failed() singles out
// the last. Leading blanks go before the cut, so "  PS x" gives "PS".
std::string SectionInput::read_code(bool required) {
  std::string line;
  if (failed_) return std::string();
  if (!unit_.read_line(line)) {
    if (required) fail(unit_.failure(platform::ReadError::kEndOfFile, "end of file").message);
    return std::string();
  }
  return std::string(platform::trim_right(three(platform::trim_left(line))));
}

bool SectionInput::read_text(std::string& line) {
  line.clear();
  if (failed_) return false;
  if (!unit_.read_line(line)) fail(unit_.failure(platform::ReadError::kEndOfFile, "end of file").message);
  return !failed_;
}

// With 18 rows used and a limit of 20, a count of 2 passes and 3 fails.
bool SectionInput::check_count(long count, long used, std::size_t limit, std::string_view what) {
  if (failed_) return false;
  if (count < 0) {
    fail(unit_.failure(platform::ReadError::kBadValue,
                       std::string(what) + " count " + std::to_string(count) + " below zero").message);
  } else if (used + count > static_cast<long>(limit)) {
    fail(unit_.failure(platform::ReadError::kBadValue, std::string(what) + " count " + std::to_string(count) +
                                                           " over the limit of " + std::to_string(limit))
             .message);
  }
  return !failed_;
}

bool SectionInput::check_slot(int first, int last, std::string_view what) {
  if (failed_) return false;
  if (icomp_ < first || icomp_ > last) {
    fail(std::string(what) + " has no storage for slot " + std::to_string(icomp_) + " (" + unit_.where() + ")");
  }
  return !failed_;
}

bool SectionInput::check(const std::string& fault) {
  if (failed_) return false;
  if (!fault.empty()) fail(fault + " in " + unit_.where());
  return !failed_;
}

bool SectionInput::read_limits(double& tmin, double& tmax, double& pmax, double& dmax) {
  // tmin comes first because the check of each later record is handed it.
  const std::array<double*, kLimitRecords> limits{&tmin, &tmax, &pmax, &dmax};
  for (std::size_t r = 0; r < limits.size(); ++r) {
    if (!read(*limits[r]) || !check(LimitFault(r, *limits[r], tmin))) return false;
  }
  return true;
}

void SectionInput::fail(const std::string& detail) {
  if (failed_) return;
  failed_ = true;
  // The name table is indexed only for a slot inside it; otherwise the name stays blank.
  const bool named = icomp_ >= 1 && icomp_ <= static_cast<int>(kComponentSlots);
  const std::string name = named ? FLDTEXT.hname[static_cast<std::size_t>(icomp_)] : std::string();
  ERRSET(kFileError, icomp_, name, detail.substr(0, kMessageLength), 0.0, 0.0, 0.0, ierr_, herr_);
}

}  // namespace valmeko
