// Words: keywords in any case, the one-letter variables, the numbers computed
// as they are read, and the words that are dropped.

#include "script/lexer_impl.h"
#include "script/lexer_keywords.h"

namespace tks {

namespace {

bool is_word_char(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 128; }

int ascii_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

}  // namespace

int Lexer::Impl::read_word(int c) {
  std::string& word = text();
  word.clear();
  do {
    word.push_back(static_cast<char>(ascii_lower(c)));
    c = get();
  } while (is_word_char(c) && word.size() < kTokenTextLimit);
  // A digit, an underscore or any other character ends the word; so does the
  // cut, whose next character starts the next token.
  unget(c);
  return classify_word();
}

int Lexer::Impl::classify_word() {
  const Keyword* keyword = find_keyword(text());
  if (keyword == nullptr) {
    note_dropped_word();
    return kDropped;
  }
  switch (keyword->kind) {
    case KK_PLAIN:
      break;
    case KK_VALUED:
      owner.token_value = keyword->value;
      break;
    case KK_COMPUTED:
      owner.token_value = computed_value(static_cast<int>(keyword->value));
      break;
  }
  return keyword->token;
}

void Lexer::Impl::note_dropped_word() {
  const std::string& word = text();
  // The first one counts: it stands on the statement's own line.
  if (watching && !dropped_since_watch) dropped_since_watch = Lexer::DroppedWord{word, ctx.position.line_number};
  // Prose words are dropped on purpose; a misspelt keyword is dropped the same
  // way, so an author checking a script with -w sees every one.
  if (!ctx.printer.warnings_on()) return;
  const std::string_view guess = nearest_keyword(word);
  if (guess.empty()) {
    ctx.printer.report_warning("Ignoring unknown word `%s'", word.c_str());
  } else {
    ctx.printer.report_warning("Ignoring unknown word `%s' (did you mean `%s'?)", word.c_str(),
                               std::string(guess).c_str());
  }
}

std::int64_t Lexer::Impl::computed_value(int which) {
  ScriptState& state = ctx.state;
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  // stack_top stays within the stack even if it was left out of range.
  const auto below_top = [&state] { return (state.stack_top + kValueStackSize - 1) % kValueStackSize; };
  switch (which) {
    case CW_NOW:
      return ctx.clock.now;
    case CW_RANDOM:
      next_random(state.random_seed);
      state.random_seed &= ~kTopBit;
      return static_cast<std::int64_t>(state.random_seed);
    case CW_SRANDOM:
      return static_cast<std::int64_t>(next_random(state.random_seed));
    case CW_POP:
      state.stack_top = below_top();
      return state.stack[state.stack_top];
    case CW_TOS:
      return state.stack[below_top()];
    default:
      return 0;
  }
}

}  // namespace tks
