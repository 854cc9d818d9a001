// session.json and the backups: the written form, the strict reader, the throttle, and
// full write-and-restore round trips in a real config folder.
#include "app/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/json_value.h"
#include "app/persistence_writer.h"
#include "app/write_atomic.h"
#include "config_folder.h"
#include "platform/file_layer.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using testing::ConfigFolder;
using testing::read_all;

// Yields a complete JSON string, with quotes included and backslashes escaped, so a real path can
// be joined into hand-written session text. Without the escaping, a Windows path would break the
// JSON or name another file.
std::string json_path(const Path& path) {
  std::string out;
  append_json_string(out, path_to_text_lossy(path));
  return out;
}

// The two tabs take opposite branches of the writer. The first has a path and a chosen syntax, so
// both appear as strings. The second has neither, so both appear as null, and its other unset
// fields show the defaults Utf8, CrLf and 0. The comparison is byte for byte, so key order,
// two-space indentation and the missing final newline are all part of the format.
TEST(SerializeSession, PrettyForm) {
  Session session;
  SessionTab a;
  a.id = 3;
  a.path = path_from_text("C:\\Users\\a \"b\".txt");
  a.backup = true;
  a.encoding = Encoding::Utf16Le;
  a.eol = Eol::Lf;
  a.syntax = Syntax::Python;
  a.cursor = 12;
  SessionTab b;
  b.id = 17;
  b.title = "Neu 1";
  session.tabs = {a, b};
  session.active = 1;
  const auto bytes = serialize_session(session);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes,
            "{\n"
            "  \"tabs\": [\n"
            "    {\n"
            "      \"id\": 3,\n"
            "      \"path\": \"C:\\\\Users\\\\a \\\"b\\\".txt\",\n"
            "      \"title\": \"\",\n"
            "      \"backup\": true,\n"
            "      \"encoding\": \"Utf16Le\",\n"
            "      \"eol\": \"Lf\",\n"
            "      \"syntax\": \"Python\",\n"
            "      \"cursor\": 12\n"
            "    },\n"
            "    {\n"
            "      \"id\": 17,\n"
            "      \"path\": null,\n"
            "      \"title\": \"Neu 1\",\n"
            "      \"backup\": false,\n"
            "      \"encoding\": \"Utf8\",\n"
            "      \"eol\": \"CrLf\",\n"
            "      \"syntax\": null,\n"
            "      \"cursor\": 0\n"
            "    }\n"
            "  ],\n"
            "  \"active\": 1\n"
            "}");
  // The reader must undo the writer exactly: the escaped quotes and backslashes become the
  // original path again, and null returns as an absent path or syntax rather than an empty one.
  EXPECT_EQ(parse_session(*bytes), session);
}

