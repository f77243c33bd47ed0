#include "render/counter_layer.h"

#include <cinttypes>

#include "render/counter_layout.h"
#include "render/picture_copy.h"
#include "render/true_colour.h"

namespace tks {

namespace {

// Loads head, tail and (when groups are drawn) the group separator before
// anything is measured; with no separator picture, separators are left out.
void prepare_graphics(RunContext& ctx, PictureSet& pictures, const CounterLayout& layout,
                      const DisplayString& ds) {
  pictures.prepare_array_picture(true);
  pictures.load_graphic(GR_HEAD);
  pictures.load_graphic(GR_TAIL);
  const unsigned separators = separator_count(ctx, ds);
  GraphicDef& separator = ctx.state.graphics[static_cast<std::size_t>(layout.separator_id())];
  if (separators != 0) pictures.load_graphic(layout.separator_id());
  if (!(separator.flags & kGraphicAvailable)) {
    ctx.options.omit_separators = 1;
    return;
  }
  separator.flags |= kGraphicUsed;
  if (!ctx.options.omit_separators) {
    ctx.printer.report_debug("Image will contain %i group separator%s", static_cast<int>(separators),
                             separators == 1 ? "" : "s");
  }
}

// Places pictures one after the other along the writing direction.
class LayerPainter {
 public:
  LayerPainter(RunContext& ctx, PictureSet& pictures, CounterLayout& layout, gdImagePtr layer)
      : ctx_(ctx), pictures_(pictures), layout_(layout), layer_(layer) {}

  // Draws Graphic `id` at the current position; `name` names it in the message.
  void draw(int id, const char* name) {
    const GraphicDef& g = layout_.graphic(id);
    const std::int64_t x = layout_.vertical() ? g.cross_offset : position_;
    const std::int64_t y = layout_.vertical() ? position_ : g.cross_offset;
    ctx_.printer.report_debug("Copying %s %s at x = %i, y = %i", name,
                              layout_.vertical() ? "vertically" : "horizontally", static_cast<int>(x),
                              static_cast<int>(y));
    draw_graphic(layer_, pictures_, g, id, x, y);
  }

  void draw_all(const DisplayString& ds) {
    if (layout_.available(GR_HEAD)) {
      draw(GR_HEAD, "head");
      position_ = layout_.kern(KC_HEAD) + layout_.along(layout_.graphic(GR_HEAD));
    }
    int previous = KC_NONE;
    for (int j = 0; j < ds.length; ++j) {
      const int id = CounterLayout::graphic_of(ds.codes[static_cast<std::size_t>(j)]);
      if (id >= 0 && layout_.available(id)) {
        position_ += layout_.kern_between(previous, CounterLayout::class_of(id));
        previous = CounterLayout::class_of(id);
        draw(id, std::string(kGraphics[static_cast<std::size_t>(id)].description).c_str());
        position_ += layout_.along(layout_.graphic(id));
      }
      if (layout_.separator_after(j)) {
        if (previous != KC_NONE) position_ += layout_.kern(layout_.separator_class());
        draw(layout_.separator_id(), "group separator");
        position_ += layout_.along(layout_.graphic(layout_.separator_id()));
        previous = layout_.separator_class();
      }
    }
    if (layout_.available(GR_TAIL)) {
      if (previous != KC_NONE) position_ += layout_.kern(KC_TAIL);
      draw(GR_TAIL, "tail");
    }
  }

 private:
  RunContext& ctx_;            ///< the run: printer for the placement messages
  PictureSet& pictures_;       ///< where the Graphics' pictures are
  CounterLayout& layout_;      ///< kerning, sizes and separator rules
  gdImagePtr layer_;           ///< the picture drawn on
  std::int64_t position_ = 0;  ///< where the next picture goes along the writing direction
};

// Whether any Graphic the layer draws comes from a PNG file: then the layer
// is drawn in true colour, so that the pictures' alpha survives into it.
bool layer_draws_png(const RunContext& ctx, const PictureSet& pictures) {
  for (int id = 0; id <= GR_TAIL; ++id) {
    const bool available = ctx.state.graphics[static_cast<std::size_t>(id)].flags & kGraphicAvailable;
    if (available && draws_from_png(pictures, id)) return true;
  }
  return false;
}

Picture create_layer(RunContext& ctx, const CounterMeasure& measure, bool true_colour) {
  const std::int64_t width = std::max<std::int64_t>(measure.width, 1);
  const std::int64_t height = std::max<std::int64_t>(measure.height, 1);
  ctx.printer.report_debug("Creating counter layer (width = %" PRId64 ", height = %" PRId64 ")", width,
                           height);
  if (!picture_size_allowed(width, height)) {
    // The visit is answered with the 1x1 picture; the admin should learn why.
    ctx.printer.report_warning("Counter image too large (width = %" PRId64 ", height = %" PRId64 ")", width,
                               height);
    return nullptr;
  }
  const ScriptState& st = ctx.state;
  if (true_colour) {
    // Clear throughout; the invisible colour stays what it is in a palette
    // layer: opaque pixels of it are holes, which copy_rectangle leaves out.
    const int invisible = gdTrueColor(static_cast<int>(st.invis_red), static_cast<int>(st.invis_green),
                                      static_cast<int>(st.invis_blue));
    Picture layer = create_true_colour_picture(width, height, invisible | kClear << 24);
    if (layer) gdImageColorTransparent(layer.get(), invisible);
    return layer;
  }
  Picture layer = create_picture(width, height);
  if (!layer) return nullptr;
  const int invisible =
      gdImageColorAllocate(layer.get(), static_cast<int>(st.invis_red), static_cast<int>(st.invis_green),
                           static_cast<int>(st.invis_blue));
  gdImageColorTransparent(layer.get(), invisible);
  return layer;
}

}  // namespace

Picture compose_counter_layer(RunContext& ctx, PictureSet& pictures, DisplayString& ds) {
  if (ctx.state.reverse_digits) reverse_display_string(ds);
  CounterLayout layout(ctx, pictures, ds);
  prepare_graphics(ctx, pictures, layout, ds);
  CounterMeasure measure = layout.measure_with_retry();
  layout.align_across(measure);
  Picture layer = create_layer(ctx, measure, layer_draws_png(ctx, pictures));
  if (layer) LayerPainter(ctx, pictures, layout, layer.get()).draw_all(ds);
  pictures.release_graphic_pictures(GR_TAIL, false);
  return layer;
}

}  // namespace tks
