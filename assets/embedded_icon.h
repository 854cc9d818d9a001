// The application icon compiled into the program: the 256-pixel PNG, also the first
// image of the executable's icon group.
#pragma once

#include <span>

namespace qn {

std::span<const unsigned char> embedded_icon_png();

}  // namespace qn
