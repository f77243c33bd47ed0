// Blocks and control flow: the block parser, begin/end, if, tri, the array
// statement, include, and the end of the input as a statement. Every branch is
// read in full; a branch not taken is read with skip_depth raised.

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "script/parser_internal.h"
#include "script/regular_file.h"

namespace tks {

ParseResult Parser::parse_block() {
  for (;;) {
    switch (parse_statement()) {
      case PR_DONE:
        break;
      case PR_ABORT:
        return PR_ABORT;
      case PR_END:
        if (block_depth > 0) {
          --block_depth;
          return PR_END;
        }
        ctx_.printer.report_syntax_error("Programmer way out of control");
        break;
      case PR_EOF:
        if (block_depth == 0) return PR_DONE;
        // block_depth stays up, so every enclosing block parser makes the same report in turn.
        ctx_.position.token_text = "{' without `}";
        ctx_.printer.report_syntax_error("Programmer needs a vacation");
        return PR_EOF;
    }
  }
}

// begin|{ statements end|}
ParseResult Parser::parse_begin() {
  if (too_deep("Statements nested too deeply")) return PR_DONE;
  ++block_depth;
  ++nesting;
  parse_block();
  --nesting;
  return PR_DONE;
}

// One body of if, tri or an array entry; open_bodies is the caller's to raise.
ParseResult Parser::parse_body(bool skipped) {
  const int skip = skipped ? 1 : 0;
  skip_depth += skip;
  ++nesting;
  const ParseResult result = parse_statement();
  --nesting;
  skip_depth -= skip;
  return result;
}

// if E [then] statement [else|otherwise statement]
ParseResult Parser::parse_if() {
  if (too_deep("Statements nested too deeply")) return PR_DONE;
  const ValueRead condition = read_value();
  if (!condition.is_number()) return reject(condition.token, "Expected logical expression");
  const bool taken = condition.number != 0;
  const int then = next();
  if (then != TK_THEN) unread(then);
  // Only PR_EOF is passed on; it leaves open_bodies raised, as the enclosing blocks expect.
  ++open_bodies;
  if (parse_body(!taken) == PR_EOF) return PR_EOF;
  --open_bodies;
  const int otherwise = next();
  if (otherwise != TK_ELSE) {
    unread(otherwise);
    return PR_DONE;
  }
  ++open_bodies;
  if (parse_body(taken) == PR_EOF) return PR_EOF;
  --open_bodies;
  return PR_DONE;
}

// tri E negative-statement zero-statement positive-statement   (E's sign, always as a signed value)
ParseResult Parser::parse_tri() {
  if (too_deep("Statements nested too deeply")) return PR_DONE;
  const ValueRead value = read_value();
  if (!value.is_number()) return reject(value.token, "Expected ternary expression");
  const bool runs[] = {value.number<0, value.number == 0, value.number> 0};
  ++open_bodies;
  for (const bool run : runs) {
    if (parse_body(!run) == PR_EOF) return PR_EOF;
  }
  --open_bodies;
  return PR_DONE;
}

// [ C selector statement ... ]   (selector: an expression, or default)
ParseResult Parser::parse_array() {
  if (too_deep("Statements nested too deeply")) return PR_DONE;
  const ValueRead condition = read_value();
  if (condition.token == ']') {
    ctx_.printer.report_warning("Empty array statement");
    return PR_DONE;
  }
  if (!condition.is_number()) return reject(condition.token, "Expected numeric expression");
  ctx_.printer.report_debug("Array condition = %" PRIu64, static_cast<std::uint64_t>(condition.number));
  unsigned entries = 0;
  bool matched = false;
  for (;;) {
    const ValueRead selector = read_value();
    if (selector.token == ']') {
      if (entries == 0) ctx_.printer.report_warning("No statements in array");
      ctx_.printer.report_debug("Processed %u statement%s in array", entries, entries == 1 ? "" : "s");
      return PR_DONE;
    }
    if (selector.token == TK_EOF) return unexpected_eof();
    bool runs = false;
    if (selector.is_number()) {
      runs = selector.number == condition.number;
      matched = matched || runs;
    } else if (selector.token == TK_DEFAULT) {
      // A default entry runs when no entry before it has matched, wherever it stands.
      runs = !matched;
    } else {
      // The bad selector is dropped; the rest of the array reads as ordinary statements.
      ctx_.printer.report_syntax_error("Expected numeric expression");
      return PR_DONE;
    }
    ++entries;
    ctx_.printer.report_debug("Statement %u %s condition", entries, runs ? "matches" : "does not match");
    ++open_bodies;
    if (parse_body(!runs) == PR_EOF) return PR_EOF;
    --open_bodies;
  }
}

// include text | #? text   (the file reads as a block of its own)
ParseResult Parser::parse_include() {
  const int token = next();
  if (!is_text(token)) return reject(token, "Expected include path");
  if (!storing()) return PR_DONE;
  if (too_deep("Include files nested too deeply")) return PR_DONE;
  const Text path = copy_token_text();
  if (!path) return PR_DONE;
#ifdef TICKARD_NO_INCLUDE
  // Fuzzing builds never open files: every include reads as a missing file.
  RegularFile opened;
  errno = ENOENT;
#else
  // A FIFO would hold the visit (and the script's lock) for good, and a device
  // such as /dev/zero never ends: only a regular file is read.
  RegularFile opened = open_regular_file(*path);
#endif
  std::FILE* file = opened.fd >= 0 ? fdopen(opened.fd, "r") : nullptr;
  if (file == nullptr) {
    const int error = errno;
    if (opened.fd >= 0) close(opened.fd);
    // The reason is shown even without -w, as perror shows it.
    ctx_.printer.report_warning(nullptr);
    ctx_.printer.write_system_error(*path, error);
    return PR_DONE;
  }
  lexer_.push_include(std::make_unique<FileCharStream>(file, static_cast<std::uint64_t>(opened.size)), *path);
  // Go straight on with the `{` that opens the file's block, so that the block
  // is this statement (an include as the body of an `if` is the whole file).
  return parse_statement();
}

// (end of input)   a statement cut off inside a body is reported once here
ParseResult Parser::parse_end_of_input() {
  if (open_bodies == 0) return PR_EOF;
  open_bodies = 0;
  return unexpected_eof();
}

}  // namespace tks
