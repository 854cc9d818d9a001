// Telling whether an edited text is back to its saved text from the blocks the edits
// touched: every answer must be the one of comparing the whole text's hash.
#include "app/edited_since_save.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qn {
namespace {

// A tab saved with `text`, its block hashes handed over as opening and saving do.
Tab saved_tab(std::string text) {
  Tab tab;
  tab.text = std::move(text);
  tab.revision = 2;
  HashedText hashed = hash_text_and_blocks(tab.text);
  tab.saved_hash = hashed.hash;
  tab.saved_blocks = std::move(hashed.blocks);
  tab.saved_blocks_revision = tab.revision;
  return tab;
}

std::string sample_text() {
  std::string text(5 * TEXT_BLOCK_BYTES + 123, ' ');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>(i % 61 == 0 ? '\n' : 'a' + i % 23);
  return text;
}

struct Edit {
  const char* what;
  std::size_t pos;
  std::size_t removed;
  std::string inserted;
  bool range_told = true;  // false: the change comes without its range (a document operation)
};

// What the text area does for one edit, then the answer against the whole hash.
void edit(EditedSinceSave& memo, Tab& tab, const Edit& e) {
  learn_saved_text(memo, tab);
  tab.text.replace(e.pos, e.removed, e.inserted);
  const std::optional<TextChange> change =
      e.range_told ? std::optional<TextChange>(TextChange{e.pos, e.removed, e.inserted.size()})
                   : std::nullopt;
  note_text_edit(memo, tab.revision, change);
  ++tab.revision;
  tab.modified = differs_from_saved(memo, tab);
  EXPECT_EQ(tab.modified, text_hash(tab.text) != tab.saved_hash) << e.what;
}

TEST(EditedSinceSave, EveryAnswerIsTheWholeHashs) {
  const std::string saved = sample_text();
  const std::size_t B = TEXT_BLOCK_BYTES;
  const std::string at_b1(1, saved[B + 10]);
  const std::string at_b4(1, saved[4 * B + 2]);
  const std::string edge = saved.substr(2 * B - 2, 4);
  const Edit script[] = {
      {"a typed character in block 1", B + 10, 0, "Z"},
      {"it is deleted again: the saved text", B + 10, 1, ""},
      {"a character replaced in block 1", B + 10, 1, "Q"},
      {"and one far away in block 4", 4 * B + 2, 1, "R"},
      {"the first put back: still one differs", B + 10, 1, at_b1},
      {"the second put back: saved again", 4 * B + 2, 1, at_b4},
      {"an insertion before the blocks touched so far", 3, 0, "xyz"},
      {"a deletion of the same length elsewhere: same size, other text", 3 * B, 3, ""},
      {"the deletion undone", 3 * B, 0, saved.substr(3 * B - 3, 3)},
      {"the insertion taken out: saved again", 3, 3, ""},
      {"a range across a block edge replaced", 2 * B - 2, 4, "wxyz"},
      {"and put back", 2 * B - 2, 4, edge},
      {"a character typed in block 3", 3 * B + 50, 0, "x"},
      {"one replaced before it, in block 0", 5, 1, "Q"},
      {"the typed one deleted: same size, block 0 still differs", 3 * B + 50, 1, ""},
      {"block 0 put back", 5, 1, saved.substr(5, 1)},
      {"the last block grows", saved.size(), 0, "tail"},
      {"an edit without its range: the whole hash answers", saved.size(), 4, "", false},
      {"then edits with their ranges again", 0, 1, "!"},
      {"back to saved", 0, 1, saved.substr(0, 1)},
      {"the whole text replaced by itself but one byte", 0, saved.size(),
       saved.substr(0, saved.size() - 1) + "#"},
      {"the last byte put back", saved.size() - 1, 1, saved.substr(saved.size() - 1)},
  };
  Tab tab = saved_tab(saved);
  EditedSinceSave memo;
  for (const Edit& e : script) edit(memo, tab, e);
  EXPECT_EQ(tab.text, saved);
}

TEST(EditedSinceSave, AChangeTheMemoDidNotSeeFallsBackToTheWholeHash) {
  const std::string saved = sample_text();
  Tab tab = saved_tab(saved);
  EditedSinceSave memo;
  edit(memo, tab, {"a typed character", 100, 0, "Z"});
  // A document operation replaces text elsewhere and raises the revision itself.
  tab.text[3 * TEXT_BLOCK_BYTES] = '#';
  ++tab.revision;
  // Taking the typed character out leaves the text at the saved size but still changed,
  // in a block no edit the memo saw has touched.
  edit(memo, tab, {"the typed character deleted", 100, 1, ""});
  EXPECT_TRUE(tab.modified);
}

TEST(EditedSinceSave, BlocksOfAnOlderRevisionAreNotTrustedForTheRange) {
  const std::string saved = sample_text();
  Tab tab = saved_tab(saved);
  // The text changed after the blocks were taken (a restored backup, say).
  tab.text[2 * TEXT_BLOCK_BYTES + 5] = '#';
  tab.revision += 1;
  tab.modified = true;
  EditedSinceSave memo;
  edit(memo, tab, {"a typed character", 10, 0, "Z"});
  edit(memo, tab, {"deleted again", 10, 1, ""});
  EXPECT_TRUE(tab.modified);
  edit(memo, tab,
       {"the other change undone without a range", 2 * TEXT_BLOCK_BYTES + 5, 1,
        saved.substr(2 * TEXT_BLOCK_BYTES + 5, 1), false});
  EXPECT_FALSE(tab.modified);
  edit(memo, tab, {"then typing is answered from the blocks learned while unmodified", 7, 0, "Y"});
  edit(memo, tab, {"and deleting", 7, 1, ""});
  EXPECT_FALSE(tab.modified);
}

TEST(EditedSinceSave, AnUnsavedTabCountsAsModified) {
  Tab tab;
  tab.text = "note";
  tab.saved_hash = 0;
  tab.modified = true;
  EditedSinceSave memo;
  edit(memo, tab, {"typing", 4, 0, "s"});
  EXPECT_TRUE(tab.modified);
  edit(memo, tab, {"deleting", 4, 1, ""});
  EXPECT_TRUE(tab.modified);
}

}  // namespace
}  // namespace qn
