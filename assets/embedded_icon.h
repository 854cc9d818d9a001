// The application icon compiled into the program: the 256-pixel PNG (byte for byte the
// largest image of the executable's icon group) and the smaller sizes the window is given.
#pragma once

#include <span>

namespace qn {

std::span<const unsigned char> embedded_icon_png();

// The PNG pictures of the window icon, smallest first, the 256-pixel one last.
std::span<const std::span<const unsigned char>> embedded_window_icon_pngs();

}  // namespace qn
