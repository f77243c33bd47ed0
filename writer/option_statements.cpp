// Statements about the script itself and the output's lifetime.

#include "writer/block_texts.h"
#include "writer/statements.h"

namespace tks {

// A publishing session counts as portable as well, so it has to be excluded separately.
void write_portable(WriteSession& w) {
  if (!w.portable || w.publish) return;
  w.explain(portable_block);
  w.put("portable\n");
}

void write_secure(WriteSession& w) {
  // Tested before anything else, so publishing drops even a changed value: with `secure` at 0
  // nothing is written, where normal mode gives `secure none`.
  if (w.publish) return;
  const bool secure = w.state.secure != 0;
  if (!w.portable && w.state.secure == w.defaults.secure) return;
  w.explain([&] { return secure_block(secure); });
  w.put(secure ? "secure\n" : "secure none\n");
}

void write_optimize(WriteSession& w) {
  if (w.publish) return;
  const bool optimize = w.state.optimize != 0;
  if (!w.portable && w.state.optimize == w.defaults.optimize) return;
  w.explain([&] { return optimize_block(optimize); });
  w.put(optimize ? "optimize\n" : "optimize none\n");
}

void write_expires(WriteSession& w) {
  // `%i` keeps the sign, so -5 comes out as `expires -5`.
  if (w.publish || (!w.portable && w.state.expires == w.defaults.expires)) return;
  w.explain(expires_block);
  w.putf("expires %i\n", w.state.expires);
}

}  // namespace tks
