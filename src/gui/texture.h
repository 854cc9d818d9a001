// Textures uploaded to the renderer from RGBA pixels (the logo), drawn with ImGui::Image.
// Needs the runner's OpenGL context to be current (inside the creator and frames).
#pragma once

#include "gui/handles.h"
#include "gui/image.h"

namespace qn::gui {

struct TextureOptions {
  bool linear = true;  // linear filtering for magnification and minification, else nearest
};

// Clamped edges, no mipmaps. None when the picture is empty or no renderer is running.
TextureId upload_texture(const RgbaImage& image, TextureOptions options = {});
// Frees the texture and makes the handle None.
void free_texture(TextureId& texture);

// The value ImGui::Image and ImDrawList::AddImage take.
void* imgui_texture_id(TextureId texture);

}  // namespace qn::gui
