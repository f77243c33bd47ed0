#include "render/output_picture.h"

#include <algorithm>
#include <cinttypes>

#include "render/frames.h"
#include "render/palette_blit.h"
#include "render/picture_copy.h"
#include "render/true_colour.h"

namespace tks {

namespace {

// One direction of a shift: a negative flag (up or left) moves the background,
// a positive one (down or right) the layer, growing the inner area as needed;
// then the margin common to both is trimmed.
void shift_one_way(int flag, std::int64_t amount, std::int64_t& background_at, std::int64_t background_size,
                   std::int64_t& layer_at, std::int64_t layer_size, std::int64_t& extent) {
  if (flag < 0) {
    background_at += amount;
    extent = std::max(extent, background_at + background_size);
  } else if (flag > 0) {
    layer_at += amount;
    extent = std::max(extent, layer_at + layer_size);
  }
  if (flag == 0) return;
  const std::int64_t margin = std::min(background_at, layer_at);
  background_at -= margin;
  layer_at -= margin;
  extent -= margin;
}

// The first colour of a tile cut from the array: it fills whatever the copy
// leaves alone. That is the array's transparent colour, so a tile cut from the
// array looks as it does there; for an array without one, the first colour
// the copy meets. -1 when the rectangle misses the array picture.
int first_tile_colour(gdImagePtr array, const GraphicDef& tile) {
  const int clear = gdImageGetTransparent(array);
  if (clear >= 0) return clear;
  const std::int64_t x = std::max(tile.x, 0), y = std::max(tile.y, 0);
  const bool hits = x < std::min<std::int64_t>(std::int64_t{tile.x} + tile.width, gdImageSX(array)) &&
                    y < std::min<std::int64_t>(std::int64_t{tile.y} + tile.height, gdImageSY(array));
  return hits ? gdImageGetPixel(array, static_cast<int>(x), static_cast<int>(y)) : -1;
}

// The tile's rectangle of the array picture as a picture of its own. Only the
// part that can repeat inside the output is kept, which draws the same. Null
// when the rectangle misses the array picture: there is nothing to tile with.
Picture cut_tile(const PictureSet& pictures, const GraphicDef& tile, int output_width, int output_height) {
  gdImagePtr array = pictures.image(GR_ARRAY);
  if (array == nullptr) return nullptr;
  const int first = first_tile_colour(array, tile);
  if (first < 0) return nullptr;
  Picture picture = create_picture(std::min<std::int64_t>(tile.width, output_width),
                                   std::min<std::int64_t>(tile.height, output_height));
  if (!picture) return nullptr;
  const int fill = gdImageColorAllocate(picture.get(), gdImageRed(array, first), gdImageGreen(array, first),
                                        gdImageBlue(array, first));
  if (first == gdImageGetTransparent(array)) gdImageColorTransparent(picture.get(), fill);
  copy_rectangle(picture.get(), array, {tile.x, tile.y, tile.width, tile.height}, 0, 0);
  return picture;
}

class OutputComposer {
 public:
  OutputComposer(RunContext& ctx, PictureSet& pictures, Picture layer)
      : ctx_(ctx), st_(ctx.state), pictures_(pictures), layer_(std::move(layer)) {}

