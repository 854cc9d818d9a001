// Toolkit-owned values that document records hold without depending on ImGui: a
// texture handle and the laid-out text of the text area.
#pragma once

#include <cstdint>
#include <memory>

namespace qn::gui {

// A texture uploaded to the renderer; 0 means none.
struct TextureHandle {
  std::uint64_t id = 0;
  int width = 0;
  int height = 0;
};

// Laid-out text (rows, glyph runs); defined by the toolkit layer.
struct Galley;
using GalleyPtr = std::shared_ptr<const Galley>;

}  // namespace qn::gui
