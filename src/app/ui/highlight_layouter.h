// The text area's layouter: colours the text by the tab's language, lays it out in the
// monospace family, and keeps the result in the tab's one-entry layout cache.
#pragma once

#include <optional>
#include <string_view>

#include "app/layout_cache.h"
#include "gui/text_edit.h"
#include "syntax/syntax_kind.h"

namespace qn {

// What the layouter is built with for one frame.
struct HighlightLayouterInput {
  bool wrap = false;
  std::optional<LayoutCache>* cache = nullptr;
  Syntax syntax = Syntax::Text;
  float font_size = 14.0f;
  // The tab's revision of the text: a call without a change finds the cached layout
  // only for the revision it was made for (0: never).
  std::uint64_t revision = 0;
};

// `change`, when given, is how `text` differs from the text of the previous call; a call
// without one has the text of `input.revision`.
gui::GalleyPtr highlight_layouter(const HighlightLayouterInput& input, std::string_view text,
                                  float wrap_width, const gui::TextChange* change = nullptr);

gui::Layouter make_highlight_layouter(HighlightLayouterInput input);

// The tab's text changed by `change` outside the text edit (an undo or redo from the
// toolbar) after the cache was made for `revision`: the cached layout follows the
// change, coloured and measured again only where it touched, and then stands for
// `new_revision`. Returns the new galley, or null when the cache was not made for
// `revision` (the next frame then lays out afresh).
gui::GalleyPtr relayout_after_change(std::optional<LayoutCache>& cache, std::string_view text,
                                     gui::TextChange change, std::uint64_t revision,
                                     std::uint64_t new_revision);

// The tab counted the edits of a frame as `revision`: the cache, when it holds `galley`
// (the layout of the text after them), now stands for that revision.
void confirm_layout_revision(std::optional<LayoutCache>& cache, const gui::GalleyPtr& galley,
                             std::uint64_t revision);

}  // namespace qn
