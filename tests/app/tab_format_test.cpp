// Choosing a tab's line ending, encoding or language by hand.
#include "app/tab_format.h"

#include <gtest/gtest.h>

#include "support/tab_builder.h"

namespace qn {
namespace {

// Both choices change the bytes a save would write, though not the text in memory, so each counts
// as an edit: the revision rises by one per call, and the line-ending change also drops the
// current match.
TEST(TabFormat, ChangingLineEndingOrEncodingMarksTheTab) {
  Tab tab = testing::make_tab({.text = "hello"});
  tab.current_match = CharRange{0, 1};
  const std::uint64_t revision = tab.revision;
  change_tab_eol(tab, Eol::Lf);
  EXPECT_EQ(tab.eol, Eol::Lf);
  EXPECT_EQ(tab.text, "hello");
  EXPECT_EQ(tab.revision, revision + 1);
  EXPECT_TRUE(tab.modified);
  EXPECT_TRUE(tab.backup_pending);
  EXPECT_EQ(tab.saved_hash, 0u);
  EXPECT_FALSE(tab.current_match);
  change_tab_encoding(tab, Encoding::Ansi);
  EXPECT_EQ(tab.encoding, Encoding::Ansi);
  EXPECT_EQ(tab.revision, revision + 2);
}

// The language is not part of the file's content, so the choice dirties the session, which has to
// remember it, but not the tab.
TEST(TabFormat, LanguageChosenByHandStaysTheTabsOwn) {
  App app;
  app.tabs.push_back(testing::make_tab({.text = "{}"}));
  const std::uint64_t revision = app.tabs[0].revision;
  choose_tab_syntax(app, 0, Syntax::Json);
  EXPECT_EQ(app.tabs[0].syntax, Syntax::Json);
  EXPECT_TRUE(app.tabs[0].syntax_by_hand);
  EXPECT_TRUE(app.session_dirty);
  EXPECT_EQ(app.tabs[0].revision, revision) << "the text and the file it writes stay";
  EXPECT_FALSE(app.tabs[0].modified);
}

}  // namespace
}  // namespace qn
