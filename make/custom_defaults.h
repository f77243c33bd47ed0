#pragma once
// Make mode: writes a script's settings and pictures as the C sources of a
// customized build's defaults (tksdefaults.h and tksdefaults.c).

#include "script/run_context.h"

namespace tks {

/// Writes tksdefaults.h and tksdefaults.c into the current directory.
void write_custom_defaults(RunContext& ctx);

}  // namespace tks
