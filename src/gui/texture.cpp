// Texture upload through OpenGL 1.1 calls, which every GL context offers without a
// loader. GLFW's header brings in the system's GL header on both platforms.
#include "gui/texture.h"

#include <GLFW/glfw3.h>

#include <cstdint>

namespace qn::gui {

TextureId upload_texture(const RgbaImage& image, TextureOptions options) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4 ||
      glfwGetCurrentContext() == nullptr) {
    return {};
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint filter = options.linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // GL_CLAMP_TO_EDGE is GL 1.2; its value is fixed, so spell it out for headers that
  // stop at 1.1 (Windows).
  constexpr GLint CLAMP_TO_EDGE = 0x812F;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return static_cast<TextureId>(id);
}

void free_texture(TextureId& texture) {
  if (texture != TextureId::None && glfwGetCurrentContext() != nullptr) {
    const auto id = static_cast<GLuint>(texture);
    glDeleteTextures(1, &id);
  }
  texture = TextureId::None;
}

void* imgui_texture_id(TextureId texture) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(texture));
}

}  // namespace qn::gui
