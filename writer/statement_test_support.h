#pragma once
// Test support: runs one statement writer on a fresh run and returns its text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "script/environment.h"
#include "script/run_context.h"
#include "writer/script_writer.h"
#include "writer/write_session.h"

namespace tks::testing {

/// The writing modes that decide whether a statement is written.
enum Mode : int {
  WM_NORMAL,    ///< only what differs from the built-in defaults
  WM_PORTABLE,  ///< the script says `portable`
  WM_PUBLISH,   ///< -p (comment blocks left out, to see the statements alone)
};

/// One row of a statement table: a setting and the exact text it gives.
struct StatementCase {
  const char* name;
  Mode mode;
  void (*setup)(RunContext& ctx);
  std::string expected;
};

inline void no_setup(RunContext&) {}

/// A fresh run in `mode`, set up by `setup`, written by `writer` without comment blocks.
inline std::string write_statement(Mode mode, void (*setup)(RunContext&), void (*writer)(WriteSession&)) {
  tks::StringSink out, err;
  MapEnvironment env;
  RunContext ctx(out, err, env);
  if (mode == WM_PORTABLE) ctx.state.portable = 1;
  if (mode == WM_PUBLISH) {
    ctx.options.publish = 1;
    ctx.options.elaborate = 1;
    ctx.state.portable = 1;
  }
  setup(ctx);
  settle_before_writing(ctx);
  std::string text;
  WriteSession session(ctx, text);
  session.elaborate = false;
  writer(session);
  return text;
}

/// Checks every row of a statement table against `writer`.
inline void expect_statements(std::initializer_list<StatementCase> cases, void (*writer)(WriteSession&)) {
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write_statement(c.mode, c.setup, writer), c.expected);
  }
}

}  // namespace tks::testing
