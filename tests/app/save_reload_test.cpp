// The open dialog, saving and reloading against real files, with the dialogs faked.
#include "app/save_reload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/session.h"
#include "config_folder.h"
#include "fake_dialogs.h"
#include "platform/file_layer.h"
#include "support/tab_builder.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using testing::ConfigFolder;
using testing::FakeDialogs;
using testing::read_all;

class SaveReload : public ::testing::Test {
 protected:
  // Every test starts with one untitled tab. Creating it may mark the session dirty, so the flag
  // is cleared for tests that check whether their own action sets it.
  SaveReload() {
    set_ui_language(Lang::En);
    new_tab(app);
    app.session_dirty = false;
  }
  Path dir() const { return folder.files().path(); }
  // Looks the tab up anew on each call: opening files can grow the vector or change the active
  // index, which would leave a stored reference stale.
  Tab& tab() { return app.tabs[app.active]; }

  // Declared before `app`, so the folder is set up before the App exists and outlives it.
  ConfigFolder folder;
  FakeDialogs dialogs;
  App app;
};

TEST_F(SaveReload, OpenDialogOpensEveryChosenFile) {
  const Path a = folder.files().write("a.txt", "one"), b = folder.files().write("b.md", "# two");
  // The missing file stands in the middle to show that one failure doesn't stop the files after
  // it.
  dialogs.open_answer = {a, dir() / "missing.txt", b};
  open_dialog(app, dialogs);
  ASSERT_EQ(dialogs.open_requests.size(), 1u);
  const OpenDialogRequest& request = dialogs.open_requests[0];
  EXPECT_FALSE(request.start_folder) << "an untitled active tab gives the dialog's default";
  ASSERT_EQ(request.filters.size(), 5u);
  EXPECT_EQ(request.filters[0].label, "All files");
  EXPECT_EQ(request.filters[0].extensions, std::vector<std::string>{"*"});
  EXPECT_EQ(request.filters[1].extensions, (std::vector<std::string>{"txt", "log", "md", "csv", "tsv"}));
  EXPECT_EQ(request.filters[2].label, "XML / HTML");
  EXPECT_EQ(request.filters[4].label, "Configuration");
  // Two tabs, not three: the untouched untitled tab from the fixture gives way to the first opened
  // file.
  ASSERT_EQ(app.tabs.size(), 2u);
  EXPECT_EQ(tab().text, "# two") << "the last opened file is shown";
  EXPECT_TRUE(app.message) << "the missing one is reported";

  // An empty answer is how a cancelled open dialog looks to the caller.
  dialogs.open_answer.clear();
  set_ui_language(Lang::De);
  open_dialog(app, dialogs);
  // The active tab is now b.md, so the dialog starts in that file's folder.
  EXPECT_EQ(dialogs.open_requests[1].start_folder, absolute_path(b).parent_path());
  EXPECT_EQ(dialogs.open_requests[1].filters[3].label, "Skripte");
  EXPECT_EQ(app.tabs.size(), 2u) << "cancelling opens nothing";
}

