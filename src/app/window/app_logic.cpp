#include "app/window/app_logic.h"

#include <charconv>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/messages.h"
#include "app/save_reload.h"
#include "app/session.h"
#include "app/write_atomic.h"
#include "instance/instance_inbox.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace qn {
namespace {

constexpr TextPair CHANGED_OUTSIDE{"außerhalb geändert – neu geladen", "changed outside – reloaded"};

// The zoom is relative to the display's own scale: an override of 1.5 on a display at 1.25 gives
// 1.5 / 1.25 = 1.2. An unknown native scale counts as 1.
void apply_first_frame_zoom(gui::FrameContext& frame) {
  const auto text = env_var_text("QUILLNOTE_PPP");
  if (!text) return;
  const auto ppp = parse_pixels_per_point(*text);
  if (!ppp) return;
  frame.set_zoom_factor(*ppp / frame.native_pixels_per_point().value_or(1.0f));
}

// Compares each unchanged tab's file with what the tab last read or wrote: quiet tabs
// are reloaded, tabs with edits are flagged for the change banner. A reload that fails
// (a folder or a FIFO now stands there) is reported once: its stamp counts as seen, so
// only a further change on disk tries again.
void poll_files_on_disk(App& app, double now) {
  app.last_disk_poll = now;
  struct Due {
    std::size_t index;
    DiskStamp seen;
  };
  std::vector<Due> to_reload;
  for (std::size_t i = 0; i < app.tabs.size(); ++i) {
    Tab& tab = app.tabs[i];
    if (!tab.path || tab.disk_state != DiskState::Unchanged) continue;
    const auto stamp = read_disk_stamp(*tab.path);
    if (!stamp) {
      if (tab.disk_stamp) {
        tab.disk_state = DiskState::Missing;
        tab.disk_stamp.reset();
      }
      continue;
    }
    if (tab.disk_stamp && *tab.disk_stamp == *stamp) continue;
    if (tab.modified)
      tab.disk_state = DiskState::Changed;
    else
      to_reload.push_back({i, *stamp});
  }
  for (const Due& due : to_reload) {
    const std::string name = display_name(app.tabs[due.index]);
    if (reload_tab(app, due.index, std::nullopt))
      set_status(app, name + ": " + std::string(CHANGED_OUTSIDE.get()), now);
    else
      app.tabs[due.index].disk_stamp = due.seen;
  }
}

void write_settings_if_changed(App& app) {
  if (app.settings == app.saved_settings || app.demo) return;
  if (const auto bytes = serialize_settings(app.settings)) (void)write_atomic(settings_path(), *bytes);
  // Kept even when the write failed: a broken folder is not retried every frame.
  app.saved_settings = app.settings;
}

}  // namespace

std::optional<float> parse_pixels_per_point(std::string_view text) {
  float value = 0.0f;
  // The end check rejects trailing text: for "1.5x" parsing stops at the x, so the result is
  // empty.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string window_title_for(const App& app) {
  const Tab& tab = active_tab(app);
  std::string name = display_name(tab);
  if (tab.path) name += " (" + path_to_text_lossy(tab.path->parent_path()) + ")";
  return (tab.modified ? "• " : "") + name + " – Quillnote";
}

void update_logic(App& app, gui::FrameContext& frame) {
  // Applied once only, so a zoom chosen later is not overwritten by the variable.
  if (!app.started) {
    app.started = true;
    apply_first_frame_zoom(frame);
  }
  const double now = frame.time();

  for (const std::string& path : instance_inbox().take_all()) open_path(app, path_from_text(path));

  for (const gui::DroppedFile& dropped : frame.dropped_files()) {
    if (dropped.path && !dropped.path->empty()) open_path(app, *dropped.path);
  }

  // An unfocused window does not poll; the first frame after it regains focus catches up if the
  // interval has passed.
  if (frame.has_focus() && now - app.last_disk_poll > DISK_POLL_SECONDS) poll_files_on_disk(app, now);

  write_session(app, now, frame.close_requested());

  if (!app.status_text.empty() && now > app.status_expiry) app.status_text.clear();

  // Asks for a frame even without input. At 2.0 seconds it exceeds the 1.5 second poll interval,
  // so in an idle focused window each heartbeat frame is late enough to poll.
  frame.request_repaint_after(HEARTBEAT_SECONDS);

  write_settings_if_changed(app);

  std::string title = window_title_for(app);
  // The last title is remembered so that the window is only touched when the text differs.
  if (title != app.window_title) {
    frame.set_title(title);
    app.window_title = std::move(title);
  }
}

// There is no frame here to give a time, so a constant takes its place; true is the same argument
// a close request passes.
void save_state(App& app) { write_session(app, SAVE_HOOK_TIME, true); }

}  // namespace qn
