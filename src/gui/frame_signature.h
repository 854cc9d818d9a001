// A fingerprint of a frame's draw lists: two frames with the same signature put the
// same pixels on the screen, so the second need not be rendered and shown again.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace qn::gui {

// Covers the display rectangle and scale, and every command list's vertices, indices
// and commands (clip rectangle, texture, element range). Textures are named by id only:
// whoever changes a texture's pixels must draw the next frame anyway.
std::uint64_t draw_data_signature(const ImDrawData& draw_data);

}  // namespace qn::gui
