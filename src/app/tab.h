// One open document: its text (UTF-8, LF only), how its file is written, its state
// against the disk, the selection and the one-shot requests to the text area.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/layout_cache.h"
#include "app/text_replacement.h"
#include "platform/disk_stamp.h"
#include "platform/path.h"
#include "syntax/syntax_kind.h"
#include "textcodec/encoding.h"

namespace qn {

enum class DiskState : std::uint8_t { Changed = 0, Missing = 1, Unchanged = 2 };

// A pair of character indices: (cursor, anchor) for selections, (start, end) for matches.
using CharRange = std::pair<std::size_t, std::size_t>;

struct Tab {
  std::uint64_t id = 0;
  std::string title;         // "Neu 1" / "new 1" for untitled tabs, empty for files
  std::optional<Path> path;  // absolute; none for an untitled tab
  std::string text;          // UTF-8, LF line breaks only
  Encoding encoding = Encoding::Utf8;
  Eol eol = Eol::CrLf;
  Syntax syntax = Syntax::Text;
  bool syntax_by_hand = false;
  std::uint64_t saved_hash = 0;  // 0 makes the tab count as modified
  bool modified = false;
  std::uint64_t revision = 1;  // raised on every text, line-ending or encoding change
  bool backup_pending = false;
  // The backup file is known to match the tab as last written (its text when modified,
  // no file when not), so a forced session write can leave it alone.
  bool backup_in_sync = false;
  std::optional<DiskStamp> disk_stamp;
  DiskState disk_state = DiskState::Unchanged;
  std::size_t cursor = 0;                      // characters
  std::size_t anchor = 0;                      // characters
  std::optional<CharRange> pending_selection;  // (cursor, anchor), applied and cleared by the text area
  std::optional<CharRange> current_match;      // (start, end) of the search highlight
  bool scroll_to_cursor = false;
  bool focus_request = false;
  std::optional<LayoutCache> layout_cache;
  // The block hashes of the saved text, when they came with its hash (opening, saving)
  // at `saved_blocks_revision`; the text area takes them over.
  std::vector<std::uint64_t> saved_blocks;
  std::uint64_t saved_blocks_revision = 0;
  // Whole-text replacements not yet in the text edit's undo history, oldest first; the
  // text area takes them over.
  std::vector<TextReplacement> pending_replacements;
  // Status-bar caches.
  std::uint64_t line_count_revision = 0;
  std::uint64_t line_count = 1;
  std::uint64_t position_revision = 0;
  std::uint64_t position_cursor = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t cursor_line = 1;
  std::uint64_t cursor_column = 1;
};

// SipHash-1-3 with an all-zero key over the UTF-8 bytes followed by one byte 0xFF.
std::uint64_t text_hash(std::string_view text);

// A text cut into blocks of this many bytes (the last one shorter) for block_hashes.
inline constexpr std::size_t TEXT_BLOCK_BYTES = std::size_t{64} << 10;

// SipHash-1-3 with an all-zero key over one block of a text.
std::uint64_t block_hash(std::string_view block);

// The hash of every TEXT_BLOCK_BYTES block of the text, in order.
std::vector<std::uint64_t> block_hashes(std::string_view text);

// block_hashes, and text_hash when asked, in one pass over the text.
struct HashedText {
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> blocks;
};
HashedText hash_text_and_blocks(std::string_view text, bool with_text_hash = true);

// The tab's name everywhere: the file name of its path, the whole path when that has
// no file name, the title when untitled.
std::string display_name(const Tab& tab);

// Sets the automatic language from the file name and text, unless chosen by hand.
void detect_syntax(Tab& tab);

// Number of characters (code points) of UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace qn
