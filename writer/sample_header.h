#pragma once
// The header of a published sample script: how to install and use it.

#include <string>

#include "script/run_context.h"

namespace tks {

/// Where the sample text tells new users to get tickard.
inline constexpr const char* kTickardHomeAddress = "https://tickard.example/";

/// The whole header: the "#!" line with its warning, the title (TKSSCRIPTNAME,
/// else the script's base name), the copyright line when TKSAUTHOR is set, and
/// the notes for new users, ending with a frame line and an empty line.
std::string sample_header(const RunContext& ctx);

}  // namespace tks
