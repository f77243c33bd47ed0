#include "writer/script_writer.h"

#include "writer/alignment.h"
#include "writer/sample_header.h"
#include "writer/statements.h"

namespace tks {

void write_head(WriteSession& w) {
  if (w.publish) {
    // A sample script gets its own "#!" line and never the site's cookie.
    w.put(sample_header(w.ctx));
    return;
  }
  const ScriptState& s = w.state;
  if (s.shebang && !s.shebang->empty()) w.putf("#!%s\n", s.shebang->c_str());
  if (s.cookie && !s.cookie->empty()) {
    w.put("cookie = ");
    w.put_quoted(*s.cookie);
    w.put("\n");
  }
}

void settle_before_writing(RunContext& ctx) {
  normalise_horizontal_shifts(ctx.state);
  normalise_vertical_shifts(ctx.state);
  if (ctx.options.publish == 0) return;
  for (int g = 0; g < kGraphicCount; ++g) {
    if (!graphic_defined(ctx.state.graphics[g])) ctx.state.nodefault[g] = 0;
  }
}

std::string write_script(const RunContext& ctx) {
  std::string text;
  WriteSession w(ctx, text);
  // The order is the order of a written script; every statement is read back
  // by the parser, so nothing here may depend on a later line.
  write_head(w);
  write_graphics(w);
  write_portable(w);
  write_secure(w);
  write_bkg(w);
  write_invis(w);
  write_kern(w);
  write_optimize(w);
  write_colorize(w);
  write_trans(w);
  write_frame(w);
  write_pad(w);
  write_group_size(w);
  write_group_separator(w);
  write_expires(w);
  write_orientation(w);
  write_horizontal_alignment(w);
  write_vertical_alignment(w);
  write_vertical_shift(w);
  write_horizontal_shift(w);
  write_reverse(w);
  write_mindigits(w);
  // The inhibit rules have been evaluated by now (ctx.inhibited); the count
  // written at the end depends on them.
  write_inhibit_rules(w);
  write_relay_rules(w);
  write_fork(w);
  write_silent(w);
  write_redirect(w);
  write_text_chars(w);
  write_seconds(w);
  write_time_zone(w);
  write_reset(w);
  write_increment(w);
  write_stamp(w);
  write_count(w);
  return text;
}

}  // namespace tks