  Picture compose() {
    pictures_.load_graphic(GR_BACKGROUND);
    const bool has_background = graphic(GR_BACKGROUND).flags & kGraphicAvailable;
    inner_ = place_inner(st_, gdImageSX(layer_.get()), gdImageSY(layer_.get()),
                         has_background ? &graphic(GR_BACKGROUND) : nullptr);
    const FrameStyleInfo& frame = kFrameStyles[st_.frame < kFrameStyles.size() ? st_.frame : FS_NONE];
    x0_ = std::int64_t{st_.pad_left} + frame.inset_left;
    y0_ = std::int64_t{st_.pad_top} + frame.inset_top;
    const std::int64_t width = inner_.width + x0_ + st_.pad_right + frame.inset_right;
    const std::int64_t height = inner_.height + y0_ + st_.pad_bottom + frame.inset_bottom;
    if (!picture_size_allowed(width, height)) {
      // Padding alone can ask for hundreds of megabytes: the visit gets the 1x1 picture.
      ctx_.printer.report_warning("Output image too large (width = %" PRId64 ", height = %" PRId64 ")", width,
                                  height);
      ctx_.printer.report_debug("Output image too large (width = %" PRId64 ", height = %" PRId64 ")", width,
                                height);
      return nullptr;
    }
    const bool transparent = frame.may_be_transparent && st_.trans;
    Picture output = draws_png() ? create_true_colour_output(width, height, transparent)
                                 : create_picture(width, height);
    if (!output) return nullptr;
    out_ = output.get();
    if (!gdImageTrueColor(out_)) allocate_fill(transparent);
    if (st_.optimize) {
      copy_layer();
      if (has_background) draw_background();
    }
    draw_frame(out_, st_.frame, {int(st_.bkg_red), int(st_.bkg_green), int(st_.bkg_blue)}, int(width),
               int(height));
    draw_tile(frame, int(width), int(height));
    if (has_background) {
      draw_background();
      if (pictures_.destroy_own_image(GR_BACKGROUND)) ctx_.printer.report_debug("Background image destroyed");
    }
    copy_layer();
    layer_.reset();
    ctx_.printer.report_debug("Counter image destroyed");
    return output;
  }

 private:
  GraphicDef& graphic(int id) { return st_.graphics[static_cast<std::size_t>(id)]; }

  // A counter that draws any PNG picture (in the layer, as background or as
  // tile) is answered in PNG: its output is drawn in true colour. The tile is
  // loaded here, before the output is made, to learn that.
  bool draws_png() {
    pictures_.load_graphic(GR_TILE);
    if (gdImageTrueColor(layer_.get())) return true;
    for (const int id : {GR_BACKGROUND, GR_TILE}) {
      if ((graphic(id).flags & kGraphicAvailable) && draws_from_png(pictures_, id)) return true;
    }
    return false;
  }

  // The true-colour output, filled as the palette one is: with the background
  // colour, or wholly clear when it is transparent. Then the invisible colour
  // is its transparent colour, and opaque pixels of it copied in are holes.
  Picture create_true_colour_output(std::int64_t width, std::int64_t height, bool transparent) {
    const int invisible = gdTrueColor(int(st_.invis_red), int(st_.invis_green), int(st_.invis_blue));
    if (transparent) {
      Picture picture = create_true_colour_picture(width, height, invisible | kClear << 24);
      if (picture) gdImageColorTransparent(picture.get(), invisible);
      return picture;
    }
    return create_true_colour_picture(width, height,
                                      gdTrueColor(int(st_.bkg_red), int(st_.bkg_green), int(st_.bkg_blue)));
  }

  // The first colours: the invisible one when the picture is transparent, then
  // the background colour. The first one allocated fills the new picture.
  void allocate_fill(bool transparent) {
    if (transparent) {
      gdImageColorTransparent(
          out_, gdImageColorAllocate(out_, int(st_.invis_red), int(st_.invis_green), int(st_.invis_blue)));
    }
    gdImageColorAllocate(out_, int(st_.bkg_red), int(st_.bkg_green), int(st_.bkg_blue));
  }

  void copy_layer() {
    copy_rectangle(out_, layer_.get(), {0, 0, gdImageSX(layer_.get()), gdImageSY(layer_.get())},
                   x0_ + inner_.layer_x, y0_ + inner_.layer_y);
  }

  void draw_background() {
    draw_graphic(out_, pictures_, graphic(GR_BACKGROUND), GR_BACKGROUND, x0_ + inner_.background_x,
                 y0_ + inner_.background_y);
  }

