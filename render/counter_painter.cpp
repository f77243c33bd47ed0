/*
 * Composes the counter layer, moves it into the output composition and keeps the result, so
 * callers hold only a borrowed pointer. finish() reports the destruction only when a picture was
 * made, but releases the source pictures either way.
 */
#include "render/counter_painter.h"

#include "render/counter_layer.h"
#include "render/output_picture.h"

namespace tks {

struct CounterPainter::Impl {
  explicit Impl(RunContext& run) : ctx(run), pictures(run) {}

  RunContext& ctx;      ///< the run being drawn
  PictureSet pictures;  ///< the Graphics' pictures, released by finish()
  Picture output;       ///< the finished picture, until finish()
};

CounterPainter::CounterPainter(RunContext& ctx) : impl_(std::make_unique<Impl>(ctx)) {}

// Defaulted here, not in the header, because unique_ptr needs the complete Impl to delete it.
CounterPainter::~CounterPainter() = default;

gdImagePtr CounterPainter::paint(DisplayString& ds) {
  Picture layer = compose_counter_layer(impl_->ctx, impl_->pictures, ds);
  impl_->output = compose_output_picture(impl_->ctx, impl_->pictures, std::move(layer));
  return impl_->output.get();
}

void CounterPainter::finish() {
  if (impl_->output) {
    impl_->output.reset();
    impl_->ctx.printer.report_debug("Output image destroyed");
  }
  impl_->pictures.release_graphic_pictures(GR_DIRECTORY, true);
}

}  // namespace tks