TEST_F(SaveReload, SavingAnUntitledTabAsksForAName) {
  new_tab(app);  // "new 2"
  // Neither this file nor its folder is created. An untitled tab has no folder of its own, so the
  // save dialog takes that of the newest recent file.
  app.settings.recent = {dir() / "old" / "recent.txt"};
  set_active_text(app, "hello\nworld", 0, 0);
  dialogs.save_answer.reset();
  EXPECT_FALSE(save_tab(app, app.active, false, dialogs)) << "cancelled";
  EXPECT_TRUE(tab().modified);
  ASSERT_EQ(dialogs.save_requests.size(), 1u);
  EXPECT_EQ(dialogs.save_requests[0].default_name, "new 2.txt");
  EXPECT_EQ(dialogs.save_requests[0].start_folder, dir() / "old");
  EXPECT_EQ(dialogs.save_requests[0].filters[1].label, "Text file");

  const Path target = dir() / "saved.txt";
  dialogs.save_answer = target;
  // Cleared so that the check at the end of this block proves the save itself set it.
  app.session_dirty = false;
  ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
  // The tab keeps LF alone in memory; the CRLF appears only in the bytes written.
  EXPECT_EQ(read_all(target), "hello\r\nworld");
  EXPECT_EQ(tab().path, target);
  EXPECT_EQ(tab().title, "new 2");
  EXPECT_EQ(display_name(tab()), "saved.txt");
  EXPECT_FALSE(tab().modified);
  // The hash covers the text in memory with its LF, not the bytes on disk with their CRLF.
  EXPECT_EQ(tab().saved_hash, text_hash("hello\nworld"));
  EXPECT_TRUE(tab().backup_pending);
  ASSERT_TRUE(tab().disk_stamp);
  // The size on disk is 5 + 2 + 5 = 12 bytes, while the text in memory has 11.
  EXPECT_EQ(tab().disk_stamp->size, 12u);
  EXPECT_EQ(app.settings.recent.front(), target);
  EXPECT_TRUE(app.session_dirty);

  set_active_text(app, "again", 0, 0);
  ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
  // The two requests are the cancelled one and the accepted one from above.
  EXPECT_EQ(dialogs.save_requests.size(), 2u) << "a tab with a path is saved without a dialog";
  EXPECT_EQ(read_all(target), "again");
  // An index past the last tab is refused with false.
  EXPECT_FALSE(save_tab(app, 99, false, dialogs));
}

TEST_F(SaveReload, EveryEncodingAndLineEnding) {
  // The UTF-16 strings need the `s` suffix: as plain literals they would end at their first zero
  // byte. "ä" is U+00E4, so it is written E4 00 in little endian, 00 E4 in big endian and the
  // single byte E4 in Windows-1252.
  const struct {
    Encoding encoding;
    Eol eol;
    std::string bytes;
  } cases[] = {
      {Encoding::Utf8, Eol::CrLf, "ä\r\nb"},
      {Encoding::Utf8, Eol::Lf, "ä\nb"},
      {Encoding::Utf8Bom, Eol::Cr, "\uFEFFä\rb"},
      {Encoding::Utf16Le, Eol::CrLf, "\xFF\xFE\xE4\0\r\0\n\0b\0"s},
      {Encoding::Utf16Be, Eol::Lf, "\xFE\xFF\0\xE4\0\n\0b"s},
      {Encoding::Ansi, Eol::CrLf, "\xE4\r\nb"},
  };
  const Path target = folder.files().write("enc.txt", "old");
  // Setting the path directly lets every save below run without a dialog.
  tab().path = target;
  for (const auto& c : cases) {
    tab().encoding = c.encoding;
    tab().eol = c.eol;
    set_active_text(app, "ä\nb", 0, 0);
    ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
    EXPECT_EQ(read_all(target), c.bytes) << static_cast<int>(c.encoding) << "/" << static_cast<int>(c.eol);
    EXPECT_EQ(tab().encoding, c.encoding) << "saving keeps the encoding";
  }
}

TEST_F(SaveReload, AnsiRefusalLeavesTheFileUntouched) {
  const Path target = folder.files().write("ansi.txt", "before");
  tab().path = target;
  tab().encoding = Encoding::Ansi;
  set_active_text(app, "snow ☃ and €", 0, 0);  // the snowman is not in Windows-1252
  // Taken after the edit, so the later comparison shows that the refused save itself doesn't count
  // as a change of the text.
  const std::uint64_t revision = tab().revision;
  EXPECT_FALSE(save_tab(app, app.active, false, dialogs));
  EXPECT_EQ(read_all(target), "before");
  ASSERT_TRUE(app.ansi_warning);
  EXPECT_EQ(app.ansi_warning->tab_id, tab().id);
  // The euro sign is part of Windows-1252, so only the snowman is listed.
  EXPECT_EQ(app.ansi_warning->chars, "☃");
  EXPECT_TRUE(tab().modified);
  EXPECT_EQ(tab().revision, revision);
  // The refusal is told through ansi_warning alone; the general message box stays free.
  EXPECT_FALSE(app.message);
}

