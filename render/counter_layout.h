#pragma once
// Measuring a counter before it is drawn: the running sizes with kerning and
// group separators, the retry that gives up negative kerning until everything
// fits, and the placement of each picture across the writing direction.

#include <cstdint>

#include "render/display_string.h"
#include "render/picture_set.h"

namespace tks {

/// The counter's size as measured.
struct CounterMeasure {
  std::int64_t width = 0;    ///< P: running sum across a horizontal counter, maximum in a vertical one
  std::int64_t height = 0;   ///< O: running maximum in a horizontal counter, sum in a vertical one
  std::int64_t widest = 0;   ///< width of the widest single picture met
  std::int64_t tallest = 0;  ///< height of the tallest single picture met

  /// No picture sticks out of the counter.
  bool fits() const { return width >= widest && height >= tallest; }
};

/// The layout rules shared by measuring and drawing one counter.
class CounterLayout {
 public:
  /// `ds` must stay alive and unchanged while the layout is used.
  CounterLayout(RunContext& ctx, PictureSet& pictures, const DisplayString& ds);

  /// Measures, giving up negative kern values one at a time (and reporting it
  /// when debugging) until every picture fits; loads the Graphics on first use.
  CounterMeasure measure_with_retry();
  /// Sets the `cross_offset` of every available Graphic 0..20 and widens the
  /// size across to hold them.
  void align_across(CounterMeasure& measure);

  /// Graphic drawing display-string code `code`, or -1 for an unknown code.
  static int graphic_of(char code);
  /// Kern class of Graphic 0..20.
  static int class_of(int id);
  /// The kerning put before a picture of class `next` after one of class
  /// `previous` (none: KC_NONE): the later class's, or the earlier one's
  /// before a digit.
  int kern_between(int previous, int next) const;
  /// Kern value of one class.
  int kern(int kern_class) const { return ctx_.state.kern[static_cast<std::size_t>(kern_class)]; }
  /// Whether a group separator is drawn after position `j`.
  bool separator_after(int j) const;
  /// Size of a Graphic along and across the writing direction.
  std::int64_t along(const GraphicDef& graphic) const;
  std::int64_t across(const GraphicDef& graphic) const;

  int separator_id() const { return separator_id_; }
  int separator_class() const { return separator_class_; }
  bool vertical() const { return ctx_.state.vertical != 0; }
  GraphicDef& graphic(int id) { return ctx_.state.graphics[static_cast<std::size_t>(id)]; }
  bool available(int id) { return (graphic(id).flags & kGraphicAvailable) != 0; }

 private:
  CounterMeasure measure();
  /// Whether some kerning is left to give up: a negative value, or head or tail.
  bool can_relax_kerning() const;
  /// Sets the first negative kern value to 0 (digits, commas, dots, dashes,
  /// colons, plusses, minuses, times, zones, spaces); with none, head and tail.
  void relax_kerning();
  void report_inspector(const char* verdict);
  /// With -w: a character of the count has no picture at all, so the counter
  /// comes out blank where it stands (often a single pixel in all).
  void report_no_picture(int id);

  RunContext& ctx_;          ///< the run: state, options and printer
  PictureSet& pictures_;     ///< loads the Graphics met while measuring
  const DisplayString& ds_;  ///< what is drawn
  int separator_id_;         ///< Graphic drawn between digit groups
  int separator_class_;      ///< kern class of the group separator
};

}  // namespace tks
