// The token loop, the blanks between tokens and the include stack.

#include "script/lexer.h"

#include "script/lexer_impl.h"

namespace tks {

namespace {

bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

Lexer::Lexer(RunContext& ctx, std::unique_ptr<CharStream> input)
    : ctx_(ctx), impl_(std::make_unique<Impl>(ctx, *this, std::move(input))) {
  ctx_.position.line_number = 1;
  ctx_.position.include_name.reset();
  ctx_.position.token_text.clear();
  // Room for the longest token, so that reading tokens does not allocate.
  ctx_.position.token_text.reserve(kStringLimit + 1);
}

Lexer::~Lexer() = default;

int Lexer::next_token() {
  if (pushback_token >= 0) {
    const int code = pushback_token;
    pushback_token = -1;
    // A token read before the watch began is no value that follows a dropped word.
    impl_->watching = false;
    if (code > 255) return code;
    // A character is read again, under the depth in force now, so a separator
    // that ended an expression is dropped on its second reading.
    impl_->unget(code);
  }
  pushback_token = -1;
  for (;;) {
    const int c = impl_->next_nonblank_char();
    const unsigned start_line = ctx_.position.line_number;
    const int token = c < 0 ? TK_EOF : impl_->lex_from(c);
    if (token == kDropped) continue;
    if (impl_->watching) {
      impl_->watching = false;
      if (impl_->dropped_since_watch && impl_->dropped_since_watch->line < start_line && token != TK_EOF)
        value_after_dropped_word = std::move(impl_->dropped_since_watch);
      impl_->dropped_since_watch.reset();
    }
    return token;
  }
}

void Lexer::watch_next_token() {
  impl_->watching = true;
  impl_->dropped_since_watch.reset();
}

int Lexer::next_nonblank_char() { return impl_->next_nonblank_char(); }

void Lexer::push_include(std::unique_ptr<CharStream> file, const std::string& name) {
  impl_->frames.push_back(IncludeFrame{std::move(impl_->input), ctx_.position.line_number, name});
  impl_->input = std::move(file);
  ctx_.position.line_number = 1;
  ctx_.position.include_name = name;
  // Read as the included file's first character, so the file parses as a block
  // that the `}` at its end closes.
  pushback_token = '{';
}

std::size_t Lexer::include_depth() const { return impl_->frames.size(); }

void Lexer::abandon_input() {
  if (!impl_->frames.empty()) ctx_.position.line_number = impl_->frames.front().outer_line;
  ctx_.position.include_name.reset();
  impl_->frames.clear();
  impl_->input = std::make_unique<StringCharStream>(std::string());
  pushback_token = -1;
}

int Lexer::Impl::next_nonblank_char() {
  for (;;) {
    const int c = get();
    if (c > 32) return c;
    if (c == '\n') {
      count_newline();
    } else if (c < 0) {
      if (frames.empty()) return -1;
      pop_include();
      return '}';
    }
  }
}

void Lexer::Impl::pop_include() {
  IncludeFrame& frame = frames.back();
  input = std::move(frame.outer);
  ctx.position.line_number = frame.outer_line;
  frames.pop_back();
  if (frames.empty()) {
    ctx.position.include_name.reset();
  } else {
    ctx.position.include_name = frames.back().name;
  }
}

int Lexer::Impl::lex_from(int c) {
  if (c == '#') return read_hash_form();
  if (c == '@') return TK_AT;
  if (is_ascii_digit(c)) return read_number(c);
  if (c == '"') return read_string();
  if (c == '$') return read_environment_value();
  if (c == '`') return read_command();
  if (is_ascii_letter(c) || c >= 128) return read_word(c);
  return read_operator(c);
}

}  // namespace tks