// Characters above U+FFFF (an emoji, a Gothic letter) next to a BMP letter: UTF-16
// writes each as a surrogate pair, Windows-1252 refuses them both.
TEST_F(SaveReload, CharactersAboveTheBmpInEveryEncoding) {
  // Traced for the emoji U+1F600: less 0x10000 it is 0xF600, whose upper ten bits give D83D and
  // lower ten bits DE00. The Gothic letter U+10348 gives D800 and DF48 in the same way.
  const std::string text = "😀𐍈ä\n";
  const struct {
    Encoding encoding;
    std::string bytes;
  } cases[] = {
      {Encoding::Utf8, text},
      {Encoding::Utf8Bom, "\uFEFF" + text},
      {Encoding::Utf16Le, "\xFF\xFE\x3D\xD8\x00\xDE\x00\xD8\x48\xDF\xE4\0\n\0"s},
      {Encoding::Utf16Be, "\xFE\xFF\xD8\x3D\xDE\x00\xD8\x00\xDF\x48\0\xE4\0\n"s},
  };
  const Path target = folder.files().write("astral.txt", "old");
  tab().path = target;
  tab().eol = Eol::Lf;
  for (const auto& c : cases) {
    tab().encoding = c.encoding;
    set_active_text(app, text, 0, 0);
    ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
    EXPECT_EQ(read_all(target), c.bytes) << static_cast<int>(c.encoding);
  }
  // The file still holds the last UTF-16 bytes here, and the refused save must leave exactly
  // those.
  const std::string saved = read_all(target);
  tab().encoding = Encoding::Ansi;
  set_active_text(app, text, 0, 0);
  EXPECT_FALSE(save_tab(app, app.active, false, dialogs));
  EXPECT_EQ(read_all(target), saved) << "nothing is written";
  ASSERT_TRUE(app.ansi_warning);
  EXPECT_EQ(app.ansi_warning->chars, "😀𐍈") << "both, the letter it can hold left out";
}

TEST_F(SaveReload, WriteFailureGoesToTheMessage) {
  // The parent folder doesn't exist, so the file can't be opened for writing.
  const Path target = dir() / "no-such-folder" / "x.txt";
  tab().path = target;
  set_active_text(app, "text", 0, 0);
  set_ui_language(Lang::De);
  EXPECT_FALSE(save_tab(app, app.active, false, dialogs));
  ASSERT_TRUE(app.message);
  const std::string start =
      "Die Datei konnte nicht gespeichert werden:\n" + path_to_text_lossy(target) + "\n\n";
  // Only the start is compared, because the system's own wording of the reason follows it.
  EXPECT_EQ(app.message->substr(0, start.size()), start);
  EXPECT_NE(app.message->find("(os error "), std::string::npos);
  EXPECT_TRUE(tab().modified);
  // A path enters the recent files only once its save has succeeded.
  EXPECT_TRUE(app.settings.recent.empty());
}

// The system's file layer with one step of writing one file made to fail, as a
// failing device would: the chosen step returns an error, writes come short and stop
// after a budget. Other files are written normally.
class FaultyDisk final : public FileLayer {
 public:
  enum class Step { Reserve, Write, SetSize, Flush };
  // The budget counts bytes and matters only when the failing step is Write; the other steps fail
  // on their first call.
  FaultyDisk(Path target, Step fail, std::size_t write_budget)
      : target_(std::move(target)), fail_(fail), budget_(write_budget) {}

  // Remembers the handle when the target itself is opened. The later calls carry only a handle,
  // and this is how they tell the target from the backup and session files written during the same
  // save.
  Result<OpenFile> open_for_write(const Path& path, bool truncate) override {
    Result<OpenFile> file = os().open_for_write(path, truncate);
    if (file && paths_equal_by_components(path, target_)) faulty_ = file->handle;
    return file;
  }
  Status reserve(OpenFile file, std::uint64_t size) override {
    if (fails(file, Step::Reserve)) return full();
    return os().reserve(file, size);
  }
  Result<std::size_t> write_at(OpenFile file, std::uint64_t offset, std::string_view bytes) override {
    if (!fails(file, Step::Write)) return os().write_at(file, offset, bytes);
    // Checked before the amount is worked out, so an exhausted budget gives an error and not a
    // write of zero bytes, which a caller's loop might repeat forever.
    if (budget_ == 0) return full();
    // With a budget of 5 and a longer text, the calls write 3 bytes, then 2, and the next one
    // fails. The caller must therefore carry on after a short write.
    const std::size_t take = std::min<std::size_t>({bytes.size(), 3, budget_});  // short writes on the way
    Result<std::size_t> n = os().write_at(file, offset, bytes.substr(0, take));
    // Lowered by what the system really wrote, which may be less than was asked for.
    if (n) budget_ -= *n;
    return n;
  }
  Status set_size(OpenFile file, std::uint64_t size) override {
    if (fails(file, Step::SetSize)) return full();
    return os().set_size(file, size);
  }
  Status flush(OpenFile file) override {
    if (fails(file, Step::Flush)) return full();
    return os().flush(file);
  }
  Status close(OpenFile file) override {
    // Forgotten on closing, since the system may give the same handle value to the next file
    // opened, whose steps would then fail too.
    if (file.handle == faulty_) faulty_ = -1;
    return os().close(file);
  }

