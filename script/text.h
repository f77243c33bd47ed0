#pragma once
#include <optional>
#include <string>

namespace tks {

/// An owned script text; std::nullopt is the script's `none`.
using Text = std::optional<std::string>;

}  // namespace tks
