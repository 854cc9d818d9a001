// The colouring of a whole text by its language.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/span.h"
#include "syntax/syntax_kind.h"

namespace qn {

// Texts longer than this many bytes are not coloured.
extern const std::size_t HIGHLIGHT_LIMIT;

std::vector<Span> highlight(std::string_view text, Syntax syntax);

// Bytes [pos, pos + removed) of the old text became bytes [pos, pos + inserted) of the
// new one.
struct ByteEdit {
  std::size_t pos = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
};

// The byte range of the new text whose spans an incremental colouring made afresh;
// spans before it are the old ones, spans after it the old ones moved by the edit.
struct RecolouredRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Turns `spans`, the spans of the text before `edit`, into those of `text`, the text
// after it, with the same result as `highlight` (text, syntax): the line rules colour
// only the lines the edit touched; the code tokenizer starts at the last line start
// before the edit where no token is open and stops where it meets the old spans again.
// Kinds whose tokenizers only run over the whole text are coloured afresh.
RecolouredRange highlight_after_edit(std::vector<Span>& spans, std::string_view text, Syntax syntax,
                                     ByteEdit edit);

}  // namespace qn
