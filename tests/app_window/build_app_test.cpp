// Building the App without a window: font roles from a fixture fonts folder, the
// default-editor rule, the demo documents and their scenarios, and the start tabs.
#include "app/window/build_app.h"

#include <gtest/gtest.h>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/fake_dialogs.h"
#include "app/session.h"
#include "app/ui/window_ui.h"
#include "app/ui_language.h"
#include "app/window/app_fonts.h"
#include "app/window/default_editor.h"
#include "app/window/demo_documents.h"
#include "app/window/ui_language_choice.h"
#include "gui/fonts.h"
#include "gui/headless_driver.h"
#include "start_tabs_fixture.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

using Chain = std::vector<std::string>;

// The sources hold the files' contents, not their names, so the short words written here show
// which file filled which place. Symbols, CJK and emoji follow the main font as fallbacks in the
// proportional and monospace chains, while icons fall back to the interface font alone.
TEST(FontRoles, ChainsFollowTheFoundFiles) {
  TempDir fonts;
  ScopedEnv windir("WINDIR", path_to_text_lossy(fonts.path()));
  fonts.write("segoeui.ttf", "ui");  // SegUIVar.ttf missing: the second candidate serves
  fonts.write("consola.ttf", "mono");
  fonts.write("segmdl2.ttf", "icons");
  fonts.write("seguisym.ttf", "symbols");
  fonts.write("YuGothR.ttc", "cjk");  // msyh.ttc missing
  fonts.write("seguiemj.ttf", "emoji");
  const gui::FontSources sources = collect_font_sources(fonts.path());
  EXPECT_EQ(sources.proportional, (Chain{"ui", "symbols", "cjk", "emoji"}));
  EXPECT_EQ(sources.monospace, (Chain{"mono", "symbols", "cjk", "emoji"}));
  EXPECT_EQ(sources.strong, (Chain{"ui"})) << "no segoeuib.ttf: only the interface font";
  EXPECT_EQ(sources.icons, (Chain{"icons", "ui"}));
}

// Where both candidates exist, the preferred one is taken and the other is not added to the chain.
// A role without a file leaves no empty entry; monospace, with no file at all, becomes an empty
// chain.
TEST(FontRoles, FirstCandidateWinsAndMissingRolesAreSkipped) {
  TempDir fonts;
  ScopedEnv windir("WINDIR", path_to_text_lossy(fonts.path()));
  fonts.write("SegUIVar.ttf", "var");
  fonts.write("segoeui.ttf", "classic");
  fonts.write("segoeuib.ttf", "bold");
  fonts.write("SegoeIcons.ttf", "new icons");
  fonts.write("segmdl2.ttf", "old icons");
  const gui::FontSources sources = collect_font_sources(fonts.path());
  EXPECT_EQ(sources.proportional, (Chain{"var"}));
  EXPECT_TRUE(sources.monospace.empty());
  EXPECT_EQ(sources.strong, (Chain{"bold", "var"}));
  EXPECT_EQ(sources.icons, (Chain{"new icons", "var"}));
  // The order of the names is the order of preference; a missing file is passed over and the next
  // one read.
  const std::string_view names[] = {"absent.ttf", "segoeuib.ttf"};
  EXPECT_EQ(read_first_font(fonts.path(), names), std::string("bold"));
}

// Apart from letter case the whole id has to match: one character more or less is refused, as is
// an id that is not set.
TEST(DefaultEditor, ProgIdComparedIgnoringAsciiCase) {
  EXPECT_TRUE(prog_id_is_quillnote(std::string("quillnote.text")));
  EXPECT_TRUE(prog_id_is_quillnote(std::string("QuillNote.TEXT")));
  EXPECT_FALSE(prog_id_is_quillnote(std::string("quillnote.text1")));
  EXPECT_FALSE(prog_id_is_quillnote(std::string("quillnote.tex")));
  EXPECT_FALSE(prog_id_is_quillnote(std::string("Applications\\notepad.exe")));
  EXPECT_FALSE(prog_id_is_quillnote(std::nullopt));
}

TEST_F(StartTabs, NothingToRestoreGivesOneEmptyTab) {
  App app;
  open_start_tabs(app, {});
  ASSERT_EQ(app.tabs.size(), 1u);
  EXPECT_EQ(app.active, 0u);
  EXPECT_FALSE(app.tabs[0].path);
}

TEST_F(StartTabs, CommandLineFilesFollowTheRestoredSession) {
  {
    // The first App exists only to write a session with two tabs; the second one, further down,
    // restores it from disk.
    App before;
    open_path(before, files_.write("one.txt", "1"));
    open_path(before, files_.write("two.txt", "2"));
    write_session(before, 100.0, true);
  }
  const Path three = files_.write("three.txt", "3");
  App app;
  open_start_tabs(app, {three, three});
  // Two restored tabs come first, then the file from the command line, which is also the active
  // one.
  ASSERT_EQ(app.tabs.size(), 3u) << "the same file twice opens one tab";
  EXPECT_EQ(app.active, 2u);
  EXPECT_EQ(app.tabs[2].path, absolute_path(three));
  // Ids of new tabs must continue past the restored ones, or two tabs could share an id.
  EXPECT_GT(app.next_tab_id, app.tabs[0].id);
}

