/*
 * Changes together the parts of the script state that depend on each other: the rule lists with
 * their cookie bits, and the step range with the step drawn from it.
 */
#include "script/script_state.h"

#include <utility>

namespace tks {

std::uint64_t next_random(std::uint64_t& seed) {
  seed = seed * 19997u + 2199931u;
  return seed;
}

void ScriptState::add_inhibit_rule(InhibitRule rule) {
  if (rule.is_cookie) rule_flags |= kInhibitTestsCookie;
  inhibit_list.push_back(std::move(rule));
}

void ScriptState::add_relay_rule(RelayRule rule) {
  if (rule.is_cookie) rule_flags |= kRelayTestsCookie;
  relay_list.push_back(std::move(rule));
}

void ScriptState::free_inhibit_list() {
  inhibit_list.clear();
  rule_flags &= ~kInhibitTestsCookie;
}

void ScriptState::free_relay_list() {
  relay_list.clear();
  rule_flags &= ~kRelayTestsCookie;
}

void ScriptState::set_increment_range(std::int64_t a, std::int64_t b) {
  if (a > b) std::swap(a, b);
  increment_low = a;
  increment_high = b;
  if (a == b) {
    increment = a;
  } else {
    next_random(random_seed);
    // Unsigned arithmetic lets wide ranges wrap instead of overflowing. Seed 42 and the range 3 to
    // 7 give the new seed 3039805 and span 5; the remainder 0 makes the step 3.
    const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1u;
    // A span of 0 means the range covers all 2^64 values.
    increment = span != 0 ? static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + random_seed % span)
                          : static_cast<std::int64_t>(random_seed);
  }
  sigma_mode = 0;
}

// Counter values, stamps, the seed and the layout numbers outside `graphics` keep their values.
void ScriptState::clean_up() {
  shebang.reset();
  fork_command.reset();
  cookie.reset();
  redirect_url.reset();
  print_text.reset();
  for (GraphicDef& def : graphics) def = GraphicDef{};
  free_inhibit_list();
  free_relay_list();
}

}  // namespace tks
