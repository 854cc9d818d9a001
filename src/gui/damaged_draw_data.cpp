/*
 * Cuts a frame's draw data down to the triangles that touch damaged rectangles, so only those
 * areas need drawing again. select_damaged walks the lists and commands in their order, and
 * Selector copies the surviving triangles into lists kept in DamagedDrawData, turning positions
 * into framebuffer pixels on the way. The result points into that object, so it holds only until
 * the next call with it or its end.
 */
#include "gui/damaged_draw_data.h"

namespace qn::gui {
namespace {

// A command list's indices are 16-bit unless ImGui is built with 32-bit ones.
constexpr int MAX_LIST_VERTICES = sizeof(ImDrawIdx) == 2 ? 65536 : (1 << 30);

struct Selector {
  const ImDrawData& frame;
  DamagedDrawData& out;
  ImDrawList* list = nullptr;
  ImDrawCmd command;

  // Takes the next pooled list, adding one only when all are in use; resize(0) empties the buffers
  // but keeps their memory for later frames.
  void start_list(int source_vertices) {
    if (out.used.size() == out.lists.size()) out.lists.push_back(std::make_unique<ImDrawList>(nullptr));
    list = out.lists[out.used.size()].get();
    list->CmdBuffer.resize(0);
    list->IdxBuffer.resize(0);
    list->VtxBuffer.resize(0);
    out.used.push_back(list);
    // Copied indices belong to one output list, so each new list starts with no vertex known.
    out.remap.assign(static_cast<std::size_t>(source_vertices), -1);
  }

  // Leaves VtxOffset at 0, because vertex() returns indices counted from the output list's start.
  void open_command(const ImDrawCmd& source, const PixelRect& clip) {
    command = ImDrawCmd();
    command.ClipRect = ImVec4(static_cast<float>(clip.left), static_cast<float>(clip.top),
                              static_cast<float>(clip.right), static_cast<float>(clip.bottom));
    command.TextureId = source.TextureId;
    command.IdxOffset = static_cast<unsigned int>(list->IdxBuffer.Size);
  }

  void close_command() {
    if (command.ElemCount > 0) list->CmdBuffer.push_back(command);
  }

  // The source vertex in framebuffer pixels, once per output list.
  ImDrawIdx vertex(const ImDrawList& source, unsigned int index) {
    int& at = out.remap[index];
    if (at < 0) {
      ImDrawVert v = source.VtxBuffer.Data[index];
      // With DisplayPos.x 100 and a scale of 1.5, x 110 becomes 15.
      v.pos.x = (v.pos.x - frame.DisplayPos.x) * frame.FramebufferScale.x;
      v.pos.y = (v.pos.y - frame.DisplayPos.y) * frame.FramebufferScale.y;
      at = list->VtxBuffer.Size;
      list->VtxBuffer.push_back(v);
    }
    return static_cast<ImDrawIdx>(at);
  }
};

}  // namespace

void select_damaged(const ImDrawData& frame, int framebuffer_width, int framebuffer_height,
                    const std::vector<PixelRect>& damage, DamagedDrawData& out) {
  out.used.clear();
  const PixelRect screen{0, 0, framebuffer_width, framebuffer_height};
  Selector selector{frame, out};
  for (int n = 0; n < frame.CmdListsCount; ++n) {
    const ImDrawList& source = *frame.CmdLists[n];
    selector.list = nullptr;
    for (const ImDrawCmd& cmd : source.CmdBuffer) {
      // A callback cannot be replayed in pixels; a frame with one is damaged everywhere
      // (hash_tiles), and the editor adds none.
      if (cmd.UserCallback != nullptr) continue;
      const PixelRect scissor = intersect(command_scissor(frame, cmd, framebuffer_height), screen);
      if (scissor.empty()) continue;
      const ImDrawIdx* indices = source.IdxBuffer.Data + cmd.IdxOffset;
      // Each rectangle gets its own command, so a triangle crossing two is drawn under both clips;
      // overlapping rectangles would blend their shared pixels twice.
      for (const PixelRect& rect : damage) {
        const PixelRect clip = intersect(scissor, rect);
        if (clip.empty()) continue;
        if (selector.list == nullptr) selector.start_list(source.VtxBuffer.Size);
        selector.open_command(cmd, clip);
        for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
          const unsigned int a = cmd.VtxOffset + indices[i];
          const unsigned int b = cmd.VtxOffset + indices[i + 1];
          const unsigned int c = cmd.VtxOffset + indices[i + 2];
          PixelRect bounds;
          if (!triangle_bounds(frame, &source.VtxBuffer.Data[a].pos.x, &source.VtxBuffer.Data[b].pos.x,
                               &source.VtxBuffer.Data[c].pos.x, bounds) ||
              intersect(bounds, clip).empty())
            continue;
          // Room for three new vertices is required even if some are already copied. With 16-bit
          // indices, 65533 vertices still admit a triangle (last index 65535), while 65534 start a
          // new list; the command is closed first and reopened with the same clip.
          if (selector.list->VtxBuffer.Size + 3 > MAX_LIST_VERTICES) {
            selector.close_command();
            selector.start_list(source.VtxBuffer.Size);
            selector.open_command(cmd, clip);
          }
          ImDrawList& list = *selector.list;
          list.IdxBuffer.push_back(selector.vertex(source, a));
          list.IdxBuffer.push_back(selector.vertex(source, b));
          list.IdxBuffer.push_back(selector.vertex(source, c));
          selector.command.ElemCount += 3;
        }
        selector.close_command();
      }
    }
  }

  ImDrawData& data = out.draw_data;
  data.Clear();
  data.Valid = true;
  data.CmdLists = out.used.data();
  data.CmdListsCount = static_cast<int>(out.used.size());
  for (const ImDrawList* list : out.used) {
    data.TotalVtxCount += list->VtxBuffer.Size;
    data.TotalIdxCount += list->IdxBuffer.Size;
  }
  // The vertices and clips are already in pixels, so an origin of 0 and a scale of 1 keep the
  // renderer from converting them again.
  data.DisplayPos = ImVec2(0.0f, 0.0f);
  data.DisplaySize = ImVec2(static_cast<float>(framebuffer_width), static_cast<float>(framebuffer_height));
  data.FramebufferScale = ImVec2(1.0f, 1.0f);
}

}  // namespace qn::gui
