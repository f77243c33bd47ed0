#pragma once
// The statement parser: fills the ScriptState from the script's statements.

#include "script/lexer.h"

namespace tks {

/// How a statement or block ended.
enum ParseResult {
  PR_DONE = 0,   ///< parsed to its end
  PR_ABORT = 1,  ///< a statement was cut off by the end of input
  PR_EOF = 2,    ///< the input ended inside a block
  PR_END = 3,    ///< a block's closing `}` was read
};

/// Parses the whole script that `lexer` reads; 0 when it parsed to its end.
int parse_script(RunContext& ctx, Lexer& lexer);

}  // namespace tks