// Missing keys take defaults, but a wrong value rejects the whole document: std::nullopt means no
// session at all, not a session without the bad tab. A caller therefore never gets a partly read
// list of tabs.
TEST(ParseSession, Table) {
  SessionTab defaults;
  SessionTab python;
  python.id = 4;
  python.syntax = Syntax::Python;
  python.encoding = Encoding::Ansi;
  // In array form the position replaces the key, in the order of the written form: id, path,
  // title, backup, encoding, eol, syntax, cursor. The python row gives seven values, so the cursor
  // stays 0; nine values are one too many and are refused. An active index of 7 without tabs is
  // accepted here, because the range is corrected during restore, not while parsing.
  const struct {
    const char* name;
    std::string json;
    std::optional<Session> expected;
  } cases[] = {
      {"empty object", "{}", Session{}},
      {"array form with tabs only", R"([[{}]])", Session{{defaults}, 0}},
      {"tab as an array, unknown keys skipped",
       R"({"x": 1, "tabs": [[4, null, "", false, "Ansi", "CrLf", "Python"]]})", Session{{python}, 0}},
      {"variant names as objects",
       R"({"tabs": [{"id": 4, "encoding": {"Ansi": null}, "syntax": {"Python": null}}]})",
       Session{{python}, 0}},
      {"active only", R"({"active": 7})", Session{{}, 7}},
      {"lower-case encoding", R"({"tabs": [{"encoding": "utf8"}]})", std::nullopt},
      {"null encoding", R"({"tabs": [{"encoding": null}]})", std::nullopt},
      {"repeated key in a tab", R"({"tabs": [{"id": 1, "id": 2}]})", std::nullopt},
      {"repeated tabs key", R"({"tabs": [], "tabs": []})", std::nullopt},
      {"negative cursor", R"({"tabs": [{"cursor": -1}]})", std::nullopt},
      {"decimal id", R"({"tabs": [{"id": 1.0}]})", std::nullopt},
      {"nine elements in a tab array", R"({"tabs": [[1, null, "", false, "Utf8", "CrLf", null, 0, 0]]})",
       std::nullopt},
      {"path of the wrong type", R"({"tabs": [{"path": 5}]})", std::nullopt},
      {"tabs not a list", R"({"tabs": {}})", std::nullopt},
      {"trailing text", R"({} {})", std::nullopt},
      {"not JSON", "\xFF\xFE", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_session(c.json), c.expected) << c.name;
}

class SessionFiles : public ::testing::Test {
 protected:
  // The interface language is shared by the whole process. German makes the generated titles
  // predictable ("Neu 1"), and the destructor sets English again so that later tests don't inherit
  // it.
  SessionFiles() { set_ui_language(Lang::De); }
  ~SessionFiles() override { set_ui_language(Lang::En); }
  Path doc(const std::string& name, std::string_view bytes) { return folder.files().write(name, bytes); }
  // Removes the file after looking, so each call answers for the time since the previous call.
  // Calling it twice after one write gives true, then false.
  bool session_written() {
    const bool exists = fs::exists(session_path());
    fs::remove(session_path());
    return exists;
  }
  // A fatal assertion leaves just the function it stands in. If this write fails, the test is
  // marked as failed but still runs on after the call.
  void write_session_file(std::string_view json) { ASSERT_TRUE(write_atomic(session_path(), json)); }
  void write_backup(std::uint64_t id, std::string_view text) {
    ASSERT_TRUE(write_atomic(backup_path(id), text));
  }
  // Stands for one start of the program: a new App that knows nothing but what lies in the config
  // folder.
  App restored() {
    App app;
    restore_session(app);
    return app;
  }

  ConfigFolder folder;
};

// The times passed in are plain numbers, so the test controls the clock without waiting. Together
// the steps place the throttle interval above 0.9 s and at most 1.5 s.
TEST_F(SessionFiles, ThrottleAndForce) {
  App app;
  new_tab(app);
  // Cleared by hand so that the following call has no change to save, even though a tab was just
  // added.
  app.session_dirty = false;
  write_session(app, 5.0, false);
  EXPECT_FALSE(session_written()) << "nothing pending";

  app.last_session_save = 4.0;
  app.session_dirty = true;
  write_session(app, 4.5, false);
  EXPECT_FALSE(session_written());
  // The wait is counted from the last write, not from the last change. At 4.9 only 0.9 s have
  // passed since 4.0, so nothing is written; at 5.5 it is 1.5 s, and the write happens although
  // the newest change is more recent than that. Steady typing therefore can't postpone a save
  // forever.
  app.tabs[0].backup_pending = true;  // a second change 0.4 s later
  write_session(app, 4.9, false);
  EXPECT_FALSE(session_written());
  write_session(app, 5.5, false);
  EXPECT_TRUE(session_written()) << "the first frame 1.5 s after the previous write";
  EXPECT_EQ(app.last_session_save, 5.5);
  EXPECT_FALSE(app.session_dirty);
  EXPECT_FALSE(app.tabs[0].backup_pending);

  write_session(app, 5.6, true);
  EXPECT_TRUE(session_written()) << "forced writes ignore the throttle";
  // The hook's value is a marker, not a time on the frame clock. It must not land in
  // last_session_save, since later unforced writes measure their distance from that field.
  write_session(app, SAVE_HOOK_TIME, true);
  EXPECT_TRUE(session_written());
  EXPECT_EQ(app.last_session_save, 5.6) << "the save hook has no frame time";
  // Measured from 5.6, the last write that carried a real frame time, 7.1 is 1.5 s later, so the
  // throttle lets this change through.
  app.session_dirty = true;
  write_session(app, 7.1, false);
  EXPECT_TRUE(session_written()) << "a change after the periodic save is still written in time";

  // Enough time has passed and the write is forced, so demo mode is the one thing left that can
  // hold it back.
  app.demo = true;
  write_session(app, 100.0, true);
  EXPECT_FALSE(session_written()) << "demo mode writes nothing";
}

TEST_F(SessionFiles, BackupsFollowTheModifiedState) {
  App app;
  new_tab(app);
  new_tab(app);
  app.active = 0;
  set_active_text(app, "unsaved\ntext", 0, 0);
  // A new App numbers its tabs from 1, so this file belongs to the second tab. That tab is
  // unmodified but flagged as pending, and handling the flag then means deleting the backup
  // instead of writing one.
  ASSERT_TRUE(write_atomic(backup_path(2), "stale"));
  app.tabs[1].backup_pending = true;
  write_session(app, 10.0, false);
  EXPECT_EQ(read_all(backup_path(1)), "unsaved\ntext");
  EXPECT_FALSE(fs::exists(backup_path(2))) << "an unmodified tab's backup is deleted";

  // Later writes, forced or not, leave backups that already hold the text alone.
  ASSERT_TRUE(write_atomic(backup_path(1), "sentinel"));
  // The sentinel differs from the tab's text, so any rewrite would replace it and show up. With
  // session_dirty alone set, session.json is due but no backup is; even a forced write keeps to
  // that.
  app.session_dirty = true;
  write_session(app, 20.0, false);
  write_session(app, 20.1, true);
  EXPECT_EQ(read_all(backup_path(1)), "sentinel") << "an unchanged backup is not rewritten";
  // The flag alone decides: the tab's text is the same as before, yet the backup is written again.
  // Code that changes a text must therefore set backup_pending, or the backup goes stale.
  app.tabs[0].backup_pending = true;
  write_session(app, 20.2, true);
  EXPECT_EQ(read_all(backup_path(1)), "unsaved\ntext") << "a changed one is";
}

// Fails every file write while installed.
class FullDisk final : public FileLayer {
 public:
  Result<OpenFile> open_for_write(const Path&, bool) override { return full(); }
  Status reserve(OpenFile, std::uint64_t) override { return full(); }
  Result<std::size_t> write_at(OpenFile, std::uint64_t, std::string_view) override { return full(); }
  Status set_size(OpenFile, std::uint64_t) override { return full(); }
  Status flush(OpenFile) override { return full(); }
  Status close(OpenFile) override { return full(); }

 private:
  // One error value serves all the overrides, because OsError converts to both Status and the
  // Result types they return.
  static OsError full() { return OsError{28}; }  // the code does not matter here
};

// A failed backup has to be remembered per tab. Forgetting it would lose the newest text on exit,
// while retrying all tabs would rewrite files that are already correct.
TEST_F(SessionFiles, ForcedWriteRetriesOnlyFailedBackups) {
  App app;
  new_tab(app);
  set_active_text(app, "first", 0, 0);
  new_tab(app);
  set_active_text(app, "second", 0, 0);
  write_session(app, 10.0, false);
  ASSERT_TRUE(write_atomic(backup_path(1), "sentinel"));  // shows whether it is rewritten

  // Marks the second tab's backup as due again. The write at 12.0 comes 2 s after the one at 10.0,
  // so the throttle doesn't hide the failure.
  set_active_text(app, "second, changed", 0, 0);
  {
    // The layer is declared before the guard that installs it. Destruction runs in reverse, so the
    // guard goes first and the installed layer never outlives its object.
    FullDisk full;
    ScopedFileLayer failing(full);
    write_session(app, 12.0, false);
  }
  EXPECT_EQ(read_all(backup_path(2)), "second") << "the failed write left the old backup";
  EXPECT_FALSE(fs::exists(backup_dir() / "2.tmp")) << "no half-written sibling stays behind";
  write_session(app, 12.1, false);
  EXPECT_EQ(read_all(backup_path(2)), "second") << "unforced writes do not retry";
  write_session(app, SAVE_HOOK_TIME, true);
  EXPECT_EQ(read_all(backup_path(2)), "second, changed") << "the forced write retries the failed one";
  EXPECT_EQ(read_all(backup_path(1)), "sentinel") << "and leaves the unchanged one alone";
}

// Covers the kinds of tab that restore must tell apart: unmodified with a file, modified with a
// file, modified with its file gone, untitled, unmodified with a file changed in the meantime, and
// one with a language chosen by hand.
TEST_F(SessionFiles, RoundTrip) {
  const Path kept_file = doc("kept.txt", "on disk\r\n");
  const Path edited_file = doc("edited.ini", "[a]\nx=1\n");
  const Path doomed_file = doc("doomed.txt", "soon gone");
  const Path outside_file = doc("outside.txt", "old");
  const Path coloured_file = doc("notes.txt", "print(1)");

  App app;
  new_tab(app);  // untouched: replaced by the first file
  open_path(app, kept_file);
  open_path(app, edited_file);
  set_active_text(app, "[a]\nx=2\n", 3, 1);
  app.tabs[app.active].cursor = 7;
  open_path(app, doomed_file);
  set_active_text(app, "unsaved words", 0, 0);
  new_tab(app);
  set_active_text(app, "scratch", 0, 0);
  new_tab(app);  // untouched again: the next file takes its place
  open_path(app, outside_file);
  open_path(app, coloured_file);
  app.tabs[app.active].syntax = Syntax::Python;
  app.tabs[app.active].syntax_by_hand = true;
  // Set on an unmodified tab, which gets no backup. On restore the text is read from the file
  // again, so the encoding found there wins over this one.
  app.tabs[app.active].encoding = Encoding::Utf16Be;
  app.active = 2;
  write_session(app, SAVE_HOOK_TIME, true);

  // While the editor is closed: one file is deleted, another changed.
  fs::remove(doomed_file);
  ASSERT_TRUE(write_atomic(outside_file, "new content"));
  // An opened file takes a new id even when it replaces an untouched tab. The ids run 1
  // (replaced), kept 2, edited 3, doomed 4, scratch 5, 6 (replaced), outside 7 and coloured 8. The
  // three modified tabs are thus 3, 4 and 5.
  const std::vector<Path> backups_before = {backup_path(3), backup_path(4), backup_path(5)};
  for (const Path& p : backups_before) EXPECT_TRUE(fs::exists(p)) << path_to_text_lossy(p);

  App back = restored();
  ASSERT_EQ(back.tabs.size(), 6u);
  // One past the highest id in the session: 8 + 1. Starting lower could give a new tab the backup
  // of a restored one.
  EXPECT_EQ(back.next_tab_id, 9u);
  EXPECT_EQ(back.active, 2u);
  EXPECT_FALSE(back.session_dirty);

  const Tab& kept = back.tabs[0];
  // Text in memory uses plain "\n"; the file's "\r\n" survives as the tab's eol setting.
  EXPECT_EQ(kept.text, "on disk\n");
  EXPECT_FALSE(kept.modified);
  EXPECT_EQ(kept.eol, Eol::CrLf);
  EXPECT_TRUE(kept.disk_stamp);

  const Tab& edited = back.tabs[1];
  EXPECT_EQ(edited.text, "[a]\nx=2\n");
  EXPECT_TRUE(edited.modified);
  // The hash describes the file on disk, not the restored backup. The tab thus still knows what
  // its saved state is and counts as modified.
  EXPECT_EQ(edited.saved_hash, text_hash("[a]\nx=1\n"));
  EXPECT_EQ(edited.syntax, Syntax::Ini);
  EXPECT_FALSE(edited.syntax_by_hand);
  EXPECT_EQ(edited.cursor, 7u);
  // The session stores a cursor but no anchor, so a selection isn't restored: both ends return at
  // 7 as an empty range.
  EXPECT_EQ(edited.anchor, 7u);
  EXPECT_EQ(edited.pending_selection, (CharRange{7, 7}));
  EXPECT_TRUE(edited.scroll_to_cursor);

  const Tab& doomed = back.tabs[2];
  EXPECT_EQ(doomed.text, "unsaved words");
  EXPECT_TRUE(doomed.modified);
  // With the file gone there is nothing to hash or stamp, so the backup is the sole source of the
  // text and the tab must stay modified.
  EXPECT_EQ(doomed.saved_hash, 0u);
  EXPECT_EQ(doomed.disk_state, DiskState::Missing);
  EXPECT_FALSE(doomed.disk_stamp);

  const Tab& scratch = back.tabs[3];
  EXPECT_FALSE(scratch.path);
  EXPECT_EQ(scratch.title, "Neu 1");
  EXPECT_EQ(scratch.text, "scratch");
  EXPECT_TRUE(scratch.modified);

  EXPECT_EQ(back.tabs[4].text, "new content") << "an unmodified tab shows the file's new text";
  EXPECT_FALSE(back.tabs[4].modified);

  const Tab& coloured = back.tabs[5];
  EXPECT_EQ(coloured.syntax, Syntax::Python);
  // The by-hand mark must survive, otherwise the name notes.txt would decide the language at the
  // next start. The ini tab above shows the opposite case, a detected language that comes back
  // without the mark.
  EXPECT_TRUE(coloured.syntax_by_hand);
  EXPECT_EQ(coloured.encoding, Encoding::Utf8) << "a file without backup takes the detected encoding";
  for (const Tab& t : back.tabs) {
    EXPECT_EQ(t.revision, 2u);
    // Backups on disk already hold these texts, so a restored tab has nothing to write.
    EXPECT_FALSE(t.backup_pending);
  }
  for (const Path& p : backups_before) EXPECT_TRUE(fs::exists(p)) << "still needed";
}

// An entry survives if a backup or a file supplies text. Both entries with id 3 do. Entry 17 has
// no backup file, 8 has an empty one, 9 has neither backup nor path, and 10 names a file that
// doesn't exist.
TEST_F(SessionFiles, RestoreRules) {
  write_backup(3, "twenty characters!!!");
  write_backup(5, "no tab needs me");
  write_backup(8, "");  // untitled with an empty backup: dropped
  ASSERT_TRUE(write_atomic(backup_dir() / "99.tmp", "interrupted write"));
  fs::create_directories(backup_dir() / "keep-folder");
  write_session_file(R"({"active": 7, "tabs": [
    {"id": 3, "title": "Neu 1", "backup": true, "cursor": 500},
    {"id": 17, "title": "Neu 2", "backup": true},
    {"id": 3, "title": "Neu 3", "backup": true, "syntax": "Sql"},
    {"id": 8, "title": "Neu 4", "backup": true},
    {"id": 9, "path": null, "title": "Neu 5"},
    {"id": 10, "path": "does/not/exist.txt"}
  ]})");
  App app = restored();
  ASSERT_EQ(app.tabs.size(), 2u) << "both tabs with id 3 share one backup; the others have no text";
  // The saved cursor is 500, but the backup has 20 characters, so the cursor is clamped to the end
  // of the text.
  EXPECT_EQ(app.tabs[0].cursor, 20u);
  EXPECT_EQ(app.tabs[1].title, "Neu 3");
  EXPECT_EQ(app.tabs[1].syntax, Syntax::Sql);
  // Dropped entries count as well: 17 is the highest id in the file although its tab is gone, so
  // numbering goes on at 18.
  EXPECT_EQ(app.next_tab_id, 18u);
  EXPECT_EQ(app.active, 1u);
  EXPECT_TRUE(fs::exists(backup_path(3)));
  // Cleanup removes backups that no entry names, the emptied entry's file and interrupted
  // temporaries. Folders are left alone, even inside the backup folder.
  EXPECT_FALSE(fs::exists(backup_path(5)));
  EXPECT_FALSE(fs::exists(backup_path(8)));
  EXPECT_FALSE(fs::exists(backup_path(17))) << "was never there";
  EXPECT_FALSE(fs::exists(backup_dir() / "99.tmp"));
  EXPECT_TRUE(fs::exists(backup_dir() / "keep-folder"));
}

