#pragma once
// The visitor's cookies and the inhibit rules that decide whether a visit counts.

#include <string>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// Cuts a cookie text into name and value pairs: one entry per "=", names
/// after ";" and the blanks that follow it, values after "=". Text after the
/// last "=" names no entry; when several names precede one "=", the last counts.
std::vector<CookiePair> cut_cookie_text(const std::string& text);

/// Reads HTTP_COOKIE into `ctx.cookies` (called only when a rule tests a cookie).
void look_into_cookie_jar(RunContext& ctx);

/// Sets `ctx.inhibited` from the inhibit list: the last rule that applies decides.
void evaluate_inhibitors(RunContext& ctx);

}  // namespace tks
