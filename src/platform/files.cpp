/*
 * Maps the system's file names to real paths and reads or writes those files line by line.
 * Lookups, deletions, new folders and both stream classes go through resolve(), which tries the
 * exact spelling first and then matches each path element without regard to case. The reader
 * remembers where lines start so that it can step back, and the writer can remove its file on
 * closing. File system calls take an error_code, so a failure becomes a return value rather than
 * an exception.
 */
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/fixed_text.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool exists_quietly(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The entry of `folder` whose name equals `element` ignoring letter case; the
// first in byte order when there are several.
std::optional<fs::path> match_in_folder(const fs::path& folder, const std::string& element) {
  std::error_code ec;
  // The first element of a relative name has no folder yet, so the current one is listed; the
  // result is still joined to the empty path and stays relative.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  // A listing error ends the loop, and the best match found so far is still used.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (candidate.size() == element.size() && same_text_nocase(candidate, element) && (!best || candidate < *best)) {
      best = candidate;
    }
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

// Resolves `name` element by element. With `last_may_be_new` a missing last
// element keeps its given spelling (a file about to be created).
std::optional<fs::path> resolve(std::string_view name, bool last_may_be_new) {
  const fs::path wanted(native_path(name));
  if (wanted.empty()) return std::nullopt;
  if (exists_quietly(wanted)) return wanted;

  // An absolute name starts from its root and a relative one from an empty path. For a new file
  // "out\New.res" beside a folder "OUT", the first element becomes "OUT" by matching and the
  // second keeps its spelling, giving "OUT/New.res".
  fs::path resolved = wanted.root_path();
  const fs::path relative = wanted.relative_path();
  auto element = relative.begin();
  while (element != relative.end()) {
    const std::string part = element->string();
    ++element;
    const bool is_last = element == relative.end();
    // These elements name no directory entry to match, so they are appended unchanged.
    if (part.empty() || part == "." || part == "..") {
      resolved /= part;
      continue;
    }
    if (exists_quietly(resolved / part)) {
      resolved /= part;
    } else if (auto match = match_in_folder(resolved, part)) {
      resolved = *match;
    } else if (is_last && last_may_be_new) {
      resolved /= part;
    } else {
      return std::nullopt;
    }
  }
  return resolved;
}

bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::string native_path(std::string_view name) {
  std::string path(trim_right(name));
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<std::string> find_existing(std::string_view name) {
  auto found = resolve(name, false);
  // A folder that answers to the name does not count as a file.
  if (!found || !is_regular(*found)) return std::nullopt;
  return found->string();
}

bool file_exists(std::string_view name) {
  auto found = find_existing(name);
  if (!found) return false;
  std::ifstream probe(*found);
  return probe.is_open();
}

bool delete_file(std::string_view name) {
  auto found = find_existing(name);
  if (!found) return true;
  std::error_code ec;
  fs::remove(*found, ec);
  return !ec;
}

bool make_folder(std::string_view name) {
  std::error_code ec;
  if (auto found = resolve(name, true)) {
    if (fs::is_directory(*found, ec)) return true;
    if (exists_quietly(*found)) return false;
    fs::create_directory(*found, ec);
    // Checking for the folder again, rather than using the result of create_directory, also
    // accepts one that something else made in the meantime.
    return !ec && fs::is_directory(*found, ec);
  }
  return false;
}

// ---- LineReader ------------------------------------------------------------

LineReader::LineReader() = default;
// Defined here because the header only forward-declares the stream type, which must be complete
// where the owning pointer deletes it.
LineReader::~LineReader() = default;
LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;

LineReader::LineReader(std::string_view name) { open(name); }

bool LineReader::open(std::string_view name) {
  close();
  // Set before the lookup, so that messages name the file even when opening fails.
  name_ = std::string(trim_right(name));
  auto found = find_existing(name);
  if (!found) return false;
  auto file = std::make_unique<std::ifstream>(*found, std::ios::binary);
  if (!file->is_open()) return false;
  path_ = *found;
  in_ = std::move(file);
  return true;
}

LineReader LineReader::from_text(std::string_view name, std::string text) {
  LineReader reader;
  reader.name_ = std::string(name);
  reader.path_ = reader.name_;
  reader.in_ = std::make_unique<std::istringstream>(std::move(text), std::ios::binary);
  return reader;
}

bool LineReader::is_open() const { return in_ != nullptr; }

void LineReader::close() {
  in_.reset();
  path_.clear();
  line_number_ = 0;
  line_starts_.clear();
}

bool LineReader::read_line(std::string& line) {
  line.clear();
  if (!in_ || !*in_) return false;
  // Taken before the read, as the offset backspace() returns to. Once the end has been reached
  // tellg gives -1, but getline then fails too, so that value is not stored.
  const std::streamoff start = in_->tellg();
  if (!std::getline(*in_, line)) {
    line.clear();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Drops offsets left over from backspace(). After three lines and one step back the count is 2
  // while three offsets remain; trimming to two before appending keeps entry k as the start of
  // line k + 1.
  line_starts_.resize(static_cast<std::size_t>(line_number_));
  line_starts_.push_back(start);
  ++line_number_;
  return true;
}

void LineReader::rewind() {
  if (!in_) return;
  in_->clear();
  in_->seekg(0);
  line_number_ = 0;
  line_starts_.clear();
}

void LineReader::backspace() {
  if (!in_ || line_number_ == 0) return;
  // A failed read at the end leaves the stream in a state in which seekg does nothing, so it is
  // cleared first. The line number did not change on that failure, so the step back lands on the
  // last line.
  in_->clear();
  --line_number_;
  in_->seekg(line_starts_[static_cast<std::size_t>(line_number_)]);
}

std::string LineReader::where() const {
  std::string text = "file " + name_;
  if (line_number_ > 0) text += ", line " + std::to_string(line_number_);
  return text;
}

ReadResult LineReader::failure(ReadError error, std::string_view what) const {
  return ReadResult{error, std::string(what) + " in " + where()};
}

// ---- LineWriter ------------------------------------------------------------

LineWriter::LineWriter() = default;
LineWriter::~LineWriter() { close(); }
// The source is left without a stream, so its close() returns early and cannot delete the file,
// even though its delete flag was copied.
LineWriter::LineWriter(LineWriter&&) noexcept = default;

LineWriter& LineWriter::operator=(LineWriter&& other) noexcept {
  if (this != &other) {
    // The file held so far is finished, and deleted if that was asked, before its path is
    // overwritten.
    close();
    out_ = std::move(other.out_);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    lines_written_ = other.lines_written_;
    delete_on_close_ = other.delete_on_close_;
  }
  return *this;
}

LineWriter::LineWriter(std::string_view name, WriteMode mode) { open(name, mode); }

bool LineWriter::open(std::string_view name, WriteMode mode) {
  close();
  name_ = std::string(trim_right(name));
  auto target = resolve(name, true);
  if (!target) return false;
  const bool exists = exists_quietly(*target);
  if (mode == WriteMode::kCreateNew && exists) return false;
  // Refuses folders and other special entries in every mode, before anything is truncated.
  if (exists && !is_regular(*target)) return false;
  const auto flags = std::ios::binary | (mode == WriteMode::kAppend ? std::ios::app : std::ios::trunc);
  auto file = std::make_unique<std::ofstream>(*target, std::ios::out | flags);
  if (!file->is_open()) return false;
  path_ = target->string();
  out_ = std::move(file);
  lines_written_ = 0;
  // A delete request made before opening is dropped here, so it must be set after open() succeeds.
  delete_on_close_ = false;
  return true;
}

bool LineWriter::is_open() const { return out_ != nullptr; }

void LineWriter::write_line(std::string_view text) {
  if (!out_) return;
  out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  out_->put('\n');
  ++lines_written_;
}

void LineWriter::write(std::string_view text) {
  if (out_) out_->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void LineWriter::flush() {
  if (out_) out_->flush();
}

// Output is buffered, so a failure may show only after flush(). Check before close(), since a
// closed writer always answers false.
bool LineWriter::good() const { return out_ && out_->good(); }

void LineWriter::close() {
  if (!out_) return;
  out_->flush();
  // The stream is released before the removal, and a failed removal is ignored.
  out_.reset();
  if (delete_on_close_) {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  delete_on_close_ = false;
}

void LineWriter::close_and_delete() {
  delete_on_close_ = true;
  close();
}

}  // namespace platform
