#pragma once
// List-directed (free-format) input: values in any columns, separated by blanks or commas.
//
// One call of read_list is one read statement: it starts at the next line of
// the reader and takes values until every item is filled, running over as
// many lines as needed; whatever is left on the last line read is ignored (so
// text after the values is a comment). Values are separated by blanks, tabs or
// a comma (with optional blanks around it). Also understood:
//   - reals as "1.5", "-.5", "3", "1.5D3", "1.5e-3", "1.5+3";
//   - a repeat count "3*0.0" (three values) and "3*" (three null values);
//   - a null value (nothing between two commas) leaves its item unchanged;
//   - a slash ends the statement: the items not yet read keep their values;
//   - a text item is taken as it stands up to the next separator, or in
//     quotes ('R134A' or "R134A", a doubled quote standing for one).
// An integer item given as "1.5", a malformed number or the end of the file
// before every item is filled gives a failed ReadResult naming the file and
// line; items read before the failure keep their new values.
//
//   int ifin = 0, isurf = 0;
//   if (auto r = platform::read_list(in, ifin, isurf); !r) report(r.message);
//   platform::OneBased<int, 130> conn{};              // tubes 11 to 20 of the table:
//   platform::read_list(in, std::span<int>(conn).subspan(11, 10));
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// The value scanner behind read_list: hands out the values of one read
// statement, pulling lines from the reader as needed.
class ListScanner {
 public:
  explicit ListScanner(LineReader& in) : in_(in) {}

  ReadResult read(double& value);
  ReadResult read(int& value);
  ReadResult read(std::string& value);
  template <class T, std::size_t N>
  ReadResult read(std::span<T, N> values) {
    for (T& value : values) {
      if (ReadResult r = read(value); !r) return r;
    }
    return ReadResult::ok();
  }

  // Makes sure the statement has consumed at least one line (a read with no items skips a line).
  ReadResult finish();

 private:
  enum class Next { kValue, kNull, kEnd, kEndOfFile };
  // Positions on the next value; returns what was found. On kValue, `token_` holds it.
  Next next_token();
  // Moves past blanks, line ends and the comma that closes a value. kValue when a
  // value starts at pos_; otherwise the null, slash or end of file found first.
  Next find_item();
  // Appends the quoted text at pos_ to `token_` (a doubled quote stands for one).
  void read_quoted(char quote);
  // Reads the unquoted value at pos_ into `token_`, taking an "r*c" repeat apart.
  Next read_unquoted();
  bool fetch_line();

  LineReader& in_;
  std::string line_;
  std::size_t pos_ = 0;
  bool have_line_ = false;
  bool any_line_ = false;         // the statement has taken at least one line
  bool ended_ = false;            // a slash was read
  bool after_value_ = false;      // a value was taken since the last comma
  int repeat_left_ = 0;           // values still owed by an r*c repeat
  bool repeat_is_null_ = false;
  std::string token_;
  bool token_quoted_ = false;
};

template <class... Items>
ReadResult read_list(LineReader& in, Items&&... items) {
  ListScanner scanner(in);
  ReadResult result;
  ((result ? (void)(result = scanner.read(items)) : (void)0), ...);
  if (result) result = scanner.finish();
  return result;
}

}  // namespace platform
