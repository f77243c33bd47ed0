#include "writer/script_writer.h"

namespace tks {

// Placeholder until the writer lands: writes nothing.
std::string write_script(RunContext&) { return {}; }

size_t write_quoted(std::string& out, std::string_view text, bool) {
  const size_t before = out.size();
  out += '"';
  out += text;
  out += '"';
  return out.size() - before;
}

}  // namespace tks
