#pragma once
// The relay and serve rules: whether this visitor is sent elsewhere.

#include "script/run_context.h"

namespace tks {

/// Whether `rule`'s test holds for this visit: a cookie of the jar, or an
/// environment variable, compared with the rule's value. The prefix form here
/// asks that the rule's value begin with the visitor's text (the reverse of
/// the inhibit rules).
bool relay_test_holds(const RunContext& ctx, const RelayRule& rule);

/// The URL the relay rules send this visitor to: that of the last rule that
/// fired, or none when no rule fired or the last one to fire was a serve rule.
Text choose_relay_url(const RunContext& ctx);

}  // namespace tks
