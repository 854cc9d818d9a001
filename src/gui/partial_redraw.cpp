/*
 * Repaints only the rectangles found by comparing a UI frame's tile hashes with those of the frame
 * before, then shows the result in the window. draw_frame runs first and leaves its rectangles in
 * last_damage, which present_frame reads; both need the window's GL context to be current. The
 * picture kept between frames is an offscreen texture, blitted whole into the back buffer, or the
 * back buffer itself when in_back_buffer is set. shown_valid ties the stored hashes to that
 * picture: where the picture is lost it is cleared, and the next draw_frame repaints everything.
 */
#include "gui/partial_redraw.h"

#include <GLFW/glfw3.h>

#include <memory>

#include "backends/imgui_impl_opengl3.h"
#include "gui/partial_present.h"

namespace qn::gui {

// OpenGL 3.0's framebuffer objects, looked up through GLFW: Windows' opengl32 exports
// only OpenGL 1.1, and the values below are fixed by the standard.
struct FramebufferCalls {
  void (*gen_framebuffers)(GLsizei, GLuint*);
  void (*delete_framebuffers)(GLsizei, const GLuint*);
  void (*bind_framebuffer)(GLenum, GLuint);
  void (*framebuffer_texture_2d)(GLenum, GLenum, GLenum, GLuint, GLint);
  GLenum (*check_framebuffer_status)(GLenum);
  void (*blit_framebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
};

namespace {

constexpr GLenum FRAMEBUFFER_TARGET = 0x8D40;
constexpr GLenum READ_FRAMEBUFFER_TARGET = 0x8CA8;
constexpr GLenum DRAW_FRAMEBUFFER_TARGET = 0x8CA9;
constexpr GLenum FIRST_COLOUR_ATTACHMENT = 0x8CE0;
constexpr GLenum FRAMEBUFFER_IS_COMPLETE = 0x8CD5;
constexpr GLenum RGBA8_TEXTURE_FORMAT = 0x8058;
constexpr GLenum BGRA_PIXEL_ORDER = 0x80E1;

template <typename Call>
bool look_up(Call& call, const char* name) {
  call = reinterpret_cast<Call>(glfwGetProcAddress(name));
  return call != nullptr;
}

// Gives null unless all six functions are found, so one null check covers them. look_up stands
// left of && so that it still runs after an earlier miss.
std::shared_ptr<const FramebufferCalls> framebuffer_calls() {
  auto calls = std::make_shared<FramebufferCalls>();
  FramebufferCalls& storage = *calls;
  bool found = look_up(storage.gen_framebuffers, "glGenFramebuffers");
  found = look_up(storage.delete_framebuffers, "glDeleteFramebuffers") && found;
  found = look_up(storage.bind_framebuffer, "glBindFramebuffer") && found;
  found = look_up(storage.framebuffer_texture_2d, "glFramebufferTexture2D") && found;
  found = look_up(storage.check_framebuffer_status, "glCheckFramebufferStatus") && found;
  found = look_up(storage.blit_framebuffer, "glBlitFramebuffer") && found;
  return found ? calls : nullptr;
}

// Needs redraw.calls to be set. A name of 0 means not created, so this also works before the first
// creation and after a failed one. The stored hashes described the deleted picture, hence
// shown_valid is cleared as well.
void release_offscreen(PartialRedraw& redraw) {
  const FramebufferCalls& gl = *redraw.calls;
  if (redraw.framebuffer != 0) gl.delete_framebuffers(1, &redraw.framebuffer);
  if (redraw.colour != 0) glDeleteTextures(1, &redraw.colour);
  redraw.framebuffer = 0;
  redraw.colour = 0;
  redraw.width = 0;
  redraw.height = 0;
  redraw.shown_valid = false;
}

// The offscreen picture at the framebuffer's size; false when the driver refuses one.
bool ensure_offscreen(PartialRedraw& redraw, int width, int height) {
  if (redraw.framebuffer != 0 && redraw.width == width && redraw.height == height) return true;
  const FramebufferCalls& gl = *redraw.calls;
  release_offscreen(redraw);
  // Blue first, as window buffers are: Mesa picks the texture's layout from the upload
  // format, and llvmpipe's blending rounds red and blue alike only in the same layout,
  // so this keeps the pixels of drawing into the window itself.
  GLint previous = 0;
  // The 2D texture binding found here is put back after the upload, so creating the picture leaves
  // it unchanged for other drawing code.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &redraw.colour);
  glBindTexture(GL_TEXTURE_2D, redraw.colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, RGBA8_TEXTURE_FORMAT, width, height, 0, BGRA_PIXEL_ORDER, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  gl.gen_framebuffers(1, &redraw.framebuffer);
  gl.bind_framebuffer(FRAMEBUFFER_TARGET, redraw.framebuffer);
  gl.framebuffer_texture_2d(FRAMEBUFFER_TARGET, FIRST_COLOUR_ATTACHMENT, GL_TEXTURE_2D, redraw.colour, 0);
  const bool complete = gl.check_framebuffer_status(FRAMEBUFFER_TARGET) == FRAMEBUFFER_IS_COMPLETE;
  gl.bind_framebuffer(FRAMEBUFFER_TARGET, 0);
  // Releasing sets the framebuffer name back to 0, so the size check at the top cannot match and
  // the next frame tries again.
  if (!complete) {
    release_offscreen(redraw);
    return false;
  }
  redraw.width = width;
  redraw.height = height;
  return true;
}

// Rectangles count rows from the top, GL from the bottom: in a framebuffer 600 high, top 100 and
// bottom 150 become y 450 and height 50. The scissor test must be on, or glClear wipes the whole
// target.
void clear_rect(const PixelRect& rect, int framebuffer_height) {
  glScissor(rect.left, framebuffer_height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The whole frame straight into the window, for drivers without framebuffer objects.
void draw_whole(const ImDrawData& frame, int width, int height, const std::array<float, 4>& background) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background[0], background[1], background[2], background[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(&frame));
}

}  // namespace

bool draw_frame(PartialRedraw& redraw, const ImDrawData& frame, int framebuffer_width, int framebuffer_height,
                const std::array<float, 4>& background, bool everything, bool copy_anyway) {
  if (framebuffer_width <= 0 || framebuffer_height <= 0) return false;
  // A failed lookup is remembered too, so it is not repeated every frame.
  if (!redraw.looked_up) {
    redraw.calls = framebuffer_calls();
    redraw.looked_up = true;
  }
  const bool offscreen = !redraw.in_back_buffer;
  if (offscreen &&
      (redraw.calls == nullptr || !ensure_offscreen(redraw, framebuffer_width, framebuffer_height))) {
    draw_whole(frame, framebuffer_width, framebuffer_height, background);
    redraw.last_damage = {PixelRect{0, 0, framebuffer_width, framebuffer_height}};
    return true;
  }
  TileHashes next = hash_tiles(frame, framebuffer_width, framebuffer_height);
  // The hashes are made from the frame and its size alone, so a changed background has to be
  // compared separately.
  if (everything || !redraw.shown_valid || background != redraw.background) {
    redraw.last_damage = {PixelRect{0, 0, framebuffer_width, framebuffer_height}};
  } else {
    redraw.last_damage = damaged_rects(redraw.shown, next);
  }
  redraw.shown = std::move(next);
  redraw.shown_valid = true;
  redraw.background = background;
  // False means there is nothing new to present. With copy_anyway an undamaged offscreen picture
  // is still blitted to the window.
  if (redraw.last_damage.empty() && !copy_anyway) return false;

  if (offscreen) redraw.calls->bind_framebuffer(FRAMEBUFFER_TARGET, redraw.framebuffer);
  if (!redraw.last_damage.empty()) {
    glViewport(0, 0, framebuffer_width, framebuffer_height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(background[0], background[1], background[2], background[3]);
    // Old pixels go first, since translucent shapes would otherwise blend over the previous
    // frame's.
    for (const PixelRect& rect : redraw.last_damage) clear_rect(rect, framebuffer_height);
    select_damaged(frame, framebuffer_width, framebuffer_height, redraw.last_damage, redraw.selection);
    ImGui_ImplOpenGL3_RenderDrawData(&redraw.selection.draw_data);
  }
  // A blit is clipped by the scissor box too; with the test left on, only part of the picture
  // would reach the window.
  glDisable(GL_SCISSOR_TEST);
  if (!offscreen) return true;
  // The back buffer's content after a swap is not defined: the whole picture goes over.
  const FramebufferCalls& gl = *redraw.calls;
  gl.bind_framebuffer(READ_FRAMEBUFFER_TARGET, redraw.framebuffer);
  gl.bind_framebuffer(DRAW_FRAMEBUFFER_TARGET, 0);
  gl.blit_framebuffer(0, 0, framebuffer_width, framebuffer_height, 0, 0, framebuffer_width,
                      framebuffer_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.bind_framebuffer(FRAMEBUFFER_TARGET, 0);
  return true;
}

bool present_frame(PartialRedraw& redraw, GLFWwindow* window, int framebuffer_width, int framebuffer_height) {
  const bool resized =
      framebuffer_width != redraw.presented_width || framebuffer_height != redraw.presented_height;
  // Copying parts relies on the window already showing a full frame of this size, so a new size
  // goes through a swap first.
  if (redraw.in_back_buffer && !resized) {
    present_part(window, redraw.last_damage, framebuffer_height);
    return false;
  }
  glfwSwapBuffers(window);
  redraw.presented_width = framebuffer_width;
  redraw.presented_height = framebuffer_height;
  if (!redraw.in_back_buffer) return false;
  // The swap leaves the back buffer undefined, and here it was the only copy of the picture. True
  // reports that loss; the offscreen texture survives a swap, so that mode returned false above.
  redraw.shown_valid = false;
  return true;
}

}  // namespace qn::gui
