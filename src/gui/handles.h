// Toolkit-owned values that the document records hold without looking into them: a
// texture and the laid-out text of the text area. The app library, which does not draw,
// names them by declaration only (app/toolkit_handles.h).
#pragma once

#include <cstdint>
#include <memory>

namespace qn::gui {

// A texture uploaded to the renderer, by the renderer's own number.
enum class TextureId : std::uint64_t { None = 0 };

// Laid-out text (rows, glyph runs); defined by the toolkit layer.
struct Galley;
using GalleyPtr = std::shared_ptr<const Galley>;

}  // namespace qn::gui