// A separator after the last component names no further one: the tab is notes.md in
// every respect, its name, its language and its file.
TEST_F(SessionFiles, PathWithATrailingSeparatorIsTheFileItNames) {
  const Path notes = doc("notes.md", "# Title\n");
  std::string path;
  // The slash is added before escaping, so it becomes part of the path and not text after the
  // closing quote.
  append_json_string(path, path_to_text_lossy(notes) + "/");
  write_session_file("{\"tabs\": [{\"path\": " + path + "}]}");
  App app = restored();
  ASSERT_EQ(app.tabs.size(), 1u);
  // For std::filesystem, "notes.md/" has an empty file name and no extension. Unless the separator
  // is dropped, the tab would have no name to show and no extension to derive Markdown from.
  EXPECT_EQ(app.tabs[0].path, notes);
  EXPECT_EQ(display_name(app.tabs[0]), "notes.md");
  EXPECT_EQ(app.tabs[0].syntax, Syntax::Markdown);
  EXPECT_EQ(app.tabs[0].text, "# Title\n");
}

// No entry is dropped here, so the index alone is at fault: 7 with three tabs becomes 2, not 0.
TEST_F(SessionFiles, ActiveIsClampedToTheLastTab) {
  const Path a = doc("a.txt", "a"), b = doc("b.txt", "b"), c = doc("c.txt", "c");
  write_session_file("{\"tabs\": [{\"path\": " + json_path(a) + "}, {\"path\": " + json_path(b) +
                     "}, {\"path\": " + json_path(c) + "}], \"active\": 7}");
  App app = restored();
  ASSERT_EQ(app.tabs.size(), 3u);
  EXPECT_EQ(app.active, 2u);
}

