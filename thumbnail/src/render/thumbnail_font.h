// The thumbnail font: parsed once per process from the first usable file, then lent
// out face by face so that thumbnails can be drawn on several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/path.h"

namespace qn {

struct FontFace;

// Half-open pixel rectangle of the page a glyph may touch.
struct PixelClip {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Anti-aliased coverage of one placed glyph inside a clip: `rows` rows of `width`
// values 0...255, the first at page column `left` and page row `top`.
struct GlyphCoverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> values;
};

class ThumbnailFont;

// A face for one caller alone, handed back to its font when the lease ends.
class FaceLease {
 public:
  FaceLease(const ThumbnailFont& font, std::unique_ptr<FontFace> face);
  ~FaceLease();
  FaceLease(FaceLease&&) = default;
  FaceLease& operator=(FaceLease&&) = delete;

  // The glyph of a character; 0 when the font has none.
  std::uint32_t glyph_for(char32_t character) const;
  // Horizontal advance in font units.
  std::int64_t advance(std::uint32_t glyph) const;
  // The coverage of the glyph's outline with its origin at (x, baseline) in page
  // pixels and `scale` pixels per font unit; false when nothing of it lies in `clip`.
  bool rasterize(std::uint32_t glyph, float x, float baseline, float scale, PixelClip clip,
                 GlyphCoverage& out) const;

 private:
  const ThumbnailFont* font_;
  std::unique_ptr<FontFace> face_;
};

class ThumbnailFont {
 public:
  // Face 0 of the bytes; nothing when they are not a usable scalable font.
  static std::unique_ptr<ThumbnailFont> parse(std::string bytes);
  ~ThumbnailFont();
  ThumbnailFont(const ThumbnailFont&) = delete;
  ThumbnailFont& operator=(const ThumbnailFont&) = delete;

  // Vertical metrics in font units (the descender is negative or zero).
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }

  // An idle face, or a new one parsed from the same bytes when every face is in use.
  // Throws std::bad_alloc when no face can be made.
  FaceLease lease() const;

 private:
  friend class FaceLease;
  ThumbnailFont() = default;
  void give_back(std::unique_ptr<FontFace> face) const;

  std::string bytes_;
  int ascender_ = 0;
  int descender_ = 0;
  mutable std::mutex idle_mutex_;
  mutable std::vector<std::unique_ptr<FontFace>> idle_;
};

struct LoadedFont {
  std::unique_ptr<ThumbnailFont> font;
  std::size_t file_index = 0;  // which of the files it came from
};

// The first of the files that can be read and parsed, in order.
std::optional<LoadedFont> open_first_font(const std::vector<Path>& files);

// The process's font, loaded on the first call from thumbnail_font_files(); the
// other threads wait for that call. Null when no file worked; never tried again.
const ThumbnailFont* load_thumbnail_font();

}  // namespace qn
