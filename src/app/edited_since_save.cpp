#include "app/edited_since_save.h"

#include <algorithm>

namespace qn {
namespace {

void start_from_saved(EditedSinceSave& memo, const Tab& tab) {
  memo.range_known = true;
  memo.revision = tab.revision;
  memo.begin = memo.end = 0;
}

// The blocks [begin, end) touches are hashed again and compared with the saved ones;
// every other block is the saved one already.
bool touched_blocks_differ(const EditedSinceSave& memo, std::string_view text) {
  if (memo.begin >= memo.end) return false;
  const std::size_t first = memo.begin / TEXT_BLOCK_BYTES;
  const std::size_t last = (memo.end - 1) / TEXT_BLOCK_BYTES;
  for (std::size_t b = first; b <= last; ++b) {
    if (b >= memo.saved_blocks.size()) return true;
    if (block_hash(text.substr(b * TEXT_BLOCK_BYTES, TEXT_BLOCK_BYTES)) != memo.saved_blocks[b]) return true;
  }
  return false;
}

}  // namespace

void learn_saved_text(EditedSinceSave& memo, Tab& tab) {
  if (!tab.saved_blocks.empty() || tab.saved_blocks_revision != 0) {
    memo = EditedSinceSave{tab.saved_hash, 0, std::move(tab.saved_blocks)};
    tab.saved_blocks.clear();
    // Blocks of the saved text tell its size but not where the text now differs,
    // unless it has not changed since.
    memo.saved_size = tab.text.size();
    if (tab.saved_blocks_revision == tab.revision) {
      start_from_saved(memo, tab);
    } else {
      memo.saved_hash = 0;
      memo.saved_blocks.clear();
    }
    tab.saved_blocks_revision = 0;
  }
  if (tab.modified || tab.saved_hash == 0) return;
  // Unmodified: the text is the saved text.
  if (memo.saved_hash != tab.saved_hash) memo = EditedSinceSave{tab.saved_hash, tab.text.size()};
  if (!memo.range_known || memo.revision != tab.revision) start_from_saved(memo, tab);
  if (memo.saved_blocks.empty() && !tab.text.empty()) memo.saved_blocks = block_hashes(tab.text);
}

void note_text_edit(EditedSinceSave& memo, std::uint64_t revision_before,
                    const std::optional<TextChange>& change) {
  if (!memo.range_known || memo.revision != revision_before || !change) {
    memo.range_known = false;
    return;
  }
  const TextChange& c = *change;
  std::size_t end = memo.end;
  if (memo.begin >= memo.end) {
    memo.begin = c.pos;
    end = c.pos + c.inserted;
  } else {
    // Where the range's end lies after the edit: before it, it stays; after what the
    // edit removed, it moves with the edit; inside it, it ends with the insertion.
    if (end > c.pos) end = end >= c.pos + c.removed ? end - c.removed + c.inserted : c.pos + c.inserted;
    memo.begin = std::min(memo.begin, c.pos);
    end = std::max(end, c.pos + c.inserted);
  }
  memo.end = end;
  memo.revision = revision_before + 1;
}

bool differs_from_saved(EditedSinceSave& memo, const Tab& tab) {
  const bool describes_saved = memo.saved_hash != 0 && memo.saved_hash == tab.saved_hash;
  if (describes_saved && memo.saved_size != tab.text.size()) return true;
  bool differs;
  if (describes_saved && memo.range_known && memo.revision == tab.revision && !memo.saved_blocks.empty()) {
    differs = touched_blocks_differ(memo, tab.text);
  } else {
    differs = text_hash(tab.text) != tab.saved_hash;
  }
  if (!differs) {
    if (!describes_saved) memo = EditedSinceSave{tab.saved_hash, tab.text.size()};
    start_from_saved(memo, tab);
  }
  return differs;
}

}  // namespace qn
