// Windows: WGL has no way to show part of a back buffer; frames are swapped whole.
#include "gui/partial_present.h"

namespace qn::gui {

bool can_present_part(GLFWwindow* /*window*/) { return false; }

void present_part(GLFWwindow* /*window*/, const std::vector<PixelRect>& /*rects*/,
                  int /*framebuffer_height*/) {}

}  // namespace qn::gui
