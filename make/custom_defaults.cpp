#include "make/custom_defaults.h"

namespace tks {

// Placeholder until make mode lands.
void write_custom_defaults(RunContext& ctx) { ctx.printer.report_debug("Creating new defaults"); }

}  // namespace tks
