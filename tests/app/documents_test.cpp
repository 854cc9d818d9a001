// The document operations against real files in a temporary folder.
#include "app/documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config_paths.h"
#include "app/document_read.h"
#include "app/tab.h"
#include "app/write_atomic.h"
#include "config_folder.h"
#include "platform/files.h"

namespace qn {
namespace {

using namespace std::string_literals;
using testing::ConfigFolder;

// The interface language outlives a single test, so it is set to English both before and after
// each one; a test may switch to German without changing the titles and messages the next one
// expects.
class Documents : public ::testing::Test {
 protected:
  Documents() { set_ui_language(Lang::En); }
  ~Documents() override { set_ui_language(Lang::En); }

  // Leaves one untitled tab with id 1, and next_tab_id at 2. new_tab marks the session dirty, so
  // the flag is cleared here: a test that finds it set knows that the operation under test did it.
  App app_with_empty_tab() {
    App app;
    new_tab(app);
    app.session_dirty = false;
    return app;
  }
  Path file(const std::string& name, std::string_view bytes) { return folder.files().write(name, bytes); }
  static Tab untitled(const std::string& title) {
    Tab t = initial_tab();
    t.title = title;
    return t;
  }
  // Only the path is recorded and nothing is read, so the file need not exist.
  static Tab from_file(const Path& path, bool modified = false) {
    Tab t = initial_tab();
    t.path = path;
    t.modified = modified;
    return t;
  }