  // Covers everything inside the frame's insets with the tile repeated from
  // the picture's origin; the tile's transparent pixels leave what is beneath.
  void draw_tile(const FrameStyleInfo& frame, int width, int height) {
    const GraphicDef& tile = graphic(GR_TILE);
    if (gdImageTrueColor(out_)) {
      draw_true_colour_tile(tile, frame, width, height);
      return;
    }
    Picture cut;
    gdImagePtr picture = pictures_.image(GR_TILE);
    if (tile.flags & kGraphicArrayForm) {
      cut = cut_tile(pictures_, tile, width, height);
      picture = cut.get();
    }
    if (picture == nullptr) return;
    {
      TransparencyLifted lifted(out_);  // the tile's colours are matched here, once
      gdImageSetTile(out_, picture);
      // Matched again as every copy matches them, so that a full palette never
      // makes a tile pixel see-through.
      for (int i = 0; !picture->trueColor && i < picture->colorsTotal; ++i) {
        out_->tileColorMap[i] = resolve_copied_colour(out_, picture->red[i], picture->green[i],
                                                      picture->blue[i], picture->alpha[i], lifted.entry());
      }
    }
    fill_with_tile(out_, frame.inset_left, frame.inset_top, width - frame.inset_right - 1,
                   height - frame.inset_bottom - 1);
    out_->tile = nullptr;  // the tile goes now; gd must not keep pointing at it
    cut.reset();
    destroy_tile();
  }

  // The tile blended over the true-colour output, straight from its own
  // picture or from its rectangle of the array picture.
  void draw_true_colour_tile(const GraphicDef& tile, const FrameStyleInfo& frame, int width, int height) {
    gdImagePtr picture = pictures_.image(GR_TILE);
    Rectangle from{0, 0, picture != nullptr ? gdImageSX(picture) : 0, picture != nullptr ? gdImageSY(picture) : 0};
    if (tile.flags & kGraphicArrayForm) {
      picture = pictures_.image(GR_ARRAY);
      from = {tile.x, tile.y, tile.width, tile.height};
    }
    if (picture == nullptr) return;
    tile_rectangle(out_, picture, from.x, from.y, from.width, from.height, frame.inset_left, frame.inset_top,
                   width - frame.inset_right - 1, height - frame.inset_bottom - 1, gdImageGetTransparent(out_));
    destroy_tile();
  }

  void destroy_tile() {
    pictures_.destroy_own_image(GR_TILE);
    ctx_.printer.report_debug("Tile image destroyed");
  }

  RunContext& ctx_;           ///< the run: printer for the messages
  ScriptState& st_;           ///< the script's layout, colours and Graphics
  PictureSet& pictures_;      ///< background, tile and array pictures
  Picture layer_;             ///< the counter layer, destroyed once copied
  InnerLayout inner_;         ///< places of layer and background inside padding and frame
  std::int64_t x0_ = 0;       ///< left of the inner area: left padding plus inset
  std::int64_t y0_ = 0;       ///< top of the inner area
  gdImagePtr out_ = nullptr;  ///< the output picture being drawn
};

}  // namespace

InnerLayout place_inner(const ScriptState& state, std::int64_t layer_width, std::int64_t layer_height,
                        const GraphicDef* background) {
  InnerLayout inner;
  inner.width = layer_width;
  inner.height = layer_height;
  if (background == nullptr) return inner;
  const std::int64_t bw = background->width;
  const std::int64_t bh = background->height;
  inner.width = std::max(layer_width, bw);
  inner.height = std::max(layer_height, bh);
  inner.background_x = (inner.width - bw) / 2;
  inner.background_y = (inner.height - bh) / 2;
  inner.layer_x = (inner.width - layer_width) / 2;
  inner.layer_y = (inner.height - layer_height) / 2;
  shift_one_way(state.vshift_flag, state.vshift, inner.background_y, bh, inner.layer_y, layer_height,
                inner.height);
  shift_one_way(state.hshift_flag, state.hshift, inner.background_x, bw, inner.layer_x, layer_width,
                inner.width);
  return inner;
}

Picture compose_output_picture(RunContext& ctx, PictureSet& pictures, Picture layer) {
  if (!layer) return nullptr;
  return OutputComposer(ctx, pictures, std::move(layer)).compose();
}

}  // namespace tks
