#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tks {

/// An admin's setting of a time in whole seconds (a variable of the program's
/// own environment): `text` as a decimal number from 0 to `most`, nothing
/// else around it; nullopt when it is not such a number, so that the caller
/// takes its default.
std::optional<std::int64_t> read_whole_seconds(std::string_view text, std::int64_t most);

}  // namespace tks
