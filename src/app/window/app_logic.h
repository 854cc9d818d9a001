// The per-frame work of the editor that draws nothing: first-frame zoom, hand-off inbox,
// dropped files, the outside-change poll, timed session writes, status expiry, the
// heartbeat, the settings file and the window title.
#pragma once

#include <string>

#include "app/app.h"
#include "gui/frame_context.h"

namespace qn {

// Seconds between two polls of the open files, and the heartbeat repaint.
inline constexpr double DISK_POLL_SECONDS = 1.5;
inline constexpr double HEARTBEAT_SECONDS = 2.0;

void update_logic(App& app, gui::FrameContext& frame);

// The toolkit's save hook: forces a session write.
void save_state(App& app);

// "• " when modified, the tab's name (with its folder for a file) and " – Quillnote".
std::string window_title_for(const App& app);

// The pixels-per-point override of QUILLNOTE_PPP: a decimal number, whole text.
std::optional<float> parse_pixels_per_point(std::string_view text);

}  // namespace qn
