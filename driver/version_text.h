#pragma once
// The version banner and the usage text, and when they are shown.

#include <optional>
#include <string_view>

#include "script/run_context.h"

namespace tks {

/// The version banner, ending with an empty line.
std::string_view version_banner();
/// The hint that follows the banner when no help was asked for (47 bytes).
std::string_view version_hint();
/// The usage text (689 bytes).
std::string_view usage_text();

/// Writes the banner and the usage to standard error as the options ask.
/// Returns the exit status when the run must end here (0 after -h, 3 for an
/// unknown letter under -l), otherwise nullopt and the run goes on.
std::optional<int> show_version_and_usage(RunContext& ctx);

}  // namespace tks
