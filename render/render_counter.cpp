#include "render/render_counter.h"

namespace tks {

// Placeholder until the renderer lands: answers nothing.
void render_counter(RunContext&) {}

}  // namespace tks
