/*
 * Folds what ImGui recorded for a frame into one 64-bit number, so that two frames can be compared
 * without keeping the draw lists of the first. Each buffer is hashed as raw bytes, and the hashes
 * are then mixed in draw order.
 */
#include "gui/frame_signature.h"

#include <cstring>
#include <string_view>

#include "imgui.h"

namespace qn::gui {
namespace {

// `std::hash` promises equal results only within one run of the program, so signatures must not be
// stored or compared between processes.
std::uint64_t hash_bytes(const void* data, std::size_t size) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

// Boost's combine, widened to 64 bits: the order of the parts matters.
void mix(std::uint64_t& seed, std::uint64_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 12) + (seed >> 4);
}

}  // namespace

std::uint64_t draw_data_signature(const ImDrawData& draw_data) {
  std::uint64_t seed = 0;
  const float frame[6] = {draw_data.DisplayPos.x,       draw_data.DisplayPos.y,
                          draw_data.DisplaySize.x,      draw_data.DisplaySize.y,
                          draw_data.FramebufferScale.x, draw_data.FramebufferScale.y};
  mix(seed, hash_bytes(frame, sizeof frame));
  mix(seed, static_cast<std::uint64_t>(draw_data.CmdListsCount));
  for (int i = 0; i < draw_data.CmdListsCount; ++i) {
    const ImDrawList& list = *draw_data.CmdLists[i];
    mix(seed,
        hash_bytes(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert)));
    mix(seed,
        hash_bytes(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx)));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      mix(seed, reinterpret_cast<std::uintptr_t>(cmd.UserCallback) ^
                    reinterpret_cast<std::uintptr_t>(cmd.UserCallbackData));
      const float clip[4] = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
      mix(seed, hash_bytes(clip, sizeof clip));
      mix(seed, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
      // The element count fills the upper 32 bits and the offset the lower ones, so 6 indices at
      // offset 0 cannot be confused with none at offset 6.
      mix(seed, (static_cast<std::uint64_t>(cmd.ElemCount) << 32) ^ cmd.IdxOffset);
      mix(seed, cmd.VtxOffset);
    }
  }
  return seed;
}

}  // namespace qn::gui
