#pragma once
// Fortran edit descriptors for output, so result files and messages keep their columns.
//
//   format_f(x, w, d)    Fw.d    fixed point, d decimals:          F8.3 of 3.14159 -> "   3.142"
//   format_e(x, w, d)    Ew.d    0.ddd form, 2-digit exponent:     E10.3 of 12.34  -> " 0.123E+02"
//   format_1pe(x, w, d)  1PEw.d  d.ddd form:                       1PE10.3 of 12.34 -> " 1.234E+01"
//   format_d(x, w, d)    Dw.d    as Ew.d with the letter D:        D10.3 of 12.34  -> " 0.123D+02"
//   format_g(x, w, d)    Gw.d    general editing: Fw-4 with 4 trailing blanks for
//                                0.1 <= |x| < 10**d (after rounding to d digits), Ew.d otherwise
//   format_i(n, w)       Iw      integer, right-justified
//   format_a(s, w)       Aw      text: the first w characters, or right-justified in w
//   blanks(n)            nX      n blanks
//
// Every number is right-justified in its field; one that does not fit is written
// as w asterisks (F9.1 of 1e9 -> "*********"). Values are rounded to the nearest
// decimal (ties decided on the exact binary value). The leading "0" before the
// point is dropped when it is the only thing that does not fit (F4.3 of 0.5 ->
// ".500"). Exponents beyond two digits drop the letter ("0.123+100"), as Fortran
// does; beyond three the field is asterisks. A width of 0 asks for the minimal
// width. NaN and infinities are written "NaN", "Infinity"/"Inf" right-justified.
//
// FormatLine strings fields together into one record; free_line() forms a
// list-directed (free-format) line, which begins with one blank.
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

std::string format_f(double x, int w, int d);
std::string format_e(double x, int w, int d);
std::string format_1pe(double x, int w, int d);
std::string format_d(double x, int w, int d);
std::string format_g(double x, int w, int d);
std::string format_i(long long n, int w);
std::string format_a(std::string_view text, int w);
std::string blanks(int n);

// A record built field by field: FormatLine().x(1).i(ISUBIT, 3).f(p, 10, 5).str()
class FormatLine {
 public:
  FormatLine& f(double x, int w, int d) { return add(format_f(x, w, d)); }
  FormatLine& e(double x, int w, int d) { return add(format_e(x, w, d)); }
  FormatLine& pe(double x, int w, int d) { return add(format_1pe(x, w, d)); }
  FormatLine& d(double x, int w, int d) { return add(format_d(x, w, d)); }
  FormatLine& g(double x, int w, int d) { return add(format_g(x, w, d)); }
  FormatLine& i(long long n, int w) { return add(format_i(n, w)); }
  FormatLine& a(std::string_view text, int w) { return add(format_a(text, w)); }
  FormatLine& a(std::string_view text) { return add(text); }  // A without a width: the whole text
  FormatLine& x(int n) { return add(blanks(n)); }

  const std::string& str() const { return line_; }
  operator const std::string&() const { return line_; }

 private:
  FormatLine& add(std::string_view field) {
    line_ += field;
    return *this;
  }
  std::string line_;
};

// Items of a free-format line: a text is written as it is; a number is written
// in the shortest form that reads back to the same value (integers as they are,
// reals such as "1.0003", "3.0", "1.5E-07", "4.9E-324"). One blank separates a number from
// the items around it, unless a blank is already there.
std::string free_item(double x);
std::string free_item(long long n);
inline std::string free_item(int n) { return free_item(static_cast<long long>(n)); }

// A free-format line built item by item; it begins with one blank. A logical
// item is written T or F, as Fortran writes it.
class FreeLine {
 public:
  FreeLine& text(std::string_view item);
  FreeLine& number(double x) { return add_number(free_item(x)); }
  FreeLine& number(long long n) { return add_number(free_item(n)); }
  FreeLine& number(int n) { return add_number(free_item(n)); }
  FreeLine& logical(bool b) { return add_number(b ? "T" : "F"); }

  FreeLine& operator<<(std::string_view item) { return text(item); }
  FreeLine& operator<<(const char* item) { return text(item); }
  FreeLine& operator<<(const std::string& item) { return text(item); }
  FreeLine& operator<<(char item) { return text(std::string_view(&item, 1)); }
  FreeLine& operator<<(bool b) { return logical(b); }
  FreeLine& operator<<(double x) { return number(x); }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  FreeLine& operator<<(T n) {
    return number(static_cast<long long>(n));
  }

  const std::string& str() const { return line_; }
  operator const std::string&() const { return line_; }

 private:
  FreeLine& add_number(const std::string& item);
  std::string line_ = " ";
  bool last_was_number_ = false;
};

// free_line("sum=", s) -> " sum= 1.0003"; free_line() -> " ".
template <class... Items>
std::string free_line(const Items&... items) {
  FreeLine line;
  (void)(line << ... << items);
  return line.str();
}

}  // namespace platform
