// What a run does besides drawing: the background command, silence, redirect.

#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

namespace {

bool redirect_follows(const WriteSession& w) { return w.portable || w.state.redirect_url.has_value(); }

}  // namespace

void write_fork(WriteSession& w) {
  const Text& command = w.state.fork_command;
  if (!command && (w.publish || !w.portable)) return;
  w.explain(fork_block);
  w.put("fork ");
  if (command) {
    w.put_quoted(*command);
  } else {
    w.put("none");
  }
  w.put("\n");
}

void write_silent(WriteSession& w) {
  if (w.state.silent == 0) return;
  w.explain(silent_block);
  // Without comments, "silent redirect ..." reads as the one intent it is.
  w.put(redirect_follows(w) && !w.elaborate ? "silent " : "silent\n");
}

void write_redirect(WriteSession& w) {
  if (!redirect_follows(w)) return;
  w.explain(redirect_block);
  w.put("redirect ");
  if (const Text& url = w.state.redirect_url) {
    w.put_quoted(*url);
    if (w.state.redirect_mode < 0) w.put("!");
  } else {
    w.put("none");
  }
  w.put("\n");
}

}  // namespace tks
