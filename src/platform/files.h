#pragma once
// Sequential text files under the names the system uses.
//
// Names are written Windows-style ("diag\diag.res"); every "\" becomes "/" and
// trailing blanks of a fixed-length name field are dropped. Looking up an
// existing file first tries the name as given and then, element by element,
// a case-insensitive match inside each folder, so "fluids\R134A.fld" finds
// "fluids/r134a.FLD". When several entries of one folder match, the one that
// sorts first by byte value is taken, so the choice does not depend on the
// order in which the file system lists them.
//
// LineReader reads whole lines (a CR of a CRLF file is stripped) and knows its
// file name and line number, for messages "file X, line N". LineWriter writes
// whole lines and can delete its file when it is closed. Neither throws:
// failures are reported through return values and ReadResult.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's file name as a path of this machine: "\" -> "/", trailing blanks removed.
std::string native_path(std::string_view name);

// The path of an existing file that answers to `name` (exact, else case-insensitive
// per element), or nothing when there is none.
std::optional<std::string> find_existing(std::string_view name);

// Existence probe: true when `name` resolves to a regular file that can be opened for reading.
bool file_exists(std::string_view name);

// Removes the file that `name` resolves to. True when no such file exists afterwards.
bool delete_file(std::string_view name);

// Makes the folder `name` (its parent must exist) unless a folder answers to
// it already (exact, else case-insensitively). True when one exists afterwards;
// false when it cannot be made, for instance because a file holds the name.
bool make_folder(std::string_view name);

// Outcome of reading input. Converts to true on success; otherwise `message`
// says what went wrong and where ("invalid number "1,5x" in file hx\VESK.OPC, line 3").
// kMisplaced: a number of a fixed-column line that does not stand inside its field.
enum class ReadError { kNone, kEndOfFile, kBadValue, kMisplaced };

struct ReadResult {
  ReadError error = ReadError::kNone;
  std::string message;

  explicit operator bool() const { return error == ReadError::kNone; }
  static ReadResult ok() { return {}; }
};

class LineReader {
 public:
  LineReader();
  ~LineReader();
  LineReader(LineReader&&) noexcept;
  LineReader& operator=(LineReader&&) noexcept;

  // Opens an existing file for reading (see find_existing); check is_open().
  explicit LineReader(std::string_view name);
  bool open(std::string_view name);

  // A reader over text held in memory, named `name` in messages (parsing a string, tests).
  static LineReader from_text(std::string_view name, std::string text);

  bool is_open() const;
  void close();

  // Next line into `line` without its line end (LF or CRLF). False at the end
  // of the file (or when not open); `line` is then empty and the line number unchanged.
  bool read_line(std::string& line);

  // Back to the start of the file; the line number becomes 0.
  void rewind();
  // Back one line, so the last line read is read again.
  void backspace();

  const std::string& name() const { return name_; }  // as the caller gave it
  const std::string& path() const { return path_; }  // the file actually opened
  int line_number() const { return line_number_; }   // number of the last line read (0 before any)

  // "file NAME, line N" for the last line read ("file NAME" before any line).
  std::string where() const;
  // A failed ReadResult whose message is `what` followed by " in " and where().
  ReadResult failure(ReadError error, std::string_view what) const;

 private:
  std::unique_ptr<std::istream> in_;
  std::string name_;
  std::string path_;
  int line_number_ = 0;
  std::vector<std::streamoff> line_starts_;  // offset of every line read so far, for backspace()
};

enum class WriteMode {
  kCreateNew,     // the file must not exist yet
  kOpenOrCreate,  // an existing file is rewritten from its start, else a new one is made
                  // (the file ends after the last line written)
  kAppend,        // lines are added at the end of an existing file, else a new one is made
};

class LineWriter {
 public:
  LineWriter();
  ~LineWriter();  // closes (and deletes, when asked)
  LineWriter(LineWriter&&) noexcept;
  LineWriter& operator=(LineWriter&&) noexcept;

  // Opens for writing; the folders must exist (matched case-insensitively like
  // find_existing, as is an existing file of the name). Check is_open().
  LineWriter(std::string_view name, WriteMode mode);
  bool open(std::string_view name, WriteMode mode);
  bool is_open() const;

  void write_line(std::string_view text);  // text and a line end
  void write(std::string_view text);       // text without a line end
  void flush();

  // Close, and remove the file when delete_on_close was set.
  void set_delete_on_close(bool remove) { delete_on_close_ = remove; }
  void close();
  void close_and_delete();

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int lines_written() const { return lines_written_; }  // since it was opened
  bool good() const;  // no write has failed

 private:
  std::unique_ptr<std::ostream> out_;
  std::string name_;
  std::string path_;
  int lines_written_ = 0;
  bool delete_on_close_ = false;
};

}  // namespace platform
