/*
 * Fixes the mode of one composition at construction, then appends formatted or quoted text to the
 * caller's string.
 */
#include "writer/write_session.h"

#include <cstdarg>

#include "script/text_format.h"
#include "writer/quoting.h"
#include "writer/script_writer.h"

namespace tks {

// The mode flags are copies taken here, while `state` is a reference and follows later changes to
// the run.
WriteSession::WriteSession(const RunContext& run, std::string& text)
    : ctx(run),
      state(run.state),
      out(text),
      publish(run.options.publish != 0),
      elaborate(run.options.elaborate != 0 || run.options.publish != 0),
      portable(run.state.portable != 0 || run.options.publish != 0) {}

void WriteSession::putf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  append_format(out, format, args);
  va_end(args);
}

void WriteSession::put_quoted(std::string_view text, bool as_path) {
  if (!as_path) {
    append_quoted(out, text);
  } else if (publish && !text.empty()) {
    append_quoted(out, storable_path(published_path(text), text));
  } else {
    // Empty paths come here even when publishing.
    write_quoted(out, text, true);
  }
}

}  // namespace tks
