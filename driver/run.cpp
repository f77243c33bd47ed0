#include "driver/run.h"

namespace tks {

// Placeholder until the run sequence lands.
int run_tickard(const std::vector<std::string>&, std::ostream&, std::ostream&, const Environment&, const Clock&) {
  return 0;
}

}  // namespace tks
