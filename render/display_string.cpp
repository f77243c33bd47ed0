#include "render/display_string.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <string_view>

namespace tks {

namespace {

/// Every character once, in the order the gallery shows them.
constexpr std::string_view kGalleryCodes = "0123456789~-;%,><^@";

constexpr char kMinusCode = '<';
constexpr char kPlusCode = '>';
constexpr char kColonCode = '%';
constexpr char kTimeCode = '^';
constexpr char kZoneCode = '@';
constexpr char kCommaCode = ',';

bool is_digit_code(char code) { return code >= '0' && code <= '9'; }

/// Appends codes as long as there is room; returns how many went in.
int append_codes(DisplayString& ds, std::string_view codes) {
  const int room = kDisplayStringMax - ds.length;
  const int taken = std::min(room, static_cast<int>(codes.size()));
  std::copy_n(codes.begin(), taken, ds.codes.begin() + ds.length);
  ds.length += taken;
  return taken;
}

/// The code a print text character stands for, or 0 when it is dropped.
char print_text_code(char c) {
  if (is_digit_code(c)) return c;
  switch (c) {
    case '-':
    case '%':
    case '^':
    case '@':
    case '<':
    case '>':
    case ',':
    case '~':
    case ';':
      return c;
    case '+':
      return kPlusCode;
    case '.':
      return ';';
    case ':':
      return kColonCode;
    case 'T':
      return kTimeCode;
    case 'Z':
      return kZoneCode;
    case ' ':
      return '~';
    default:
      return 0;
  }
}

int format_date(DisplayString& ds, const std::tm& tm) {
  return append_codes(ds, format_text("%i-%.2i-%.2i", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
}

int format_time(DisplayString& ds, const std::tm& tm, bool after_date, bool with_seconds) {
  std::string text = format_text("%s%.2i%%%.2i", after_date ? "^" : "", tm.tm_hour, tm.tm_min);
  if (with_seconds) text += format_text("%%%.2i", tm.tm_sec);
  return append_codes(ds, text);
}

/// The zone as sign, hours and (when not whole) minutes. `west` keeps the
/// sign of offsets under an hour west of UTC, whose hours part is 0.
int format_zone(DisplayString& ds, int hours, int minutes, bool west) {
  if (hours == 0 && minutes == 0) return append_codes(ds, std::string_view(&kZoneCode, 1));
  std::string text =
      hours != 0 && minutes == 0 ? format_text("%+.2i", hours) : format_text("%+.2i%%%02i", hours, minutes);
  if (hours == 0 && west) text[0] = '-';
  if (text[0] == '+') text[0] = kPlusCode;
  if (text[0] == '-') text[0] = kMinusCode;
  return append_codes(ds, text);
}

void build_clock_display(RunContext& ctx, DisplayString& ds) {
  const unsigned request = ctx.options.display_request;
  const RunClock& clock = ctx.clock;
  if (request & kShowDate) format_date(ds, clock.now_tm);
  if (request & kShowTime) format_time(ds, clock.now_tm, (request & kShowDate) != 0, ctx.state.seconds != 0);
  if (request & kShowZone) format_zone(ds, clock.zone_hours, clock.zone_minutes, clock.zone_west != 0);
}

void build_print_display(RunContext& ctx, DisplayString& ds) {
  for (char c : *ctx.state.print_text) {
    if (ds.length == kDisplayStringMax) break;
    if (const char code = print_text_code(c)) ds.codes[ds.length++] = code;
  }
  ctx.state.print_text.reset();
}

void build_count_display(RunContext& ctx, DisplayString& ds) {
  const ScriptState& state = ctx.state;
  const std::int64_t count = state.vars[4];
  // Text output never pads; pictures pad to the minimum digits, sign included.
  const int width =
      ctx.options.text_output ? 1 : static_cast<int>(std::min(static_cast<unsigned>(state.min_digits), 127u));
  append_codes(ds, state.signed_count ? format_text("%0*" PRId64, width, count)
                                      : format_text("%0*" PRIu64, width, static_cast<std::uint64_t>(count)));
  if (ds.codes[0] == '-') {
    ds.codes[0] = kMinusCode;
    ds.sign_position = 1;
  }
  if (state.signed_count) {
    ctx.printer.report_debug("Counter = %" PRId64, count);
  } else {
    ctx.printer.report_debug("Counter = %" PRIu64, static_cast<std::uint64_t>(count));
  }
  ctx.printer.report_debug("Digits = %i", ds.length);
}

/// Number of digit codes: the count's digits, padding included, sign left out.
unsigned digit_count(const DisplayString& ds) {
  return static_cast<unsigned>(std::count_if(ds.codes.begin(), ds.codes.begin() + ds.length, is_digit_code));
}

}  // namespace

DisplayString build_display_string(RunContext& ctx) {
  DisplayString ds;
  if (ctx.options.gallery) {
    append_codes(ds, kGalleryCodes);
    ctx.options.omit_separators = 1;
  } else if (ctx.options.display_request != 0) {
    ctx.options.omit_separators = 1;
    build_clock_display(ctx, ds);
  } else if (ctx.state.print_text) {
    build_print_display(ctx, ds);
    ctx.options.omit_separators = 1;
  } else {
    build_count_display(ctx, ds);
  }
  return ds;
}

void reverse_display_string(DisplayString& ds) {
  std::reverse(ds.codes.begin(), ds.codes.begin() + ds.length);
}

unsigned separator_count(const RunContext& ctx, const DisplayString& ds) {
  if (ctx.options.omit_separators) {
    return static_cast<unsigned>(std::count(ds.codes.begin(), ds.codes.begin() + ds.length, kCommaCode));
  }
  const unsigned group = ctx.state.group_size;
  const unsigned digits = digit_count(ds);
  // A group size of 0 (only a value wider than 32 bits can leave one) groups nothing.
  if (group == 0 || digits == 0) return 0;
  return (digits - 1) / group;
}

bool separator_follows(const RunContext& ctx, const DisplayString& ds, int j) {
  const unsigned group = ctx.state.group_size;
  if (ctx.options.omit_separators || group == 0 || j < 0 || j >= ds.length - 1) return false;
  if (ctx.state.reverse_commas) {
    return ds.codes[j + 1] != kMinusCode && static_cast<unsigned>(j + 1) % group == 0;
  }
  // Groups are counted back from the last digit, which is the last code unless
  // reversed digits put the minus after it; so a negative count is grouped as
  // its positive is, and no separator stands next to the minus.
  const int last_digit =
      ds.codes[static_cast<std::size_t>(ds.length - 1)] == kMinusCode ? ds.length - 2 : ds.length - 1;
  return j < last_digit && ds.codes[static_cast<std::size_t>(j)] != kMinusCode &&
         static_cast<unsigned>(last_digit - j) % group == 0;
}

}  // namespace tks
