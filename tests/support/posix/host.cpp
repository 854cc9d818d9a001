// Native Linux runs: never Wine.
#include "support/host.h"

namespace qn::testing {

bool running_under_wine() { return false; }

}  // namespace qn::testing
