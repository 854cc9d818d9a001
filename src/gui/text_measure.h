// Measuring glyph runs of a galley's text with the fonts of its sections: advances of
// characters decoded the way the renderer decodes them, and runs of printable ASCII
// counted rather than summed when every format draws them at one advance.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/galley.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "textcodec/byte_scan.h"
#include "textcodec/utf8_bytes.h"

namespace qn::gui {

// Decodes the character at p the same way ImGui's renderer does, so that measured and
// painted advances agree. Returns its length in bytes (at least 1).
inline int decode_character(const char* p, const char* end, unsigned* c) {
  const unsigned char b = static_cast<unsigned char>(*p);
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  // A well-formed two-byte character, which ImGui reads the same way: the common case
  // outside ASCII, kept out of the general decoder.
  if (const char32_t two = utf8::two_byte_character(reinterpret_cast<const unsigned char*>(p),
                                                    static_cast<std::size_t>(end - p));
      two != 0) {
    *c = two;
    return 2;
  }
  const int n = ImTextCharFromUtf8(c, p, end);
  return n > 0 ? n : 1;
}

// The advances of one font at one size.
struct Metrics {
  ImFont* font = nullptr;
  float size = 0.0f;
  float scale = 1.0f;
  float ascii[128] = {};
  bool uniform_ascii = false;   // every printable ASCII glyph has the same advance
  bool uniform_latin1 = false;  // and U+0080 to U+00FF have it too
  float ascii_advance = 0.0f;

  float advance(unsigned c) const {
    if (c < 128) return ascii[c];
    return font->GetCharAdvance(static_cast<ImWchar>(c)) * scale;
  }
};

Metrics metrics_for(const FontStyle& style);

struct Measurer {
  const std::vector<std::uint32_t>& starts;
  const std::vector<std::uint16_t>& format_of;
  std::vector<Metrics> metrics;  // per format
  bool one_font = true;          // every format measures alike
  bool ascii_alike = true;       // every format draws printable ASCII at one advance
  bool latin1_alike = true;      // and U+0080 to U+00FF at that advance too
  float row_height = 0.0f;

  Measurer(const std::vector<TextFormat>& formats, const std::vector<std::uint32_t>& section_starts,
           const std::vector<std::uint16_t>& section_formats);

  // The metrics for the byte at p, with `section` moving forward only.
  const Metrics& metrics_for_byte(std::size_t& section, std::size_t p) const {
    return one_font ? metrics.front() : metrics_at(section, p);
  }

  std::size_t section_of(std::size_t byte) const {
    if (starts.empty()) return 0;
    auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(byte));
    return it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin() - 1);
  }

  const Metrics& metrics_at(std::size_t& section, std::size_t byte) const {
    if (starts.empty()) return metrics.front();
    while (section + 1 < starts.size() && starts[section + 1] <= byte) ++section;
    return metrics[format_of[section]];
  }

  // Calls visit(byte, length, x, advance) for each character of [b, e) until it
  // returns false; returns the x after the last visited character.
  template <class Visit>
  double walk(std::string_view text, std::size_t b, std::size_t e, Visit&& visit) const {
    std::size_t section = section_of(b);
    double x = 0.0;
    const char* end = text.data() + e;
    std::size_t p = b;
    while (p < e) {
      const Metrics& m = metrics_at(section, p);
      unsigned c = 0;
      const int n = decode_character(text.data() + p, end, &c);
      const double a = m.advance(c);
      if (!visit(p, static_cast<std::size_t>(n), x, a)) return x;
      x += a;
      p += static_cast<std::size_t>(n);
    }
    return x;
  }

  // Length of the run at p of characters drawn at the common advance: printable ASCII,
  // and U+0080 to U+00FF where every format draws them alike. Its continuation bytes are
  // added to `continuations` (its characters are its bytes minus those).
  std::size_t uniform_run(const char* p, const char* end, std::size_t& continuations) const {
    return latin1_alike ? textcodec_detail::latin1_run(p, end, continuations)
                        : textcodec_detail::printable_ascii_run(p, end);
  }

  // Width of the characters of [b, e).
  double width(std::string_view text, std::size_t b, std::size_t e) const;

  // Skips the characters of [b, e) that end at or before `limit` (an x from b), runs of
  // printable ASCII sixteen bytes at a time, so a far-right view of a long line does not
  // walk it glyph by glyph. Returns the first character not skipped and its x.
  std::size_t skip_to(std::string_view text, std::size_t b, std::size_t e, double limit, double& x) const;
};

Measurer measurer_of(const Galley& galley);

// The size and the 128 ASCII advances of each of the measurer's formats, in format order.
std::vector<float> ascii_measure_of(const Measurer& m);

}  // namespace qn::gui
