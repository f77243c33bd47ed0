/*
 * Works out how large the counter becomes and where its pictures sit across the writing direction,
 * before anything is drawn. Measuring walks the display string, loads pictures as it meets them
 * and adds up sizes and kerning; if a picture would stick out, kern values are zeroed in the run's
 * state and the walk is repeated. Alignment has to come afterwards, as it needs the final size and
 * the availability flags. Drawing then reads the same state and asks the same kerning and
 * separator rules.
 */
#include "render/counter_layout.h"

#include <algorithm>
#include <climits>

namespace tks {

namespace {

// The classes whose negative kerning is given up first, in this order.
constexpr int kRelaxOrder[] = {KC_DIGITS,  KC_COMMAS,  KC_DOTS,  KC_DASHES, KC_COLONS,
                               KC_PLUSSES, KC_MINUSES, KC_TIMES, KC_ZONES,  KC_SPACES};

int separator_graphic(unsigned separator_class) {
  if (separator_class == KC_COMMAS) return GR_COMMA;
  if (separator_class == KC_DOTS) return GR_DOT;
  return GR_SPACE;
}

int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// The separator's Graphic and class are fixed here, so group_separator must be set beforehand. A
// value outside the kern table becomes KC_SPACES, which keeps kern() within the array.
CounterLayout::CounterLayout(RunContext& ctx, PictureSet& pictures, const DisplayString& ds)
    : ctx_(ctx),
      pictures_(pictures),
      ds_(ds),
      separator_id_(separator_graphic(ctx.state.group_separator)),
      separator_class_(ctx.state.group_separator < kKernClassCount
                           ? static_cast<int>(ctx.state.group_separator)
                           : KC_SPACES) {}

int CounterLayout::graphic_of(char code) {
  // The position in kDefineChars is the Graphic's id. Characters after GR_COMMA's are cut off and
  // so count as unknown.
  const std::size_t id = kDefineChars.substr(0, GR_COMMA + 1).find(code);
  return id == std::string_view::npos ? -1 : static_cast<int>(id);
}

int CounterLayout::class_of(int id) { return kGraphics[static_cast<std::size_t>(id)].kern_class; }

// With dashes at 4, `1-2' gets 4 on both sides of the dash. The first character has nothing before
// it and gets 0.
int CounterLayout::kern_between(int previous, int next) const {
  if (previous == KC_NONE) return 0;
  return kern(next == KC_DIGITS ? previous : next);
}

bool CounterLayout::separator_after(int j) const {
  return j != ds_.length - 1 && !ctx_.options.omit_separators && separator_follows(ctx_, ds_, j);
}

std::int64_t CounterLayout::along(const GraphicDef& graphic) const {
  return vertical() ? graphic.height : graphic.width;
}

std::int64_t CounterLayout::across(const GraphicDef& graphic) const {
  return vertical() ? graphic.width : graphic.height;
}

CounterMeasure CounterLayout::measure() {
  CounterMeasure m;
  std::int64_t& sum = vertical() ? m.height : m.width;
  std::int64_t& cross = vertical() ? m.width : m.height;
  auto take_size = [&](const GraphicDef& g) {
    sum += along(g);
    cross = std::max(cross, across(g));
    m.widest = std::max<std::int64_t>(m.widest, g.width);
    m.tallest = std::max<std::int64_t>(m.tallest, g.height);
  };
  std::int64_t kerning = 0;
  if (available(GR_HEAD)) {
    kerning = kern(KC_HEAD);
    m.width = graphic(GR_HEAD).width;
    m.height = graphic(GR_HEAD).height;
  }
  m.widest = m.width;
  m.tallest = m.height;
  // The loop below adds separators only along the writing direction, so their size across is taken
  // in here, even if none ends up being drawn.
  if (!ctx_.options.omit_separators) {
    m.widest = std::max<std::int64_t>(m.widest, graphic(separator_id_).width);
    m.tallest = std::max<std::int64_t>(m.tallest, graphic(separator_id_).height);
    cross = vertical() ? m.widest : m.tallest;
  }
  int previous = KC_NONE;
  for (int j = 0; j < ds_.length; ++j) {
    const char code = ds_.codes[static_cast<std::size_t>(j)];
    ctx_.printer.report_debug("Digit[%i] = %c", j, code);
    const int id = graphic_of(code);
    if (id >= 0) {
      GraphicDef& g = graphic(id);
      // The flag is set even when loading fails, so a repeated character or another measuring
      // round neither loads nor warns again.
      if (!(g.flags & kGraphicUsed)) {
        pictures_.load_graphic(id);
        g.flags |= kGraphicUsed;
        if (!(g.flags & kGraphicAvailable) && pictures_.found_no_file(id)) report_no_picture(id);
      }
      // Without a picture `previous` stays as it was, so the neighbours are kerned as if they were
      // adjacent.
      if (g.flags & kGraphicAvailable) {
        kerning += kern_between(previous, class_of(id));
        previous = class_of(id);
        take_size(g);
      }
    }
    if (separator_after(j)) {
      if (previous != KC_NONE) kerning += kern(separator_class_);
      previous = separator_class_;
      sum += along(graphic(separator_id_));
    }
  }
  if (available(GR_TAIL)) {
    if (previous != KC_NONE) kerning += kern(KC_TAIL);
    take_size(graphic(GR_TAIL));
  }
  if (previous == KC_NONE) kerning = 0;
  sum += kerning;
  return m;
}

// Must hold only when relax_kerning() has something left to change; otherwise the retry loop would
// not end.
bool CounterLayout::can_relax_kerning() const {
  const std::array<int, kKernClassCount>& kern_values = ctx_.state.kern;
  for (int kern_class : kRelaxOrder) {
    if (kern_values[static_cast<std::size_t>(kern_class)] < 0) return true;
  }
  return kern_values[KC_HEAD] != 0 || kern_values[KC_TAIL] != 0;
}

// Writes to the script state, so drawing later uses the relaxed values as well. Head and tail lose
// positive values too.
void CounterLayout::relax_kerning() {
  std::array<int, kKernClassCount>& kern_values = ctx_.state.kern;
  for (int kern_class : kRelaxOrder) {
    if (kern_values[static_cast<std::size_t>(kern_class)] < 0) {
      kern_values[static_cast<std::size_t>(kern_class)] = 0;
      return;
    }
  }
  kern_values[KC_HEAD] = 0;
  kern_values[KC_TAIL] = 0;
}

void CounterLayout::report_inspector(const char* verdict) {
  if (!ctx_.printer.debug_on()) return;
  // The verdict brings its own punctuation and line end, so it is written straight after an empty
  // report.
  ctx_.printer.report_debug(nullptr);
  ctx_.printer.write_straight(std::string("Inspector Kern ") + verdict + "\n");
}

void CounterLayout::report_no_picture(int id) {
  if (!ctx_.printer.warnings_on()) return;
  const std::string description(kGraphics[static_cast<std::size_t>(id)].description);
  const Text& directory = graphic(GR_DIRECTORY).path;
  if (directory) {
    ctx_.printer.report_warning("No picture for %s in the picture directory `%s'", description.c_str(),
                                directory->c_str());
  } else {
    ctx_.printer.report_warning("No picture for %s (give the script a picture directory: a `#/' line)",
                                description.c_str());
  }
}

CounterMeasure CounterLayout::measure_with_retry() {
  CounterMeasure m = measure();
  bool retried = false;
  // Each round zeroes at least one kern value, so this ends after a dozen rounds at most.
  while (!m.fits() && can_relax_kerning()) {
    report_inspector("says: \"Forget it, Buster!\"");
    ctx_.printer.report_debug("Overriding specified kerning and trying again");
    relax_kerning();
    retried = true;
    m = measure();
  }
  report_inspector(retried ? "says: \"Much better!\"" : "approved.");
  return m;
}

// Needs two passes, because the final offsets depend on the lowest one. With a 20-high digit at 0
// and a comma at -3, they become 3 and 0 and the height grows to 23.
void CounterLayout::align_across(CounterMeasure& measure) {
  std::array<std::int64_t, GR_TAIL + 1> offsets{};
  std::int64_t lowest = INT64_MAX;
  for (int id = 0; id <= GR_TAIL; ++id) {
    if (!available(id)) continue;
    const GraphicDef& g = graphic(id);
    const std::size_t k = static_cast<std::size_t>(class_of(id));
    const int alignment = vertical() ? ctx_.state.halign[k] : ctx_.state.valign[k];
    const std::int64_t room = (vertical() ? measure.width : measure.height) - across(g);
    // Halving rounds down: a room of 5 leaves 2 before the picture and 3 after it.
    const std::int64_t base = alignment < 0 ? 0 : alignment == 0 ? room / 2 : room;
    // An upward shift is subtracted because y grows downwards.
    offsets[static_cast<std::size_t>(id)] =
        vertical() ? base + ctx_.state.hashift[k] : base - ctx_.state.vashift[k];
    lowest = std::min(lowest, offsets[static_cast<std::size_t>(id)]);
  }
  std::int64_t& cross = vertical() ? measure.width : measure.height;
  for (int id = 0; id <= GR_TAIL; ++id) {
    if (!available(id)) continue;
    const std::int64_t offset = offsets[static_cast<std::size_t>(id)] - lowest;
    graphic(id).cross_offset = saturate(offset);
    // Takes the full 64-bit offset, not the saturated one, so that a huge shift still shows in the
    // size create_layer() checks.
    cross = std::max(cross, offset + across(graphic(id)));
  }
}

}  // namespace tks