// Every file below recovered/, by name, with its content.
std::vector<std::pair<std::string, std::string>> recovered_files() {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  // The error_code form doesn't throw. If the folder doesn't exist yet, the loop ends at once and
  // the list is empty.
  for (fs::recursive_directory_iterator it(recovered_dir(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file())
      files.emplace_back(path_to_text_lossy(it->path().filename()), read_all(it->path()));
  }
  // Directory order is unspecified. Sorting by name, then content, lets a test compare the whole
  // list; files of the same name from different starts remain as separate entries.
  std::sort(files.begin(), files.end());
  return files;
}

// The three texts fail in different ways: valid JSON with an unknown encoding name, JSON cut off
// in the middle, and a byte order mark before an otherwise valid object.
TEST_F(SessionFiles, DamagedSessionMovesEveryBackupToTheRecoveredFolder) {
  const std::string damaged[] = {R"({"tabs": [{"id": 4, "backup": true, "encoding": "utf8"}]})",
                                 "{\"tabs\": [", "\uFEFF{}"};
  std::size_t round = 0;
  for (const std::string& json : damaged) {
    // The round number makes each backup distinct, so a recovered file that was overwritten by a
    // later start would lower the count below.
    write_backup(4, "precious " + std::to_string(round));
    ASSERT_TRUE(write_atomic(backup_dir() / "4.tmp", "half"));
    write_session_file(json);
    App app = restored();
    EXPECT_TRUE(app.tabs.empty()) << json;
    EXPECT_EQ(app.active, 0u);
    EXPECT_TRUE(fs::is_empty(backup_dir())) << json;
    // Raised before counting, so it equals the number of damaged starts so far and can be compared
    // directly with both counts.
    ++round;
    // Each start gets its own folder, even within the same second.
    std::size_t precious = 0, sessions = 0;
    for (const auto& [name, content] : recovered_files()) {
      precious += name == "4.txt" && content.rfind("precious ", 0) == 0;
      sessions += name == "session.json";
    }
    EXPECT_EQ(precious, round) << json;
    EXPECT_EQ(sessions, round) << "the damaged session.json goes with them";
  }

  // A missing session differs from a damaged one: nothing claims the backups, so they are deleted
  // instead of moved. The recovered folder stays at nine files, three rounds of 4.txt, 4.tmp and
  // session.json.
  fs::remove(session_path());
  write_backup(4, "no session at all");
  App app = restored();
  EXPECT_TRUE(app.tabs.empty());
  EXPECT_FALSE(fs::exists(backup_path(4))) << "without any session.json the backups have no tab";
  EXPECT_EQ(recovered_files().size(), 3u * 3u) << "the recovered folder is never cleaned up";
}

// The whole sequence over two starts: nothing the damaged session could not name is
// overwritten or deleted, neither by the first start's writes nor by the second start.
TEST_F(SessionFiles, UnreadableSessionCostsNoBackupOverTwoStarts) {
  write_backup(1, "text one");
  write_backup(2, "text two");
  // The text breaks off inside the second entry. The first is complete, but the reader accepts all
  // or nothing, so tab 1 isn't restored either.
  write_session_file(R"({"tabs": [{"id": 1, "backup": true}, {"id": 2, "ba)");
  {
    App first = restored();
    ASSERT_TRUE(first.tabs.empty());
    new_tab(first);  // what build_app does when nothing was restored
    // The old ids 1 and 2 are not handed out again, although the session that named them couldn't
    // be read.
    EXPECT_GT(first.tabs[0].id, 2u);
    new_tab(first);  // stays unmodified: the forced write deletes its (missing) backup
    first.active = 0;
    set_active_text(first, "typed after the damage", 0, 0);
    write_session(first, 5.0, false);
    write_session(first, SAVE_HOOK_TIME, true);
  }
  App second = restored();
  ASSERT_EQ(second.tabs.size(), 1u);
  EXPECT_EQ(second.tabs[0].text, "typed after the damage");
  const auto recovered = recovered_files();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1.txt", "text one"},
      {"2.txt", "text two"},
      {"session.json", R"({"tabs": [{"id": 1, "backup": true}, {"id": 2, "ba)"}};
  // The list is exact: the second start, which finds a readable session, adds nothing to the
  // recovered files and removes none.
  EXPECT_EQ(recovered, expected);
}

// Two instances on one config folder (here two Apps in one process, each with its
// own claims): neither hands out an id the other holds, so neither writes the other's
// backup, and a start does not delete the backups of a running instance.
TEST_F(SessionFiles, TwoInstancesNeverShareABackup) {
  App a = restored();
  new_tab(a);
  set_active_text(a, "from A", 0, 0);
  write_session(a, 5.0, false);
  const std::string session_naming_tab_1 = read_all(session_path());
  new_tab(a);
  set_active_text(a, "A's second", 0, 0);
  write_session(a, 7.0, false);
  ASSERT_EQ(a.tabs[1].id, 2u);
  // This leaves backup 2 without an entry in session.json. By the usual cleanup rule it would be
  // deleted at B's start; A's claim on id 2 is what keeps it.
  write_session_file(session_naming_tab_1);  // as if written before A's second tab

  App b = restored();
  ASSERT_EQ(b.tabs.size(), 1u);
  EXPECT_EQ(b.tabs[0].text, "from A") << "B shows the session's tab";
  // B reads the text from backup 1 but can't keep id 1, which A still holds. Under the same id,
  // B's next write would replace A's backup.
  EXPECT_GT(b.tabs[0].id, 2u) << "but under an id of its own";
  EXPECT_EQ(read_all(backup_path(2)), "A's second") << "B's cleanup spared the running instance's backup";
  new_tab(b);
  set_active_text(b, "from B", 0, 0);
  // A takes another id after B has taken two. With a counter private to each App, A would go on
  // with 3, which may already belong to B.
  new_tab(a);
  write_session(b, SAVE_HOOK_TIME, true);
  std::vector<std::uint64_t> ids;
  for (const App* app : {&a, &b})
    for (const Tab& tab : app->tabs) ids.push_back(tab.id);
  std::sort(ids.begin(), ids.end());
  // In a sorted list equal ids are neighbours, so finding no adjacent pair proves that all ids
  // differ.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no id is in both instances";
  EXPECT_EQ(read_all(backup_path(1)), "from A");
  EXPECT_EQ(read_all(backup_path(2)), "A's second");
  EXPECT_EQ(read_all(backup_path(b.tabs[1].id)), "from B");
}

// A path the session cannot write as text: invalid UTF-8 on Linux, a lone surrogate
// on Windows.
Path unrepresentable_path(const Path& folder) {
  // This function is no template, so both branches are compiled on each platform and must stay
  // valid there. The byte E9 starts a multi-byte sequence that the following dot breaks; D800 is
  // the first half of a surrogate pair whose second half is missing.
  if constexpr (std::is_same_v<Path::value_type, char>)
    return folder / Path(std::string("caf\xE9.txt"));
  else
    return folder / Path(std::wstring(L"caf\xD800.txt"));
}

TEST_F(SessionFiles, UnrepresentablePathDoesNotStopTheSession) {
  const Path odd = unrepresentable_path(folder.files().path());
  ASSERT_FALSE(path_is_valid_unicode(odd));
  App app = restored();
  new_tab(app);
  set_active_text(app, "untitled text", 0, 0);
  Tab edited = initial_tab();
  // A tab built by hand must take its id through the App, so that new_tab below can't hand out the
  // same one.
  edited.id = take_tab_id(app);
  edited.path = odd;
  edited.text = "edited under an odd name";
  edited.modified = true;
  edited.backup_pending = true;
  app.tabs.push_back(edited);
  Tab quiet = initial_tab();
  quiet.id = take_tab_id(app);
  quiet.path = odd;
  app.tabs.push_back(quiet);
  new_tab(app);
  set_active_text(app, "after them", 0, 0);  // the active tab, behind the left-out one
  write_session(app, SAVE_HOOK_TIME, true);

  const auto session = parse_session(read_all(session_path()));
  ASSERT_TRUE(session) << "session.json is written";
  ASSERT_EQ(session->tabs.size(), 3u) << "the unmodified tab with the odd path is left out";
  EXPECT_FALSE(session->tabs[1].path);
  EXPECT_EQ(session->tabs[1].title, display_name(edited)) << "named so the user knows it";
  EXPECT_TRUE(session->tabs[1].backup);
  // The active tab is fourth in the App, index 3. The quiet tab before it is left out of the file,
  // so the stored index has to move down to 2 or it would point past the last entry.
  EXPECT_EQ(session->active, 2u);

  App next_start;
  // The first App is still alive and holds its ids. With claims of its own, next_start would count
  // as a second running instance.
  next_start.tab_id_claims = app.tab_id_claims;  // the same process
  restore_session(next_start);
  ASSERT_EQ(next_start.tabs.size(), 3u);
  EXPECT_EQ(next_start.tabs[0].text, "untitled text");
  EXPECT_EQ(next_start.tabs[1].text, "edited under an odd name");
  EXPECT_EQ(next_start.tabs[2].text, "after them");
  EXPECT_EQ(next_start.active, 2u);
}

// The writer thread leaves on disk what writing at once would: the last text of each
// tab, no backup of a closed or saved tab even when its write was still queued, and a
// session.json that names exactly the backups there are.
TEST_F(SessionFiles, WriterThreadLandsTheSameFiles) {
  App app = restored();
  app.persistence_writer = std::make_shared<PersistenceWriter>();
  new_tab(app);
  new_tab(app);
  new_tab(app);
  double now = 10.0;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
      app.active = i;
      set_active_text(app, "tab " + std::to_string(i) + " round " + std::to_string(round), 0, 0);
    }
    // Each step is longer than the throttle interval, so every round hands over a batch, and a
    // later one may arrive while earlier ones are still waiting.
    now += 2.0;
    write_session(app, now, false);  // batches pile up while the disk is busy
  }
  // Read before closing, because the later tabs then move down by one. That shift is also why
  // entry i below is expected to hold the text of "tab i + 1".
  const std::uint64_t closed_id = app.tabs[0].id;
  close_tab(app, 0);
  write_session(app, SAVE_HOOK_TIME, true);
  // Waits for the thread; before this call the files on disk may still belong to an earlier round.
  finish_session_writes(app);

  EXPECT_FALSE(fs::exists(backup_path(closed_id))) << "the close outran no queued write";
  const auto session = parse_session(read_all(session_path()));
  ASSERT_TRUE(session);
  ASSERT_EQ(session->tabs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(session->tabs[i].backup);
    EXPECT_EQ(read_all(backup_path(session->tabs[i].id)), "tab " + std::to_string(i + 1) + " round 19");
  }
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(backup_dir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u) << "no temporary sibling or stale backup";

  // A failed backup write reported by the thread is tried again by the next forced write.
  set_active_text(app, "changed while the disk is full", 0, 0);
  {
    FullDisk full;
    ScopedFileLayer failing(full);
    write_session(app, now + 2.0, false);
    // Waiting inside the block matters: the thread must meet the failing layer, and its report
    // must have arrived before the forced write decides what to retry.
    finish_session_writes(app);
  }
  write_session(app, SAVE_HOOK_TIME, true);
  finish_session_writes(app);
  EXPECT_EQ(read_all(backup_path(app.tabs[app.active].id)), "changed while the disk is full");
}

