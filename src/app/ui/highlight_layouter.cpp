// Highlighting into sections, the cache check by revision, and a layout that reuses the
// previous one (and its colours) for the lines an edit did not touch.
#include "app/ui/highlight_layouter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/text_layout.h"
#include "imgui.h"
#include "syntax/highlight.h"
#include "syntax/span.h"

namespace qn {
namespace {

std::uint32_t to_imgui(Rgba c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// The sections of bytes [from, to) of the text, from its spans.
std::vector<gui::LayoutSection> sections_of(const std::vector<Span>& spans, std::size_t from, std::size_t to,
                                            float font_size) {
  const gui::FontStyle upright{gui::FontFamily::Monospace, font_size, false};
  const gui::FontStyle italic{gui::FontFamily::Monospace, font_size, true};
  const gui::TextFormat plain{upright, to_imgui(span_color(SpanKind::Plain, 0))};
  auto first = std::upper_bound(spans.begin(), spans.end(), static_cast<std::uint64_t>(from),
                                [](std::uint64_t byte, const Span& s) { return byte < s.end; });
  auto last = std::lower_bound(first, spans.end(), static_cast<std::uint64_t>(to),
                               [](const Span& s, std::uint64_t byte) { return s.start < byte; });
  std::vector<gui::LayoutSection> sections;
  sections.reserve(static_cast<std::size_t>(last - first) * 2 + 1);
  std::size_t cursor = from;
  for (auto it = first; it != last; ++it) {
    const std::size_t start = std::max(cursor, static_cast<std::size_t>(it->start));
    const std::size_t end = std::min(to, static_cast<std::size_t>(it->end));
    if (cursor < start) sections.push_back({cursor, start, plain});
    gui::TextFormat format{span_is_italic(it->kind, font_size) ? italic : upright,
                           to_imgui(span_color(it->kind, it->column))};
    sections.push_back({start, end, format});
    cursor = end;
  }
  if (cursor < to) sections.push_back({cursor, to, plain});
  if (sections.empty()) sections.push_back({from, from, plain});
  return sections;
}

// The spans of `text` after `edit`, from the cached ones of the text before it where
// those are known; a text that comes below the colouring limit is coloured whole.
// Returns the byte range of the new text whose colours may differ from before.
RecolouredRange update_spans(LayoutCache& cache, bool spans_known, std::string_view text, Syntax syntax,
                             gui::TextChange edit) {
  if (text.size() > HIGHLIGHT_LIMIT) {
    cache.spans = {};
  } else if (spans_known) {
    return highlight_after_edit(cache.spans, text, syntax, ByteEdit{edit.pos, edit.removed, edit.inserted});
  } else {
    cache.spans = highlight(text, syntax);
  }
  return {0, text.size()};
}

}  // namespace

gui::GalleyPtr highlight_layouter(const HighlightLayouterInput& input, std::string_view text,
                                  float wrap_width, const gui::TextChange* change) {
  const float wrap = input.wrap ? wrap_width : INFINITY;
  std::optional<LayoutCache>& cache = *input.cache;
  const bool same_key =
      cache && cache->galley && cache->font_size == input.font_size && cache->wrap_width == wrap;
  const bool known_edit = same_key && change && change->pos + change->removed <= cache->text_size &&
                          cache->text_size - change->removed + change->inserted == text.size();
  const bool same_text = same_key && !change && input.revision != 0 && cache->revision == input.revision &&
                         cache->text_size == text.size();
  if (same_text && cache->syntax == input.syntax) return cache->galley;

  gui::LayoutJob job;
  job.text = text;
  job.wrap_width = wrap;

  gui::GalleyPtr galley;
  if (known_edit) {
    // Only the lines the edit touched are coloured and measured again. The text the
    // galley shows now is no revision yet: the tab counts the edit after the frame.
    const bool spans_known = cache->syntax == input.syntax && cache->text_size <= HIGHLIGHT_LIMIT;
    // Only the sections of the re-coloured range are made again; the galley moves the
    // rest, so a keystroke does not walk the spans of the whole text.
    const RecolouredRange range = update_spans(*cache, spans_known, text, input.syntax, *change);
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(change->inserted) - static_cast<std::ptrdiff_t>(change->removed);
    job.sections = sections_of(cache->spans, range.begin, range.end, input.font_size);
    job.sections_edit = gui::SectionsEdit{
        range.begin, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(range.end) - delta), delta};
    galley = gui::layout_after_change(std::move(cache->galley), job, *change);
    cache->revision = 0;
  } else {
    if (!cache) cache.emplace();
    cache->galley.reset();
    cache->spans = text.size() <= HIGHLIGHT_LIMIT ? highlight(text, input.syntax) : std::vector<Span>{};
    job.sections = sections_of(cache->spans, 0, text.size(), input.font_size);
    galley = gui::layout(job);
    cache->revision = input.revision;
  }
  cache->galley = galley;
  cache->text_size = text.size();
  cache->font_size = input.font_size;
  cache->wrap_width = wrap;
  cache->syntax = input.syntax;
  return galley;
}

void confirm_layout_revision(std::optional<LayoutCache>& cache, const gui::GalleyPtr& galley,
                             std::uint64_t revision) {
  if (cache && cache->galley == galley && galley && galley->text_size == cache->text_size)
    cache->revision = revision;
}

gui::GalleyPtr relayout_after_change(std::optional<LayoutCache>& cache, std::string_view text,
                                     gui::TextChange change, std::uint64_t revision,
                                     std::uint64_t new_revision) {
  if (revision == 0 || !cache || !cache->galley || cache->revision != revision) return nullptr;
  // The cache's own key: the layout it holds is the one the text area asked for last.
  const HighlightLayouterInput input{std::isfinite(cache->wrap_width), &cache, cache->syntax,
                                     cache->font_size, 0};
  gui::GalleyPtr galley = highlight_layouter(input, text, cache->wrap_width, &change);
  confirm_layout_revision(cache, galley, new_revision);
  return galley;
}

gui::Layouter make_highlight_layouter(HighlightLayouterInput input) {
  return [input](std::string_view text, float wrap_width, const gui::TextChange* change) {
    return highlight_layouter(input, text, wrap_width, change);
  };
}

}  // namespace qn
