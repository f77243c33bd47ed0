#pragma once
// The renderer's entry: the visit's answer on standard output.

#include "script/run_context.h"

namespace tks {

/// Writes the relay, redirect, GIF with headers or text for this visit to `ctx.out`.
void render_counter(RunContext& ctx);

}  // namespace tks
