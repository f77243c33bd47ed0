#pragma once
// What the command line asks of one run, and the run's clock values.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace tks {

/// Bits of `RunOptions::display_request`.
inline constexpr unsigned kShowTime = 1;
inline constexpr unsigned kShowDate = 2;
inline constexpr unsigned kShowZone = 4;

/// Bits of `RunOptions::help_request`.
inline constexpr int kHelpUnknownOption = 1;
inline constexpr int kHelpAsked = 2;

struct RunOptions {
  int gallery = 0;          ///< -g: draw the gallery string instead of the count
  int publish = 0;          ///< -p: write a sample script to standard output
  int omit_separators = 0;  ///< -o: no group separators in the drawing
  int make_mode = 0;        ///< -k: write the custom-defaults sources
  int text_output = 0;      ///< -t: text for server-side includes instead of a GIF
  int help_request = 0;     ///< kHelpUnknownOption | kHelpAsked
  unsigned digits_override = 0;  ///< -0..-9: forced minimum digits; 0 = none
  int local_use = 0;        ///< -l: run by hand, not by a web server
  int show_version = 0;     ///< -v: print the version banner
  int no_compile = 0;       ///< -n and the option rules: the script is not rewritten
  int debug = 0;            ///< -d: debug printer on
  int compile_only = 0;     ///< -c, -p, -k: no drawing
  int elaborate = 0;        ///< -e, -p: comment blocks in the rewritten script
  int warnings = 0;         ///< -w: warning printer on
  int no_redirect = 0;      ///< -r, -l: drop the script's redirect for this run
  int not_silent = 0;       ///< -s, -l: drop the script's `silent` for this run
  unsigned display_request = 0;     ///< kShowTime | kShowDate | kShowZone
  std::int64_t count_override = -1; ///< the number argument; -1 when absent
  std::optional<std::string> script_name;  ///< the file-name argument
  std::string script_base_name;     ///< part of script_name after its last "/" (publish)
};

/// The run's clock values, computed once per run.
struct RunClock {
  std::int64_t now = 0;     ///< seconds since the epoch at the start of the run
  std::tm now_tm{};         ///< broken-down display time
  int zone_hours = 0;       ///< display clock's offset from UTC, hours part
  int zone_minutes = 0;     ///< display clock's offset from UTC, minutes part (0..59)
  int zone_west = 0;        ///< 1 when that offset is west of UTC: keeps the sign when zone_hours is 0
  int week_number = 0;      ///< weeks since Sunday 1997-05-18 of the display clock
};

}  // namespace tks
