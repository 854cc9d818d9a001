// session.json and the backups of unsaved tabs: writing them (throttled, or forced by
// the window's close and the periodic save) and restoring every tab at start.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"

namespace qn {

struct SessionTab {
  std::uint64_t id = 0;
  std::optional<Path> path;  // exactly as the tab holds it
  std::string title;
  bool backup = false;  // the tab was modified: its text is in its backup file
  Encoding encoding = Encoding::Utf8;
  Eol eol = Eol::CrLf;
  std::optional<Syntax> syntax;  // only a hand-chosen language
  std::uint64_t cursor = 0;      // characters
  friend bool operator==(const SessionTab&, const SessionTab&) = default;
};

struct Session {
  std::vector<SessionTab> tabs;
  std::uint64_t active = 0;
  friend bool operator==(const Session&, const Session&) = default;
};

// Unforced session writes happen at most this often (seconds of frame time).
inline constexpr double SESSION_THROTTLE_SECONDS = 1.5;
// The time the toolkit's save hook passes: it has no frame time.
inline constexpr double SAVE_HOOK_TIME = std::numeric_limits<double>::max();

// The session held by the bytes of a session.json; nothing on any fault.
std::optional<Session> parse_session(std::string_view bytes);

// The bytes of session.json; nothing when a path is not valid Unicode.
std::optional<std::string> serialize_session(const Session& session);

// Writes due backups and session.json; called every frame and by the save hook.
void write_session(App& app, double now, bool force);

// Before a tab is written in place: its text goes to its backup (durable) and
// session.json names that backup, so a save cut short leaves the new text whole. True
// when the backup is on disk; nothing is written in demo mode.
bool back_up_before_save(App& app, std::size_t index);

// Returns once every backup and session write handed to the writer thread is on disk.
void finish_session_writes(App& app);

// Deletes a closed tab's backup file (errors are ignored).
void remove_backup(App& app, std::uint64_t tab_id);

// Rebuilds the tabs of the last session and removes backups no tab needs. When
// session.json exists but cannot be read, every backup is moved to a new folder below
// recovered/ instead. New ids start above every backup left in the backup folder.
void restore_session(App& app);

}  // namespace qn
