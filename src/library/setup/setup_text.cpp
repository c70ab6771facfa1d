#include "library/setup/setup_text.h"

namespace valmeko {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string three(std::string_view code) {
  std::string c(code.substr(0, 3));
  c.resize(3, ' ');
  return c;
}

std::string three_upper(std::string_view code) { return upper(three(code)); }

bool same_code(std::string_view a, std::string_view b) {
  // three(a) == three(b), without forming the texts.
  for (std::size_t i = 0; i < 3; ++i) {
    if ((i < a.size() ? a[i] : ' ') != (i < b.size() ? b[i] : ' ')) return false;
  }
  return true;
}

std::string rtrim(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string ltrim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string cut_at_nul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace valmeko
