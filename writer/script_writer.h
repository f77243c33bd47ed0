#pragma once
// The script writer: turns the ScriptState back into script text.

#include <string>
#include <string_view>

#include "script/run_context.h"

namespace tks {

/// The run's step before its script is written: an alignment offset that
/// every class shares moves nothing and is taken out (the renderer then draws
/// from the same values), and a sample script (-p) keeps every built-in
/// picture allowed for the Graphics it does not define, since its reader gets
/// no picture of ours for them.
void settle_before_writing(RunContext& ctx);

/// The whole script text for this run: every setting, the stamp of this
/// visit and the count to store (count + increment unless `ctx.inhibited`
/// or not advancing). Composed in memory; the caller writes it out. Reads
/// the state as `settle_before_writing` left it.
std::string write_script(const RunContext& ctx);

/// Appends `text` as a double-quoted script string; returns the bytes appended.
size_t write_quoted(std::string& out, std::string_view text, bool as_path);

}  // namespace tks