  ConfigFolder folder;
};

TEST_F(Documents, NewTabTakesTheSmallestFreeNumber) {
  App app;
  // In German the numbers 1 and 3 are taken by titles. The second tab has "Neu 2" only as its
  // path, and "new 2" is English, so 2 is free and the tab after that gets 4. Back in English only
  // "new 2" counts, which leaves 1.
  app.tabs = {untitled("Neu 1"), from_file(folder.files().path() / "Neu 2"), untitled("Neu 3"),
              untitled("new 2")};
  app.next_tab_id = 7;
  set_ui_language(Lang::De);
  EXPECT_EQ(new_tab(app), 5u);
  EXPECT_EQ(app.tabs[4].title, "Neu 2") << "neither a file nor the other language blocks a number";
  EXPECT_EQ(app.tabs[4].id, 7u);
  EXPECT_EQ(app.next_tab_id, 8u);
  EXPECT_EQ(app.active, 4u);
  EXPECT_TRUE(app.session_dirty);
  new_tab(app);
  EXPECT_EQ(app.tabs[5].title, "Neu 4");
  set_ui_language(Lang::En);
  new_tab(app);
  EXPECT_EQ(app.tabs[6].title, "new 1");

  // Bound after the last new_tab, since adding a tab may move those already stored and leave an
  // earlier reference dangling.
  const Tab& t = app.tabs[4];
  EXPECT_FALSE(t.path);
  EXPECT_EQ(t.encoding, Encoding::Utf8);
  EXPECT_EQ(t.eol, Eol::CrLf);
  EXPECT_EQ(t.saved_hash, text_hash(""));
  EXPECT_FALSE(t.modified);
  EXPECT_EQ(t.revision, 1u);
  EXPECT_FALSE(t.backup_pending);
  EXPECT_TRUE(t.focus_request);
  EXPECT_FALSE(t.pending_selection);
}

TEST_F(Documents, OpenReplacesTheUntouchedEmptyTab) {
  App app = app_with_empty_tab();
  const Path path = file("list.csv", "a;b\r\nc;d\r\n");
  open_path(app, path);
  ASSERT_EQ(app.tabs.size(), 1u);
  const Tab& t = app.tabs[0];
  // The empty tab had id 1; the document that takes its place gets a fresh id instead of
  // inheriting that one.
  EXPECT_EQ(t.id, 2u);
  EXPECT_EQ(t.path, absolute_path(path));
  EXPECT_TRUE(t.title.empty());
  EXPECT_EQ(t.text, "a;b\nc;d\n");
  EXPECT_EQ(t.encoding, Encoding::Utf8);
  EXPECT_EQ(t.eol, Eol::CrLf);
  EXPECT_EQ(t.syntax, Syntax::Csv);
  EXPECT_FALSE(t.syntax_by_hand);
  EXPECT_EQ(t.saved_hash, text_hash(t.text));
  EXPECT_EQ(t.saved_blocks, block_hashes(t.text));
  // The block hashes describe one revision of the text, so the revision they were computed for has
  // to match the tab's.
  EXPECT_EQ(t.saved_blocks_revision, t.revision);
  EXPECT_FALSE(t.modified);
  EXPECT_EQ(t.revision, 2u);
  // Counted with the read, for the gutter and status bar of the first frame.
  EXPECT_EQ(t.line_count, 3u);
  EXPECT_EQ(t.line_count_revision, t.revision);
  EXPECT_TRUE(t.backup_pending);
  ASSERT_TRUE(t.disk_stamp);
  // The stamp counts bytes on disk: two lines of three characters with CR LF make 10, while the
  // text in memory, with LF only, has 8.
  EXPECT_EQ(t.disk_stamp->size, 10u);
  EXPECT_EQ(t.pending_selection, (CharRange{0, 0}));
  EXPECT_TRUE(t.focus_request);
  EXPECT_EQ(app.settings.recent, std::vector<Path>{absolute_path(path)});
  EXPECT_TRUE(app.session_dirty);
  EXPECT_FALSE(app.message);
}

TEST_F(Documents, OpenAppendsUnlessTheActiveTabIsUntouched) {
  const Path a = file("a.txt", "alpha"), b = file("b.txt", "beta");
  {
    App app = app_with_empty_tab();
    app.tabs[0].text = "typed";
    app.tabs[0].modified = true;
    open_path(app, a);
    EXPECT_EQ(app.tabs.size(), 2u) << "an untitled tab with text stays";
    EXPECT_EQ(app.active, 1u);
  }
  {
    App app = app_with_empty_tab();
    app.active = 0;
    // After both calls the revision has moved on, but the empty text hashes to the saved hash
    // again. The tab must therefore still count as untouched and be replaced.
    set_active_text(app, "typed", 5, 5);
    set_active_text(app, "", 0, 0);  // typed into and emptied again: not modified
    open_path(app, a);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.tabs[0].text, "alpha");
  }
  {
    App app = app_with_empty_tab();
    open_path(app, a);
    open_path(app, b);
    EXPECT_EQ(app.tabs.size(), 2u) << "a tab from a file is never replaced";
    // The newest file comes first, so the order is the reverse of the opening order.
    EXPECT_EQ(app.settings.recent, (std::vector<Path>{absolute_path(b), absolute_path(a)}));
  }
}

TEST_F(Documents, OpeningAnOpenFileOnlyActivatesIt) {
  App app = app_with_empty_tab();
  const Path a = file("a.txt", "alpha"), b = file("b.txt", "beta");
  open_path(app, a);
  open_path(app, b);
  // Both flags were set by the openings above; they are cleared so that the expectations below
  // show what the next calls do themselves.
  app.session_dirty = false;
  app.tabs[0].focus_request = false;

  open_path(app, b);  // the active tab's own file
  EXPECT_EQ(app.active, 1u);
  EXPECT_FALSE(app.session_dirty);

  // Another spelling of the same path: repeated separators do not matter.
  const std::string doubled = path_to_text_lossy(folder.files().path()) + "//a.txt";
  open_path(app, path_from_text(doubled));
  EXPECT_EQ(app.tabs.size(), 2u);
  EXPECT_EQ(app.active, 0u);
  EXPECT_TRUE(app.tabs[0].focus_request);
  EXPECT_TRUE(app.session_dirty);
}

TEST_F(Documents, RefusalsLeaveEverythingAsItWas) {
  const Path dir = folder.files().path() / "sub";
  std::filesystem::create_directories(dir);
  const Path missing = folder.files().path() / "gone.txt";
  const Path big = folder.files().path() / "big.txt";
  // Growing an empty file by resizing gives it the length without writing the content; one byte
  // over the limit is enough to be refused.
  std::filesystem::resize_file(file("big.txt", ""), MAX_OPEN_SIZE + 1);
  const std::string dir_text = path_to_text_lossy(absolute_path(dir));
  const std::string big_text = path_to_text_lossy(absolute_path(big));
  // Only the start of each message is compared, because the one for a missing file goes on with
  // the system's own error text, which differs between machines.
  const struct {
    Lang lang;
    Path path;
    std::string expected_start;
  } cases[] = {
      {Lang::En, dir, dir_text + "\nis a folder."},
      {Lang::De, dir, dir_text + "\nist ein Ordner."},
      {Lang::En, big, big_text + "\n\nThe file is too large for Quillnote. (64 MB)"},
      {Lang::De, big, big_text + "\n\nDie Datei ist zu groß für Quillnote. (64 MB)"},
      {Lang::En, missing, path_to_text_lossy(absolute_path(missing)) + "\ncould not be opened.\n\n"},
      {Lang::De, missing, path_to_text_lossy(absolute_path(missing)) + "\nkonnte nicht geöffnet werden.\n\n"},
  };
  // Each case starts with a new App. An unchanged next_tab_id of 2 shows that a refused file does
  // not even use up an id.
  for (const auto& c : cases) {
    set_ui_language(c.lang);
    App app = app_with_empty_tab();
    open_path(app, c.path);
    ASSERT_TRUE(app.message) << c.expected_start;
    EXPECT_EQ(app.message->substr(0, c.expected_start.size()), c.expected_start);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_TRUE(app.settings.recent.empty());
    EXPECT_FALSE(app.session_dirty);
    EXPECT_EQ(app.next_tab_id, 2u);
  }
  set_ui_language(Lang::En);
  App app = app_with_empty_tab();
  open_path(app, missing);
  const std::string& text = *app.message;
  EXPECT_NE(text.find(" (os error "), std::string::npos) << text;
  EXPECT_EQ(text.back(), ')');
}

TEST_F(Documents, ExactlySixtyFourMebibytesOpens) {
  const Path path = file("limit.txt", "");
  // The limit itself is still allowed. The file is all zero bytes, each of which becomes one byte
  // of text, so the sizes can be compared directly.
  std::filesystem::resize_file(path, MAX_OPEN_SIZE);
  App app = app_with_empty_tab();
  open_path(app, path);
  EXPECT_FALSE(app.message);
  EXPECT_EQ(app.tabs[0].text.size(), MAX_OPEN_SIZE);
}

// Large files of the encodings that are decoded in their own read buffer: the text,
// its hash and line count are those of decoding a copy, and the text still grows into
// its buffer after the unused part of it went back to the system.
TEST_F(Documents, LargeFilesReadAsTheTextOfTheirBytes) {
  std::string latin, utf16;
  // One line in three has characters that grow in UTF-8: the two letters by one byte each, the
  // quotes and the euro sign by two each. These lines end in CR LF and the others in LF, so the
  // decoder meets both. The literal is split after \xDF because the following "e" would otherwise
  // be read as part of the hex escape.
  for (std::size_t i = 0; latin.size() < (std::size_t{20} << 20); ++i) {
    latin += i % 3 == 0 ? "Gr\xFC\xDF"
                          "e \x84zitiert\x93 \x80 5\r\n"
                        : "plain line\n";
    // Little-endian UTF-16 with a character of three UTF-8 bytes, and a surrogate pair (D83D DE00)
    // in the other lines. The s suffix keeps the zero bytes, at which a plain literal would end.
    utf16 += i % 3 == 0 ? "\x1E\x20"
                          "a\0"
                          "\xFC\0"
                          "\r\0\n\0"s
                        : "b\0\x3D\xD8\x00\xDE\n\0"s;
  }
  std::string utf16_be = "\xFE\xFF";
  // Swaps the two bytes of each unit, so 1E 20 becomes 20 1E; the big-endian text thus has the
  // same characters as the little-endian one.
  for (std::size_t i = 0; i < utf16.size(); i += 2) utf16_be += std::string{utf16[i + 1], utf16[i]};
  for (const std::string& bytes : {latin, "\xFF\xFE" + utf16, utf16_be}) {
    ReadDocument doc = read_document(file("large.txt", bytes));
    ASSERT_EQ(doc.outcome, ReadOutcome::Read);
    const DecodedText expected = decode_detect(std::string_view(bytes));
    // A copy, because the decoded text itself is appended to below and the original is needed for
    // comparison.
    std::string text = doc.decoded.text;
    ASSERT_EQ(text, expected.text);
    EXPECT_EQ(doc.decoded.encoding, expected.encoding);
    EXPECT_EQ(doc.decoded.eol, expected.eol);
    EXPECT_EQ(doc.line_count, static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    EXPECT_EQ(doc.hash, text_hash(text));
    // What the buffer holds beyond the text went back; the text grows into it intact.
    std::string& grown = doc.decoded.text;
    const char* const buffer = grown.data();
    // Appending exactly the spare capacity must not reallocate, and it writes every byte up to the
    // end of the buffer, including the part that was given back.
    const std::size_t room = grown.capacity() - grown.size();
    grown.append(room, 'x');
    EXPECT_EQ(grown.data(), buffer) << "the text moved to a bigger buffer";
    EXPECT_EQ(grown, text + std::string(room, 'x'));
  }
}

TEST_F(Documents, CloseTabPicksTheNeighbourAndDeletesTheBackup) {
  App app;
  for (int i = 0; i < 4; ++i) new_tab(app);  // ids 1..4
  app.tabs[1].path = folder.files().path() / "two.txt";
  // The backup is named after the tab's id, 2, not its index. It is created first so that its
  // disappearance proves the deletion.
  ASSERT_TRUE(write_atomic(backup_path(app.tabs[1].id), "unsaved"));

  app.active = 1;
  close_tab(app, 1);  // the active tab in the middle
  EXPECT_EQ(app.tabs[app.active].id, 3u) << "the tab to its right";
  EXPECT_FALSE(std::filesystem::exists(backup_path(2)));
  EXPECT_EQ(app.closed_paths, std::vector<Path>{folder.files().path() / "two.txt"});

  // The tabs are now 1, 3, 4. Closing index 0 shifts the rest left, so the active index has to
  // drop from 2 to 1 to stay on id 4.
  app.active = 2;  // id 4
  close_tab(app, 0);
  EXPECT_EQ(app.tabs[app.active].id, 4u) << "closing left of the active tab keeps its document";

  close_tab(app, 1);  // the active last tab
  EXPECT_EQ(app.tabs[app.active].id, 3u);
  EXPECT_TRUE(app.tabs[app.active].focus_request);

  app.session_dirty = false;
  close_tab(app, 0);
  ASSERT_EQ(app.tabs.size(), 1u) << "closing the last tab leaves a new one";
  EXPECT_EQ(app.active, 0u);
  // Ids keep counting up: 1 to 4 were used, so the replacement gets 5 although no other tab is
  // left.
  EXPECT_EQ(app.tabs[0].id, 5u);
  EXPECT_FALSE(app.tabs[0].path);
  EXPECT_TRUE(app.session_dirty);
}

TEST_F(Documents, AFileClosedAgainIsKeptOnceForReopening) {
  App app;
  const Path one = folder.files().path() / "one.txt";
  const Path two = folder.files().path() / "two.txt";
  // The list goes from one, to one and two, to two and one; the last closing repeats the newest
  // entry and changes nothing.
  for (const Path& path : {one, two, one, one}) {
    new_tab(app);
    app.tabs[app.active].path = path;
    close_tab(app, app.active);
  }
  EXPECT_EQ(app.closed_paths, (std::vector<Path>{two, one})) << "the newest closing of each path, last";
}

TEST_F(Documents, CloseOthersStopsAtAModifiedTab) {
  App app;
  for (int i = 0; i < 5; ++i) new_tab(app);  // ids 1..5
  app.tabs[0].modified = true;               // left of the kept tab
  app.active = 1;
  // Ids 3, 4 and 5 are closed, while id 1 stays because it is modified. The result is the index at
  // which the kept tab, id 2, ends up.
  const std::size_t kept = close_other_tabs(app, 1, false);
  ASSERT_EQ(app.tabs.size(), 2u);
  EXPECT_EQ(app.tabs[0].id, 1u);
  EXPECT_EQ(app.tabs[1].id, 2u);
  EXPECT_EQ(kept, 1u);
  EXPECT_EQ(app.active, 0u) << "the modified tab is shown, not the kept one";
  // The question names the tab by id: the modified tab has id 1 but index 0.
  EXPECT_EQ(app.confirm, (PendingConfirm{ConfirmKind::CloseTab, 1}));

  // With the question pending nothing more is closed.
  new_tab(app);
  // The tab just added is unmodified and would be closed if no question were waiting.
  EXPECT_EQ(close_other_tabs(app, 1, false), 1u);
  EXPECT_EQ(app.tabs.size(), 3u);
}

TEST_F(Documents, CloseToTheRightKeepsTheLeft) {
  App app;
  for (int i = 0; i < 4; ++i) new_tab(app);
  app.active = 3;
  // The active tab, index 3, is among those closed, so the kept tab becomes active. Tab 0 is
  // unmodified too, yet stays because it lies to the left.
  EXPECT_EQ(close_other_tabs(app, 1, true), 1u);
  ASSERT_EQ(app.tabs.size(), 2u);
  EXPECT_EQ(app.tabs[0].id, 1u);
  EXPECT_EQ(app.active, 1u);
  EXPECT_FALSE(app.confirm);
}

TEST_F(Documents, SetActiveTextTracksModified) {
  App app = app_with_empty_tab();
  Tab& t = app.tabs[0];
  // A search match refers to positions in the old text, so the edit below has to drop it.
  t.current_match = CharRange{0, 1};
  set_active_text(app, "hello", 5, 0);
  EXPECT_EQ(t.text, "hello");
  EXPECT_EQ(t.revision, 2u);
  EXPECT_TRUE(t.modified);
  EXPECT_TRUE(t.backup_pending);
  EXPECT_FALSE(t.current_match);
  // The two ends keep the order in which they were passed, so a selection made backwards stays
  // backwards.
  EXPECT_EQ(t.pending_selection, (CharRange{5, 0}));
  EXPECT_TRUE(t.scroll_to_cursor);
  set_active_text(app, "", 0, 0);
  EXPECT_FALSE(t.modified) << "back to the saved text";
  // The text stays empty in the next call, so only the changed hash can turn the flag on.
  t.saved_hash = 0;
  set_active_text(app, "", 0, 0);
  EXPECT_TRUE(t.modified) << "a saved hash of 0 always counts as modified";
}

TEST(AddRecent, MovesToFrontAndKeepsTwelve) {
  std::vector<Path> recent = {path_from_text("a"), path_from_text("b"), path_from_text("dir/c")};
  // The doubled separator names the same path, so the entry moves from the back to the front and
  // the list stays at three.
  add_recent(recent, path_from_text("dir//c"));
  EXPECT_EQ(recent, (std::vector<Path>{path_from_text("dir/c"), path_from_text("a"), path_from_text("b")}));
  // Twelve new entries on top of three make fifteen; the three old ones fall off the back, which
  // leaves f11 down to f0.
  for (int i = 0; i < 12; ++i) add_recent(recent, path_from_text("f" + std::to_string(i)));
  ASSERT_EQ(recent.size(), 12u);
  EXPECT_EQ(recent.front(), path_from_text("f11"));
  EXPECT_EQ(recent.back(), path_from_text("f0")) << "the older entries dropped";
}

}  // namespace
}  // namespace qn
