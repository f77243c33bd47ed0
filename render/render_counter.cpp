#include "render/render_counter.h"

#include "render/counter_painter.h"
#include "render/display_string.h"
#include "render/http_gif.h"
#include "render/http_headers.h"
#include "render/http_png.h"
#include "render/relay_rules.h"
#include "render/text_output.h"

namespace tks {

namespace {

/// Sends the visitor on when a relay rule says so; true when that was the answer.
bool relay_visitor(RunContext& ctx) {
  const Text url = choose_relay_url(ctx);
  if (!url) return false;
  ctx.printer.report_debug("Relaying to `%s'", header_safe_url(*url).c_str());
  ctx.out << location_header(*url) << '\n';
  ctx.out.flush();
  return true;
}

/// The redirect line and silence; true when nothing more is to be written.
bool redirect_or_stay_silent(RunContext& ctx) {
  const ScriptState& state = ctx.state;
  if (state.redirect_url) {
    ctx.printer.report_debug("Redirecting to `%s'", header_safe_url(*state.redirect_url).c_str());
    ctx.out << location_header(*state.redirect_url);
    if (state.silent) ctx.out << '\n';
  }
  if (!state.silent) return false;
  ctx.out.flush();
  ctx.printer.report_debug("My mouth is sealed");
  return true;
}

// A counter drawn from PNG pictures is answered in PNG. Encoded before the
// headers are written: when it cannot be, the answer is the 1x1 GIF.
bool write_png_answer(RunContext& ctx, gdImagePtr picture) {
  const std::string png = encode_png(picture);
  if (png.empty()) return false;
  if (!ctx.options.local_use) ctx.out << picture_headers(ctx.state.expires, ctx.clock.now, kPngType);
  ctx.out.write(png);
  ctx.out.flush();
  return true;
}

void write_picture_answer(RunContext& ctx, DisplayString& ds) {
  CounterPainter painter(ctx);
  gdImagePtr picture = painter.paint(ds);
  if (picture != nullptr && gdImageTrueColor(picture)) {
    if (write_png_answer(ctx, picture)) {
      painter.finish();
      return;
    }
    picture = nullptr;
  }
  if (!ctx.options.local_use) ctx.out << picture_headers(ctx.state.expires, ctx.clock.now);
  // A picture that could not be made (out of memory) still gets an answer: the 1x1 GIF.
  write_gif(ctx.out, picture);
  painter.finish();
}

}  // namespace

void render_counter(RunContext& ctx) {
  if (relay_visitor(ctx) || redirect_or_stay_silent(ctx)) return;
  DisplayString ds = build_display_string(ctx);
  if (ctx.options.text_output) {
    write_text_output(ctx, ds);
    return;
  }
  write_picture_answer(ctx, ds);
}

}  // namespace tks
