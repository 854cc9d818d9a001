/*
 * Supplies an empty list, so a loop over it does nothing.
 */
#include "../odd_files.h"

namespace qn::testing {

std::vector<OddReplacement> odd_replacements() { return {}; }

}  // namespace qn::testing