 private:
  static FileLayer& os() { return os_file_layer(); }
  static OsError full() { return OsError{28}; }
  bool fails(OpenFile file, Step step) const { return file.handle == faulty_ && fail_ == step; }
  Path target_;
  Step fail_;
  std::size_t budget_;
  // No open file has this handle, so nothing fails until the target has been opened.
  std::intptr_t faulty_ = -1;
};

// A save that fails part-way never leaves the file shorter than it was, never shows a
// mixture as the only copy (the new text is whole in its backup, named by the
// session), and keeps the failure message.
TEST_F(SaveReload, SaveCutShortKeepsOneWholeCopy) {
  using Step = FaultyDisk::Step;
  // The old bytes survive exactly in two cases: when reserving fails before anything is written,
  // and when the bytes that do get through equal the ones already there.
  const struct {
    const char* name;
    std::string old_bytes;
    std::string new_text;
    Step fail;
    std::size_t budget;
    bool file_unchanged;  // the old bytes must still be there exactly
  } cases[] = {
      {"full disk: no room for a longer text", "old", "a longer new text", Step::Reserve, 0, true},
      {"write cut after 5 bytes of a longer text", "old text", "the new, longer text", Step::Write, 5, false},
      {"write cut after 5 bytes of a shorter text", "the old, longer text", "new text", Step::Write, 5,
       false},
      {"same text written again, cut after 4 bytes", "same text", "same text", Step::Write, 4, true},
      {"cutting to the new length fails", "the old, longer text", "short", Step::SetSize, 0, false},
      {"flush fails", "old", "new", Step::Flush, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Path file = folder.files().write("doc.txt", c.old_bytes);
    open_path(app, file);
    set_active_text(app, c.new_text, 0, 0);
    // LF endings make the bytes on disk equal to the tab's text, so the two can be compared
    // directly below.
    tab().eol = Eol::Lf;
    const std::uint64_t id = tab().id;
    {
      // Both live only in this inner block. The layer is put in place after the disk is built and
      // goes first at the end, so it never refers to a destroyed object, and the checks below read
      // through the system's own layer.
      FaultyDisk disk(absolute_path(file), c.fail, c.budget);
      ScopedFileLayer faulty(disk);
      EXPECT_FALSE(save_tab(app, app.active, false, dialogs));
    }
    ASSERT_TRUE(app.message);
    // A search from the back limited to position 0 tests whether the message starts with this
    // text.
    EXPECT_EQ(
        app.message->rfind("The file could not be saved:\n" + path_to_text_lossy(absolute_path(file)), 0),
        0u);
    EXPECT_TRUE(tab().modified) << "the file may no longer hold the tab's text";
    const std::string on_disk = read_all(file);
    if (c.file_unchanged) {
      EXPECT_EQ(on_disk, c.old_bytes);
    }
    // For an 8-byte file and a 20-byte new text this asks for at least 8 bytes. Emptying the file
    // before writing would leave only the 5 that the budget lets through.
    EXPECT_GE(on_disk.size(), std::min(c.old_bytes.size(), c.new_text.size())) << "never truncated first";
    EXPECT_EQ(read_all(backup_path(id)), c.new_text) << "the new text is whole in the backup";

    // A second App plays the next start of the editor. The test never calls write_session here, so
    // the failed save itself must have written the backup and the session that names it.
    App next_start;
    restore_session(next_start);
    const auto restored = std::find_if(next_start.tabs.begin(), next_start.tabs.end(), [&](const Tab& t) {
      return t.path && paths_equal_by_components(*t.path, absolute_path(file));
    });
    ASSERT_NE(restored, next_start.tabs.end()) << "the session names the tab";
    EXPECT_EQ(restored->text, c.new_text);
    // In the case that writes the same text again, the file already holds the new text, so the
    // restored tab counts as unmodified although the tab that failed to save is still marked
    // modified.
    EXPECT_EQ(restored->modified, on_disk != c.new_text) << "modified against what the file holds";
    // Without this the next case would pass its message check on the old message, and it would
    // start with doc.txt already open.
    app.message.reset();
    close_tab(app, app.active);
  }
}

// A successful save leaves neither a backup nor a shortened tail behind.
TEST_F(SaveReload, SavingAShorterTextCutsTheFile) {
  const Path file = folder.files().write("doc.txt", "a long old text\nwith two lines\n");
  open_path(app, file);
  set_active_text(app, "short", 0, 0);
  tab().eol = Eol::Lf;
  ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
  EXPECT_EQ(read_all(file), "short");
  EXPECT_TRUE(fs::exists(backup_path(tab().id))) << "until the next session write";
  // The session write removes the backup, because the saved tab no longer needs one.
  write_session(app, 100.0, false);
  EXPECT_FALSE(fs::exists(backup_path(tab().id)));
}

TEST_F(SaveReload, NewNameRedetectsTheLanguageUnlessChosenByHand) {
  const Path original = folder.files().write("notes.txt", "x");
  open_path(app, original);
  // An empty cache is put in place so that its removal by the save can be seen.
  tab().layout_cache = LayoutCache{};
  dialogs.save_answer = dir() / "script.py";
  // Passing true asks for a name even though the tab has a path; the dialog then proposes the
  // current name and folder.
  ASSERT_TRUE(save_tab(app, app.active, true, dialogs));
  EXPECT_EQ(dialogs.save_requests.back().default_name, "notes.txt");
  EXPECT_EQ(dialogs.save_requests.back().start_folder, absolute_path(original).parent_path());
  EXPECT_EQ(tab().syntax, Syntax::Python);
  EXPECT_FALSE(tab().layout_cache);

  tab().syntax = Syntax::Sql;
  // This flag makes the hand-picked language outlast the new .html name, but the layout cache is
  // dropped all the same.
  tab().syntax_by_hand = true;
  tab().layout_cache = LayoutCache{};
  dialogs.save_answer = dir() / "page.html";
  ASSERT_TRUE(save_tab(app, app.active, true, dialogs));
  EXPECT_EQ(tab().syntax, Syntax::Sql);
  EXPECT_FALSE(tab().layout_cache);
}

TEST_F(SaveReload, SavingKeepsTheFileItself) {
  const Path target = folder.files().write("linked.txt", "old");
  // A hard link is a second name for the same file. Writing a new file and renaming it over the
  // target would leave this name with "old".
  const Path link = dir() / "other-name.txt";
  std::error_code ec;
  std::filesystem::create_hard_link(target, link, ec);
  // Some file systems have no hard links, so the test is skipped there and not failed.
  if (ec) GTEST_SKIP() << "no hard links here";
  open_path(app, target);
  set_active_text(app, "new", 0, 0);
  ASSERT_TRUE(save_tab(app, app.active, false, dialogs));
  EXPECT_EQ(read_all(link), "new") << "written in place, not replaced";
}

TEST_F(SaveReload, ReloadInAChosenEncoding) {
  const Path path = folder.files().write("r.txt", "ab\r\ncd");
  open_path(app, path);
  // Lies far beyond any text in this test, so the reload has to bring it back into range.
  tab().cursor = 500;
  set_active_text(app, "edited", 0, 0);
  const std::uint64_t revision = tab().revision;
  reload_tab(app, app.active, Encoding::Utf16Le);
  // The six bytes 61 62 0D 0A 63 64 pair up into the units 6261, 0A0D and 6463. The middle one is
  // an ordinary character and no longer a line break, so the text has three characters on one
  // line.
  EXPECT_EQ(tab().text, "扡\u0A0D摣") << "UTF-16 reading of the UTF-8 bytes";
  EXPECT_EQ(tab().encoding, Encoding::Utf16Le);
  EXPECT_FALSE(tab().modified);
  // The reload drops the edit without asking and counts as exactly one change.
  EXPECT_EQ(tab().revision, revision + 1);
  EXPECT_EQ(tab().pending_selection, (CharRange{3, 3})) << "cursor clamped to the new length";
  EXPECT_TRUE(tab().backup_pending);

  // Without a given encoding the bytes are examined afresh, so the earlier UTF-16 choice doesn't
  // stick.
  reload_tab(app, app.active, std::nullopt);
  EXPECT_EQ(tab().text, "ab\ncd");
  EXPECT_EQ(tab().encoding, Encoding::Utf8) << "detection replaces the chosen encoding";
  EXPECT_EQ(tab().eol, Eol::CrLf);

  // The bytes are plain ASCII and read the same in Windows-1252; only the encoding kept for the
  // next save differs.
  reload_tab(app, app.active, Encoding::Ansi);
  EXPECT_EQ(tab().encoding, Encoding::Ansi);
  EXPECT_EQ(tab().eol, Eol::CrLf);
  EXPECT_EQ(tab().text, "ab\ncd");
}

TEST_F(SaveReload, ReloadFailures) {
  reload_tab(app, app.active, std::nullopt);
  EXPECT_FALSE(app.message) << "an untitled tab has nothing to reload";

  const Path path = folder.files().write("gone.txt", "text");
  open_path(app, path);
  // Set by hand to show that a failed reload leaves the state as it was, along with the text.
  tab().disk_state = DiskState::Missing;
  std::filesystem::remove(path);
  reload_tab(app, app.active, std::nullopt);
  ASSERT_TRUE(app.message);
  const std::string start = path_to_text_lossy(absolute_path(path)) + "\n\n";
  EXPECT_EQ(app.message->substr(0, start.size()), start);
  EXPECT_EQ(tab().text, "text");
  EXPECT_EQ(tab().disk_state, DiskState::Missing);
}

class SaveAllTest : public ::testing::Test {
 protected:
  // All three tabs are modified, but only the middle one has no path, so it is the only one that
  // needs a dialog.
  void SetUp() override {
    app.tabs.push_back(
        testing::make_tab({.id = 1, .text = "one", .path = dir.path() / "one.txt", .modified = true}));
    app.tabs.push_back(testing::make_tab({.id = 2, .text = "two", .title = "new 2", .modified = true}));
    app.tabs.push_back(
        testing::make_tab({.id = 3, .text = "three", .path = dir.path() / "three.txt", .modified = true}));
  }
  ::qn::testing::TempDir dir;
  FakeDialogs dialogs;  // cancels every save dialog
  App app;
};

// The third tab could be saved without a dialog, yet it stays modified: the cancelled dialog of
// the second ends the whole run, and that tab is brought to the front for the user.
TEST_F(SaveAllTest, StopsAtTheFirstTabNotSavedAndActivatesIt) {
  save_all_tabs(app, dialogs);
  EXPECT_FALSE(app.tabs[0].modified);
  EXPECT_EQ(dir.read("one.txt"), "one");
  EXPECT_TRUE(app.tabs[1].modified);
  EXPECT_TRUE(app.tabs[2].modified);
  EXPECT_EQ(app.active, 1u);
  EXPECT_TRUE(app.tabs[1].focus_request);
  EXPECT_TRUE(app.session_dirty);
  EXPECT_EQ(dialogs.save_requests.size(), 1u);
}

TEST_F(SaveAllTest, SkipsUnmodifiedTabsAndSavesTheRest) {
  // With the untitled tab unmodified no dialog is needed, so the run reaches the third tab and the
  // active tab stays where it was.
  app.tabs[1].modified = false;
  save_all_tabs(app, dialogs);
  EXPECT_FALSE(app.tabs[2].modified);
  EXPECT_EQ(dir.read("three.txt"), "three");
  EXPECT_EQ(app.active, 0u);
  EXPECT_TRUE(dialogs.save_requests.empty());
}

}  // namespace
}  // namespace qn
