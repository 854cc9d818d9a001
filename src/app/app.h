// The one application record of the editor process: every piece of state that outlives
// a frame. Only the user-interface thread touches it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/find_state.h"
#include "app/settings.h"
#include "app/tab.h"
#include "app/tab_id_claims.h"
#include "app/toolkit_handles.h"
#include "platform/path.h"

namespace qn {

class PersistenceWriter;

enum class ConfirmKind : std::uint8_t { CloseTab = 0, ReloadTab = 1 };

// A pending question for one tab, named by id so that it stays right while tabs move.
struct PendingConfirm {
  ConfirmKind kind = ConfirmKind::CloseTab;
  std::uint64_t tab_id = 0;
  friend bool operator==(const PendingConfirm&, const PendingConfirm&) = default;
};

// A save refused because Windows-1252 cannot hold `chars` (at most 12 characters).
struct AnsiWarning {
  std::uint64_t tab_id = 0;
  std::string chars;
  friend bool operator==(const AnsiWarning&, const AnsiWarning&) = default;
};

// A tab header's rectangle in points.
struct TabRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

struct App {
  Settings settings;        // live preferences
  Settings saved_settings;  // as settings.json last received them
  std::vector<Tab> tabs;    // never empty once built
  FindState find;
  std::optional<std::string> goto_line;  // digits typed while the go-to dialog is open
  std::optional<std::string> message;    // pending message box text
  std::string status_text;               // set together with status_expiry
  std::optional<AnsiWarning> ansi_warning;
  std::optional<gui::TextureId> logo;
  std::string window_title;        // as last sent to the window
  std::vector<Path> closed_paths;  // most recent last
  std::vector<TabRect> tab_rects;  // this frame's tab headers, in tab order

  std::optional<std::size_t> tab_drag;
  std::optional<PendingConfirm> confirm;
  std::size_t active = 0;
  std::uint64_t next_tab_id = 1;
  TabIdClaims tab_id_claims;  // shared with other instances on the same config folder
  // Writes backups and session.json off the user-interface thread; without one (tests,
  // demo mode) they are written at once.
  std::shared_ptr<PersistenceWriter> persistence_writer;
  double status_expiry = 0.0;  // seconds of the frame clock
  double last_session_save = 0.0;
  double last_disk_poll = 0.0;
  bool about_open = false;
  bool session_dirty = false;
  bool is_default_editor = false;
  bool started = false;
  bool demo = false;
};

// Seconds a status message stays.
inline constexpr double STATUS_SECONDS = 5.0;

inline Tab& active_tab(App& app) { return app.tabs[app.active]; }
inline const Tab& active_tab(const App& app) { return app.tabs[app.active]; }

// Index of the tab with this id, or nothing when it is gone.
std::optional<std::size_t> tab_index_by_id(const App& app, std::uint64_t id);

// Sets the status message and its expiry together.
void set_status(App& app, std::string text, double now);

}  // namespace qn
