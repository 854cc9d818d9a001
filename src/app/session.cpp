// Reading and writing session.json and the backup files. Every failure is silent:
// persistence never interrupts the user.
#include "app/session.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/json_record.h"
#include "app/json_value.h"
#include "app/persistence_writer.h"
#include "app/write_atomic.h"
#include "platform/files.h"
#include "platform/utf8_lossy.h"
#include "textcodec/decode.h"

namespace qn {
namespace {

constexpr std::string_view SESSION_FIELDS[] = {"tabs", "active"};
constexpr std::string_view TAB_FIELDS[] = {"id",       "path", "title",  "backup",
                                           "encoding", "eol",  "syntax", "cursor"};

bool read_tab_field(std::size_t index, const JsonValue& value, SessionTab& tab) {
  switch (index) {
    case 0:
      return read_u64(value, tab.id);
    case 1:
      if (value.kind == JsonValue::Kind::Null) {
        tab.path.reset();
        return true;
      }
      if (value.kind != JsonValue::Kind::String) return false;
      tab.path = path_from_text(value.text);
      return true;
    case 2:
      if (value.kind != JsonValue::Kind::String) return false;
      tab.title = value.text;
      return true;
    case 3:
      return read_bool(value, tab.backup);
    case 4: {
      auto name = read_variant_name(value);
      auto encoding = name ? encoding_from_name(*name) : std::nullopt;
      if (!encoding) return false;
      tab.encoding = *encoding;
      return true;
    }
    case 5: {
      auto name = read_variant_name(value);
      auto eol = name ? eol_from_name(*name) : std::nullopt;
      if (!eol) return false;
      tab.eol = *eol;
      return true;
    }
    case 6: {
      if (value.kind == JsonValue::Kind::Null) {
        tab.syntax.reset();
        return true;
      }
      auto name = read_variant_name(value);
      auto syntax = name ? syntax_from_variant_name(*name) : std::nullopt;
      if (!syntax) return false;
      tab.syntax = *syntax;
      return true;
    }
    case 7: {
      std::uint64_t cursor = 0;
      if (!read_u64(value, cursor)) return false;
      tab.cursor = cursor;
      return true;
    }
    default:
      return false;
  }
}

bool read_session_field(std::size_t index, const JsonValue& value, Session& session) {
  if (index == 1) return read_u64(value, session.active);
  if (value.kind != JsonValue::Kind::Array) return false;
  session.tabs.clear();
  for (const JsonValue& item : value.items) {
    SessionTab tab;
    const bool ok = read_record(item, TAB_FIELDS,
                                [&](std::size_t i, const JsonValue& v) { return read_tab_field(i, v, tab); });
    if (!ok) return false;
    session.tabs.push_back(std::move(tab));
  }
  return true;
}

// The value goes out as it is, so strings must come in already quoted through json_quoted. The
// caller passes false for comma on the last member of an object.
void append_line(std::string& out, std::string_view indent, std::string_view key, std::string_view value,
                 bool comma) {
  out += indent;
  out += '"';
  out += key;
  out += "\": ";
  out += value;
  out += comma ? ",\n" : "\n";
}

std::string json_quoted(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// The backup text of a tab, when its file can be read and is UTF-8.
std::optional<std::string> read_backup(std::uint64_t id) {
  auto bytes = read_file_bytes(backup_path(id), NO_READ_LIMIT, ReadRoom::ToGrow);
  if (!bytes || !is_valid_utf8(*bytes)) return std::nullopt;
  return std::move(*bytes);
}

// The restored tab for one entry, or nothing when the entry is dropped.
std::optional<Tab> restore_tab(const SessionTab& s) {
  std::optional<std::string> backup;
  if (s.backup) backup = read_backup(s.id);

  Tab tab = initial_tab();
  tab.id = s.id;
  tab.title = s.title;
  // "notes.md/" names notes.md, as it does in every comparison of paths.
  if (s.path) tab.path = without_trailing_separators(*s.path);
  tab.encoding = s.encoding;
  tab.eol = s.eol;
  bool from_backup = false;  // the backup file holds the text the tab shows

  if (tab.path) {
    // A FIFO, a device or a file that outgrew the limit must not stop every start.
    auto bytes = read_file_bytes(*tab.path, MAX_OPEN_SIZE);
    if (bytes) {
      DecodedText decoded = decode_detect(*bytes);
      tab.disk_stamp = read_disk_stamp(*tab.path);
      tab.saved_hash = text_hash(decoded.text);
      if (backup) {
        tab.text = std::move(*backup);
        from_backup = true;
      } else {
        tab.text = std::move(decoded.text);
        tab.encoding = decoded.encoding;
        tab.eol = decoded.eol;
      }
    } else if (backup) {
      tab.text = std::move(*backup);
      from_backup = true;
      tab.saved_hash = 0;
      tab.disk_state = DiskState::Missing;
    } else {
      return std::nullopt;
    }
  } else if (backup) {
    tab.text = std::move(*backup);
    from_backup = true;
  }

  if (s.syntax) {
    tab.syntax = *s.syntax;
    tab.syntax_by_hand = true;
  }
  detect_syntax(tab);
  tab.revision = 2;
  tab.modified = text_hash(tab.text) != tab.saved_hash;
  tab.current_match.reset();
  tab.backup_pending = false;
  tab.backup_in_sync = from_backup && tab.modified;
  const std::size_t c = static_cast<std::size_t>(std::min<std::uint64_t>(s.cursor, char_count(tab.text)));
  tab.cursor = tab.anchor = c;
  tab.pending_selection = CharRange{c, c};
  tab.scroll_to_cursor = true;
  if (!tab.path && tab.text.empty()) return std::nullopt;
  return tab;
}

// The entries of the backup folder. An entry that cannot be listed is skipped, not
// the rest of the folder.
std::vector<Path> backup_folder_entries() {
  std::vector<Path> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(backup_dir(), ec);
  if (ec) return entries;
  for (const std::filesystem::directory_iterator end; it != end;) {
    entries.push_back(it->path());
    it.increment(ec);
    ec.clear();
  }
  return entries;
}

// The tab id a backup folder entry belongs to: "12.txt" and its sibling "12.tmp".
std::optional<std::uint64_t> backup_number(const Path& entry) {
  const std::string stem = path_to_text_lossy(entry.stem());
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
  if (stem.empty() || error != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
  return number;
}

// Deletes every file in the backup folder that no restored tab needs, including the
// temporary siblings of an interrupted write; sub-folders survive, and so do the
// backups of tabs that another running instance holds.
void remove_unneeded_backups(App& app, const std::vector<Path>& kept) {
  for (const Path& entry : backup_folder_entries()) {
    const bool needed = std::any_of(kept.begin(), kept.end(),
                                    [&](const Path& k) { return paths_equal_by_components(k, entry); });
    if (needed) continue;
    const auto number = backup_number(entry);
    if (number && tab_id_held_elsewhere(app.tab_id_claims, *number)) continue;
    (void)remove_file(entry);
  }
}

// A fresh folder below recovered/ named after the moment (UTC).
Path new_recovered_folder() {
  const std::time_t now = std::time(nullptr);
  char name[32] = "backups";
  if (const std::tm* utc = std::gmtime(&now)) std::strftime(name, sizeof name, "%Y%m%d-%H%M%S", utc);
  Path folder = recovered_dir() / name;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(folder, ec); ++n)
    folder = recovered_dir() / (std::string(name) + "-" + std::to_string(n));
  return folder;
}

// A session.json that cannot be read names no tab, yet the backups may hold texts that
// exist nowhere else: they go, with the damaged session.json, to a folder of their own
// that no cleanup touches and where the user can find them.
void keep_orphaned_backups(const Path& damaged_session) {
  std::vector<Path> files;
  for (const Path& entry : backup_folder_entries()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(entry, ec)) files.push_back(entry);
  }
  if (files.empty()) return;
  const Path folder = new_recovered_folder();
  if (!ensure_directories(folder)) return;
  for (const Path& file : files) (void)replace_file(file, folder / file.filename());
  (void)replace_file(damaged_session, folder / damaged_session.filename());
}

// The entry of one tab in session.json, or nothing for a tab that it cannot name and
// that has nothing to lose. A path that is not valid Unicode cannot be written: the
// tab is then named by its display name without a path, so that its backup is kept
// and the other tabs are still written.
std::optional<SessionTab> session_entry(const Tab& tab, bool backed_up) {
  SessionTab s;
  s.id = tab.id;
  s.path = tab.path;
  s.title = tab.title;
  s.backup = backed_up;
  s.encoding = tab.encoding;
  s.eol = tab.eol;
  if (tab.syntax_by_hand) s.syntax = tab.syntax;
  s.cursor = tab.cursor;
  if (s.path && !path_is_valid_unicode(*s.path)) {
    if (!backed_up) return std::nullopt;
    s.path.reset();
    s.title = display_name(tab);
  }
  return s;
}

// Tabs whose last backup write failed are written again by the next forced write.
void note_failed_backups(App& app, const std::vector<std::uint64_t>& failed) {
  for (std::uint64_t id : failed) {
    if (auto index = tab_index_by_id(app, id)) app.tabs[*index].backup_in_sync = false;
  }
}

// Writes the due backups, then session.json: at once, or through the writer thread.
// `saving_id` names a tab about to be written in place: its text goes to its backup
// whatever its state, and the session names that backup; then the call waits until it
// is on disk. The result tells whether that tab's backup is there.
bool write_backups_and_session(App& app, bool force, std::optional<std::uint64_t> saving_id) {
  PersistenceWriter* writer = app.persistence_writer.get();
  if (writer) note_failed_backups(app, writer->take_failures());
  WriteBatch batch;
  Session session;
  session.tabs.reserve(app.tabs.size());
  for (std::size_t i = 0; i < app.tabs.size(); ++i) {
    Tab& tab = app.tabs[i];
    const bool saving = saving_id && tab.id == *saving_id;
    // A backup already in line with the tab is not written again, forced or not.
    if (saving || tab.backup_pending || (force && !tab.backup_in_sync)) {
      BackupOp op;
      op.tab_id = tab.id;
      op.path = backup_path(tab.id);
      op.keep = tab.modified || saving;
      if (op.keep) op.bytes = tab.text;
      batch.backups.push_back(std::move(op));
      // A failure comes back by id and makes the next forced write try again.
      tab.backup_in_sync = !(saving && !tab.modified);
      tab.backup_pending = false;
    }
    if (i == app.active) session.active = session.tabs.size();
    if (auto entry = session_entry(tab, tab.modified || saving)) session.tabs.push_back(std::move(*entry));
  }
  batch.session = serialize_session(session);

  std::vector<std::uint64_t> failed;
  if (writer) {
    writer->submit(std::move(batch));
    if (!saving_id) return false;
    writer->wait_until_written();
    failed = writer->take_failures();
  } else {
    failed = apply_write_batch(batch);
  }
  note_failed_backups(app, failed);
  return saving_id && std::find(failed.begin(), failed.end(), *saving_id) == failed.end();
}

}  // namespace

std::optional<Session> parse_session(std::string_view bytes) {
  auto root = parse_json(bytes);
  if (!root) return std::nullopt;
  Session session;
  const bool ok = read_record(*root, SESSION_FIELDS, [&](std::size_t index, const JsonValue& value) {
    return read_session_field(index, value, session);
  });
  if (!ok) return std::nullopt;
  return session;
}

std::optional<std::string> serialize_session(const Session& session) {
  std::string out = "{\n  \"tabs\": ";
  if (session.tabs.empty())
    out += "[]";
  else
    out += "[\n";
  for (std::size_t i = 0; i < session.tabs.size(); ++i) {
    const SessionTab& t = session.tabs[i];
    constexpr std::string_view INDENT = "      ";
    out += "    {\n";
    append_line(out, INDENT, "id", std::to_string(t.id), true);
    if (t.path && !path_is_valid_unicode(*t.path)) return std::nullopt;
    append_line(out, INDENT, "path", t.path ? json_quoted(path_to_text_lossy(*t.path)) : std::string("null"),
                true);
    append_line(out, INDENT, "title", json_quoted(t.title), true);
    append_line(out, INDENT, "backup", t.backup ? "true" : "false", true);
    append_line(out, INDENT, "encoding", json_quoted(encoding_name(t.encoding)), true);
    append_line(out, INDENT, "eol", json_quoted(eol_name(t.eol)), true);
    append_line(out, INDENT, "syntax",
                t.syntax ? json_quoted(syntax_variant_name(*t.syntax)) : std::string("null"), true);
    append_line(out, INDENT, "cursor", std::to_string(t.cursor), false);
    out += i + 1 < session.tabs.size() ? "    },\n" : "    }\n";
  }
  if (!session.tabs.empty()) out += "  ]";
  out += ",\n  \"active\": ";
  out += std::to_string(session.active);
  out += "\n}";
  return out;
}

void write_session(App& app, double now, bool force) {
  if (app.demo) return;
  if (!force) {
    const bool pending = app.session_dirty || std::any_of(app.tabs.begin(), app.tabs.end(),
                                                          [](const Tab& t) { return t.backup_pending; });
    if (!pending || now - app.last_session_save < SESSION_THROTTLE_SECONDS) return;
  }
  if (now != SAVE_HOOK_TIME) app.last_session_save = now;
  app.session_dirty = false;
  (void)write_backups_and_session(app, force, std::nullopt);
}

bool back_up_before_save(App& app, std::size_t index) {
  if (app.demo) return false;
  app.session_dirty = false;
  return write_backups_and_session(app, false, app.tabs[index].id);
}

void finish_session_writes(App& app) {
  if (app.persistence_writer) app.persistence_writer->wait_until_written();
}

void remove_backup(App& app, std::uint64_t tab_id) {
  WriteBatch batch;
  BackupOp op;
  op.tab_id = tab_id;
  op.path = backup_path(tab_id);
  batch.backups.push_back(std::move(op));
  // Through the writer, so that a write of it still queued cannot bring it back.
  if (app.persistence_writer)
    app.persistence_writer->submit(std::move(batch));
  else
    (void)apply_write_batch(batch);
}

void restore_session(App& app) {
  join_tab_id_claims(app.tab_id_claims, tab_id_claim_path());
  const Path file = session_path();
  std::optional<Session> session;
  bool damaged = false;
  if (auto bytes = read_file_bytes(file)) {
    session = parse_session(*bytes);
    damaged = !session;
  } else {
    std::error_code ec;
    const bool gone = !std::filesystem::exists(file, ec) && !ec;
    damaged = !gone;
  }

  std::vector<Path> kept;
  std::vector<std::size_t> taken_elsewhere;
  if (session) {
    for (const SessionTab& s : session->tabs) {
      app.next_tab_id = std::max(app.next_tab_id, s.id + 1);
      auto tab = restore_tab(s);
      if (!tab) continue;
      if (s.backup) kept.push_back(backup_path(s.id));
      if (!claim_tab_id(app.tab_id_claims, tab->id)) taken_elsewhere.push_back(app.tabs.size());
      app.tabs.push_back(std::move(*tab));
    }
    const std::uint64_t last = app.tabs.empty() ? 0 : app.tabs.size() - 1;
    app.active = static_cast<std::size_t>(std::min<std::uint64_t>(session->active, last));
  }
  // New ids start above every backup that is kept or recovered, so that a recovered
  // text is never mistaken for a later tab's.
  const auto raise_above_backups = [&app] {
    for (const Path& entry : backup_folder_entries()) {
      if (const auto number = backup_number(entry); number && *number < UINT64_MAX)
        app.next_tab_id = std::max(app.next_tab_id, *number + 1);
    }
  };
  if (damaged) {
    raise_above_backups();
    keep_orphaned_backups(file);
  } else {
    remove_unneeded_backups(app, kept);
  }
  raise_above_backups();
  // A tab that a running instance still shows keeps its text here under an id of its own.
  for (std::size_t index : taken_elsewhere) {
    Tab& tab = app.tabs[index];
    tab.id = take_tab_id(app);
    tab.backup_pending = true;
    tab.backup_in_sync = false;
  }
}

}  // namespace qn
