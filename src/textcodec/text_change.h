// Where two UTF-8 texts differ: the one range left between their common start and
// common end, on character boundaries. The layout and the undo history both take a
// whole-text replacement as this range, so it costs only the bytes that changed.
#pragma once

#include <cstddef>
#include <string_view>

namespace qn {

// Bytes [pos, pos + removed) of the old text became bytes [pos, pos + inserted) of the
// new one.
struct TextChange {
  std::size_t pos = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
};

// The smallest such change; the common end never overlaps the common start, so a text
// that only grew keeps its whole start.
TextChange changed_range(std::string_view old_text, std::string_view new_text);

}  // namespace qn