// The system's layer, except that flushing fails while `fail_flush` is set.
class FlushFails final : public FileLayer {
 public:
  Result<OpenFile> open_for_write(const Path& p, bool truncate) override {
    return os().open_for_write(p, truncate);
  }
  Result<OpenFile> open_private_for_write(const Path& p) override { return os().open_private_for_write(p); }
  Status reserve(OpenFile f, std::uint64_t size) override { return os().reserve(f, size); }
  Result<std::size_t> write_at(OpenFile f, std::uint64_t at, std::string_view b) override {
    return os().write_at(f, at, b);
  }
  Status set_size(OpenFile f, std::uint64_t size) override { return os().set_size(f, size); }
  // By this point the sibling has been opened and filled, so this failure comes late. The finished
  // sibling must then be discarded instead of replacing the backup.
  Status flush(OpenFile f) override { return fail_flush ? Status(OsError{5}) : os().flush(f); }
  Status close(OpenFile f) override { return os().close(f); }
  // Atomic because flush may run on the writer thread while the object belongs to the test's
  // thread.
  std::atomic<bool> fail_flush{true};

 private:
  // Goes straight to the system's layer. Forwarding to whichever layer is installed would lead
  // back to this object.
  static FileLayer& os() { return os_file_layer(); }
};

// A large text goes into its backup's sibling when the batch is handed over, not into
// a copy: the next keystroke may change the text at once, and the backup still holds
// the text as it was, as a copy would.
TEST_F(SessionFiles, LargeBackupsAreTheTextAsHandedOver) {
  App app = restored();
  app.persistence_writer = std::make_shared<PersistenceWriter>();
  new_tab(app);
  // The size lies above the staging threshold, so the backup takes the sibling route and not the
  // copy used for small texts.
  std::string big(STAGED_BACKUP_BYTES + 123, 'a');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
  set_active_text(app, big, 0, 0);
  const std::uint64_t id = app.tabs[0].id;
  write_session(app, 10.0, false);
  // Same length, so the characters change inside the existing buffer. A writer that had kept a
  // reference to the text would now store "typed" at the start.
  app.tabs[0].text.replace(0, 5, "typed");  // what the text edit does in place
  app.tabs[0].text.append("more");
  finish_session_writes(app);
  // Compared inside EXPECT_TRUE, so a failure doesn't print two very long texts.
  EXPECT_TRUE(read_all(backup_path(id)) == big);
  const auto session = parse_session(read_all(session_path()));
  ASSERT_TRUE(session);
  ASSERT_EQ(session->tabs.size(), 1u);
  EXPECT_TRUE(session->tabs[0].backup);
  EXPECT_FALSE(fs::exists(atomic_sibling_path(backup_path(id))));

  // A staged backup whose flush fails is reported like any failed write: the old
  // backup stays, no sibling stays behind, and the next forced write tries again.
  set_active_text(app, big + "changed", 0, 0);
  {
    FlushFails failing_flush;
    ScopedFileLayer layer(failing_flush);
    write_session(app, 12.0, false);
    finish_session_writes(app);
  }
  EXPECT_TRUE(read_all(backup_path(id)) == big) << "the failed write left the old backup";
  EXPECT_FALSE(fs::exists(atomic_sibling_path(backup_path(id))));
  write_session(app, SAVE_HOOK_TIME, true);
  finish_session_writes(app);
  EXPECT_TRUE(read_all(backup_path(id)) == big + "changed");
}

TEST_F(SessionFiles, UnreadableBackupIsTreatedAsAbsent) {
  const Path file = doc("plain.txt", "file text");
  // The byte FF can't occur in UTF-8, so the backup can't be used and the tab falls back to its
  // file, unmodified. Cleanup goes by the entry rather than by readability, so the damaged text is
  // not deleted.
  write_backup(2, "bad \xFF utf-8");
  write_session_file("[[{\"id\": 2, \"path\": " + json_path(file) + ", \"backup\": true}]]");
  App app = restored();
  ASSERT_EQ(app.tabs.size(), 1u);
  EXPECT_EQ(app.tabs[0].text, "file text");
  EXPECT_FALSE(app.tabs[0].modified);
  EXPECT_TRUE(fs::exists(backup_path(2))) << "kept: its entry says backup";
}

}  // namespace
}  // namespace qn
