// Whether a tab's text is back to its saved text, at the cost of what the edits since
// the save touched rather than a hash of the whole text: the saved text's size and
// block hashes, and one range of the text outside which every byte is still the
// saved one. The answer is the one of comparing text_hash with saved_hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/tab.h"
#include "textcodec/text_change.h"

namespace qn {

struct EditedSinceSave {
  std::uint64_t saved_hash = 0;  // the saved text described; 0: none
  std::size_t saved_size = 0;
  std::vector<std::uint64_t> saved_blocks;  // block_hashes of the saved text; empty: unknown
  // The text at `revision` differs from the saved text only inside [begin, end); while
  // the range is not known, the whole text is hashed.
  bool range_known = false;
  std::uint64_t revision = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Before the tab's text is edited: takes over the saved text's block hashes the tab
// carries, or learns the saved text from the tab while it is unmodified.
void learn_saved_text(EditedSinceSave& memo, Tab& tab);

// After an edit that changed bytes `change` of the text at `revision_before` (the
// tab's revision before it is raised to `revision_before + 1`); an edit without a
// known range, or after a change the memo did not see, makes the range unknown.
void note_text_edit(EditedSinceSave& memo, std::uint64_t revision_before,
                    const std::optional<TextChange>& change);

// Whether the tab's text differs from the text of its saved_hash.
bool differs_from_saved(EditedSinceSave& memo, const Tab& tab);

}  // namespace qn