// The files named on the command line are read while the window opens; they must end
// up as the same tabs as files read when their tabs open, the session's included.
TEST_F(StartTabs, FilesReadAheadOpenLikeFilesReadThen) {
  const Path one = files_.write("one.txt", "1\r\n2\r\n");
  {
    App before;
    open_path(before, one);
    write_session(before, 100.0, true);
  }
  const std::vector<Path> files = {files_.write("three.txt", "caf\xE9!"), one, files_.path() / "missing.txt",
                                   files_.path()};
  App then;
  open_start_tabs(then, files);
  App ahead;
  open_start_tabs(ahead, files, read_documents_in_background(files)->get());
  ASSERT_EQ(ahead.tabs.size(), 2u) << "the session's file is not opened twice";
  ASSERT_EQ(ahead.tabs.size(), then.tabs.size());
  for (std::size_t i = 0; i < ahead.tabs.size(); ++i) {
    EXPECT_EQ(ahead.tabs[i].path, then.tabs[i].path);
    EXPECT_EQ(ahead.tabs[i].text, then.tabs[i].text);
    EXPECT_EQ(ahead.tabs[i].encoding, then.tabs[i].encoding);
    EXPECT_EQ(ahead.tabs[i].eol, then.tabs[i].eol);
    EXPECT_EQ(ahead.tabs[i].saved_hash, then.tabs[i].saved_hash);
    EXPECT_EQ(ahead.tabs[i].disk_stamp, then.tabs[i].disk_stamp);
    EXPECT_FALSE(ahead.tabs[i].modified);
  }
  EXPECT_EQ(ahead.tabs[1].text, "café!");
  EXPECT_EQ(ahead.tabs[1].encoding, Encoding::Ansi);
  EXPECT_EQ(ahead.active, then.active);
  EXPECT_EQ(ahead.active, 0u) << "the last named file is the session's, brought forward";
  EXPECT_EQ(ahead.message, then.message) << "the folder is reported, after the missing file";
  ASSERT_TRUE(ahead.message);
  EXPECT_NE(ahead.message->find(path_to_text_lossy(files_.path())), std::string::npos);
  EXPECT_EQ(ahead.settings.recent, then.settings.recent);
}

TEST_F(StartTabs, DemoDocumentsAreWrittenWithCrLfAndOpened) {
  ScopedEnv demo("QUILLNOTE_DEMO", "");
  set_ui_language(Lang::De);
  App app;
  app.demo = true;
  open_start_tabs(app, {});
  ASSERT_EQ(app.tabs.size(), 4u);
  EXPECT_EQ(app.active, 0u);
  const Path folder = public_dir_.path() / "Documents" / "Quillnote";
  for (const char* name : {"config.xml", "kunden.csv", "backup.cmd", "notizen.txt"}) {
    const std::string bytes = testing::read_all(folder / name);
    ASSERT_FALSE(bytes.empty()) << name;
    // The first LF must directly follow a CR: for \"ab\\r\\n\" both sides are 3. A file without
    // any line break fails too, as npos is compared with 0.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << name << " has CR LF line breaks";
  }
  EXPECT_EQ(app.tabs[1].syntax, Syntax::Csv);
  EXPECT_EQ(app.tabs[2].syntax, Syntax::Batch);
  EXPECT_FALSE(std::filesystem::exists(session_path())) << "no session in demo mode";
}

// Scenario names are matched with their letter case, so CSV is as unknown as other, and both stay
// on the first tab. The find scenario uses the batch script, hence index 2 as for bat.
TEST_F(StartTabs, DemoScenarios) {
  set_ui_language(Lang::En);
  const struct {
    const char* value;
    std::size_t active;
  } cases[] = {{"csv", 1}, {"bat", 2}, {"find", 2}, {"other", 0}, {"CSV", 0}};
  for (const auto& c : cases) {
    ScopedEnv demo("QUILLNOTE_DEMO", c.value);
    // A new App in each round keeps the four tabs of the previous one from being counted.
    App app;
    app.demo = true;
    open_start_tabs(app, {});
    ASSERT_EQ(app.tabs.size(), 4u) << c.value;
    EXPECT_EQ(app.active, c.active) << c.value;
  }
}

// The tabs of a start in the demo scenario "find".
App find_scenario() {
  set_ui_language(Lang::En);
  ScopedEnv demo("QUILLNOTE_DEMO", "find");
  App app;
  app.demo = true;
  open_start_tabs(app, {});
  return app;
}

