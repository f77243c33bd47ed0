// Output statements: print, redirect, the background command and its cookie.

#include "script/parser_internal.h"

namespace tks {

// print text [!] | print none|default   (the old text goes even when the statement is malformed)
ParseResult Parser::parse_print() {
  if (storing()) {
    state_.print_text.reset();
    state_.print_sets_count = 0;
  }
  const int token = next();
  if (is_none_or_default(token)) return PR_DONE;
  if (!is_text(token)) return reject(token, "Expected a string, environment variable, or command");
  if (storing()) state_.print_text = copy_token_text();
  const int mark = next();
  if (mark == '!') {
    if (storing()) state_.print_sets_count = 1;
  } else {
    unread(mark);
  }
  return PR_DONE;
}

// redirect text [!] | redirect none|default   (the old URL goes even when the statement is malformed)
ParseResult Parser::parse_redirect() {
  if (storing()) {
    state_.redirect_url.reset();
    state_.redirect_mode = 0;
  }
  const int token = next();
  if (is_none_or_default(token)) return PR_DONE;
  if (!is_text(token)) return reject(token, "Expected `none' or URL");
  if (storing()) state_.redirect_url = copy_token_text();
  const int mark = next();
  if (mark != '!') unread(mark);
  if (storing() && state_.redirect_url) state_.redirect_mode = mark == '!' ? -1 : 1;
  return PR_DONE;
}

// cookie =|:= text | cookie none   (the old cookie goes even when the statement is malformed)
ParseResult Parser::parse_cookie() {
  if (storing()) state_.cookie.reset();
  const int token = next();
  if (token == TK_NONE) return PR_DONE;
  if (token != '=' && token != TK_ASSIGN) return reject(token, "Expected `='");
  const int text = next();
  if (!is_text(text)) return reject(text, "Expected cookie string");
  if (storing()) state_.cookie = copy_token_text();
  return PR_DONE;
}

// fork text | fork none|default   (a malformed statement keeps the old command)
ParseResult Parser::parse_fork() {
  const int token = next();
  if (!is_text(token) && !is_none_or_default(token)) return reject(token, "Expected script path or `none'");
  if (!storing()) return PR_DONE;
  if (is_text(token)) {
    state_.fork_command = copy_token_text();
  } else {
    state_.fork_command.reset();
  }
  return PR_DONE;
}

}  // namespace tks
