#pragma once
// The counter as text, for server-side includes.

#include "render/display_string.h"
#include "script/byte_sink.h"

namespace tks {

/// Writes one character of the counter text: as HTML (entities for blanks,
/// markup and the characters that server-side includes or templates might
/// read) unless `local_use`, when it goes out unchanged. A zero writes nothing.
void put_text_char(ByteSink& out, char c, bool local_use);

/// Writes the display string as text, as built (never reversed), with group
/// separators and the script's text characters; preceded by a Content-Type
/// header unless run by hand. No line end follows the last character.
void write_text_output(RunContext& ctx, const DisplayString& ds);

}  // namespace tks