TEST_F(StartTabs, FindScenarioSelectsTheOneRobocopyLine) {
  const App app = find_scenario();
  const Tab& script = app.tabs.at(2);
  const std::string& text = script.text;
  EXPECT_EQ(text.find("robocopy"), text.rfind("robocopy")) << "exactly one robocopy";
  EXPECT_TRUE(app.find.open);
  EXPECT_TRUE(app.find.replace_mode);
  EXPECT_EQ(app.find.query, "robocopy");
  EXPECT_EQ(app.find.replacement, "xcopy");
  ASSERT_TRUE(script.current_match);
  const std::size_t start = char_count(std::string_view(text).substr(0, text.find("robocopy")));
  EXPECT_EQ(script.current_match->first, start);
  EXPECT_EQ(script.current_match->second, start + 8);
}

TEST_F(StartTabs, FindScenarioTypesIntoTheQueryFromTheFirstFrame) {
  // The bar asks for the keyboard in the very first frame, in which every panel of the
  // window appears.
  App app = find_scenario();
  const std::string script = app.tabs.at(2).text;
  gui::HeadlessDriver driver(1100.0f, 760.0f);
  testing::FakeDialogs dialogs;
  const auto frame = [&] { driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1100, 760}, dialogs); }); };
  frame();
  frame();
  driver.type_text("zz");
  frame();
  EXPECT_EQ(app.find.query, "zz");
  EXPECT_EQ(app.tabs.at(2).text, script) << "the selected robocopy stays";
}

// The atlas built before the first frame holds what that frame draws: the window's
// rows and the shown text, Cyrillic and CJK included. A font or glyph asked for only
// during the frame would cost a second atlas and a second layout of the whole text.
TEST_F(StartTabs, FirstFrameNeedsNoSecondFontAtlas) {
  set_ui_language(Lang::En);
  const Path file = files_.write("notes.txt", "Привет, 中文 ★ text\n");
  gui::HeadlessDriver driver(1100.0f, 760.0f);
  App app = build_app({.with_renderer = false}, {file});
  ASSERT_EQ(active_tab(app).text, "Привет, 中文 ★ text\n");
  testing::FakeDialogs dialogs;
  driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1100, 760}, dialogs); });
  EXPECT_FALSE(gui::refresh_font_atlas(1.0f)) << "the first frame asked for a font or glyph the atlas lacked";
}

// The command-line files' characters beyond the base set reach the atlas that is built
// while the window opens (the worker waits for the reading), so that building the App
// and its first frame need no atlas of their own.
TEST_F(StartTabs, FilesReadAheadBringTheirCharactersToTheFirstAtlas) {
  set_ui_language(Lang::En);
  const std::string text = "Δ ≤ ✓ Ω ≈ Привет 中文\n";
  const Path file = files_.write("greek.txt", text);
  gui::HeadlessDriver driver(1100.0f, 760.0f);
  const FilesReadAhead ahead = read_files_ahead({file});
  prepare_app_fonts_and_atlas(nullptr, ahead, 1.0f);
  EXPECT_TRUE(gui::refresh_font_atlas(1.0f)) << "the atlas is built with the texts' characters";
  App app =
      build_app({.with_renderer = false, .read_files = ahead.documents, .fonts_prepared = true}, {file});
  ASSERT_EQ(active_tab(app).text, text);
  EXPECT_FALSE(gui::refresh_font_atlas(1.0f)) << "building the App needed no other glyph";
  testing::FakeDialogs dialogs;
  driver.frame([&] { update_ui(app, gui::UiRegion{0, 0, 1100, 760}, dialogs); });
  EXPECT_FALSE(gui::refresh_font_atlas(1.0f)) << "nor did the first frame";
}

TEST_F(StartTabs, TxtScenarioLeavesTheNoteModified) {
  set_ui_language(Lang::En);
  ScopedEnv demo("QUILLNOTE_DEMO", "txt");
  App app;
  app.demo = true;
  open_start_tabs(app, {});
  ASSERT_EQ(app.active, 3u);
  const Tab& note = app.tabs[3];
  EXPECT_TRUE(note.modified);
  const std::string suffix = "\n- Reorder cat food";
  // Asserted first, because for a shorter text the subtraction below would wrap around and substr
  // would throw.
  ASSERT_GE(note.text.size(), suffix.size());
  EXPECT_EQ(note.text.substr(note.text.size() - suffix.size()), suffix);
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

TEST(UiLanguageChoice, SettingsThenSystemThenEnvironment) {
  const struct {
    std::optional<Lang> chosen;
    bool system_german;
    std::optional<std::string> forced;
    Lang expected;
  } cases[] = {
      {std::nullopt, true, std::nullopt, Lang::De},
      {std::nullopt, false, std::nullopt, Lang::En},
      {Lang::En, true, std::nullopt, Lang::En},  // the user's choice beats a German system
      {Lang::En, true, "de", Lang::De},          // the variable beats both
      {Lang::De, false, "en", Lang::En},
      {Lang::En, true, "DE", Lang::En},   // other letter case changes nothing
      {Lang::En, true, "de ", Lang::En},  // nor a trailing blank
      {std::nullopt, true, "fr", Lang::De},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_ui_language(c.chosen, c.system_german, c.forced), c.expected)
        << c.forced.value_or("(unset)");
  }
}

}  // namespace
}  // namespace qn
