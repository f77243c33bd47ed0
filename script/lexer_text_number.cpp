#include "script/lexer_text_number.h"

#include <cstdlib>

namespace tks {

std::int64_t text_as_number(const std::string& text) {
  // strtoull has exactly these rules, overflow included (it gives ULLONG_MAX).
  return static_cast<std::int64_t>(std::strtoull(text.c_str(), nullptr, 0));
}

}  // namespace tks
