#pragma once
// The text of tksdefaults.h: a script's settings as the macros from which a
// customized build takes its initial script state.

#include "script/byte_sink.h"
#include "script/script_state.h"

namespace tks {

/// Writes the whole of tksdefaults.h for `state`: comment block, include
/// guard and one macro per setting, in the order a customized build reads them.
void write_defaults_header(ByteSink& out, const ScriptState& state);

}  // namespace tks
