#pragma once
// The script writer: turns the ScriptState back into script text.

#include <string>
#include <string_view>

#include "script/run_context.h"

namespace tks {

/// The whole script text for this run: every setting, the stamp of this
/// visit and the count to store (count + increment unless `ctx.inhibited`
/// or not advancing). Composed in memory; the caller writes it out.
std::string write_script(RunContext& ctx);

/// Appends `text` as a double-quoted script string; returns the bytes appended.
size_t write_quoted(std::string& out, std::string_view text, bool as_path);

}  // namespace tks
