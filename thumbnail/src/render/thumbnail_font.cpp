// Loading the thumbnail font with FreeType and rasterising its glyphs at exact
// fractional scales and sub-pixel positions.
#include "render/thumbnail_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/files.h"
#include "render/font_files.h"

namespace qn {

// One FreeType library with one face over the font's bytes. FreeType faces are not
// safe to use from two threads at once, so each drawing call holds its own.
struct FontFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

std::unique_ptr<FontFace> open_face(const std::string& bytes) {
  auto face = std::make_unique<FontFace>();
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    return nullptr;
  }
  if (FT_New_Memory_Face(face->library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  return face;
}

int floor_div64(FT_Pos value) { return static_cast<int>(std::floor(static_cast<double>(value) / 64.0)); }
int ceil_div64(FT_Pos value) { return static_cast<int>(std::ceil(static_cast<double>(value) / 64.0)); }

}  // namespace

std::vector<Path> font_files_in_windows_folder(const Path& windows_folder) {
  std::vector<Path> files;
  for (std::string_view name : THUMBNAIL_FONT_FILES) files.push_back(windows_folder / "Fonts" / name);
  return files;
}

FaceLease::FaceLease(const ThumbnailFont& font, std::unique_ptr<FontFace> face)
    : font_(&font), face_(std::move(face)) {}

FaceLease::~FaceLease() {
  if (face_ != nullptr) font_->give_back(std::move(face_));
}

std::uint32_t FaceLease::glyph_for(char32_t character) const {
  return FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(character));
}

std::int64_t FaceLease::advance(std::uint32_t glyph) const {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return advance;
}

bool FaceLease::rasterize(std::uint32_t glyph, float x, float baseline, float scale, PixelClip clip,
                          GlyphCoverage& out) const {
  FT_Face face = face_->face;
  // Unscaled outlines, scaled here: the page's scale is pixels per font unit, which
  // FreeType's own sizes (pixels per em, rounded) cannot express exactly.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Outline& outline = face->glyph->outline;
  if (outline.n_points == 0) return false;

  const double units_to_26_6 = static_cast<double>(scale) * 64.0;
  const auto fixed_scale = static_cast<FT_Fixed>(std::lround(units_to_26_6 * 65536.0));
  FT_Matrix matrix = {fixed_scale, 0, 0, fixed_scale};
  FT_Outline_Transform(&outline, &matrix);
  // FreeType's y axis points up; page row r spans y from -(r + 1) to -r.
  FT_Outline_Translate(&outline, static_cast<FT_Pos>(std::lround(static_cast<double>(x) * 64.0)),
                       static_cast<FT_Pos>(std::lround(-static_cast<double>(baseline) * 64.0)));
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const int left = std::max(floor_div64(box.xMin), clip.left);
  const int right = std::min(ceil_div64(box.xMax), clip.right);
  const int top = std::max(-ceil_div64(box.yMax), clip.top);
  const int bottom = std::min(-floor_div64(box.yMin), clip.bottom);
  if (left >= right || top >= bottom) return false;

  out.left = left;
  out.top = top;
  out.width = right - left;
  out.rows = bottom - top;
  out.values.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
  // Move the clipped box to the bitmap's origin: column `left` to 0, the box's bottom
  // edge (y = -bottom) to 0. The rasteriser clips the rest of the outline.
  FT_Outline_Translate(&outline, -static_cast<FT_Pos>(left) * 64, static_cast<FT_Pos>(bottom) * 64);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = static_cast<unsigned>(out.rows);
  bitmap.width = static_cast<unsigned>(out.width);
  bitmap.pitch = out.width;  // positive: the first row is the top one
  bitmap.buffer = out.values.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  return FT_Outline_Get_Bitmap(face_->library, &outline, &bitmap) == 0;
}

std::unique_ptr<ThumbnailFont> ThumbnailFont::parse(std::string bytes) {
  std::unique_ptr<ThumbnailFont> font(new ThumbnailFont());
  font->bytes_ = std::move(bytes);
  std::unique_ptr<FontFace> face = open_face(font->bytes_);
  if (face == nullptr) return nullptr;
  FT_Face parsed = face->face;
  // Without outlines or with no height there is nothing to scale to a line.
  if (!FT_IS_SCALABLE(parsed) || parsed->ascender <= parsed->descender) return nullptr;
  font->ascender_ = parsed->ascender;
  font->descender_ = parsed->descender;
  font->idle_.push_back(std::move(face));
  return font;
}

ThumbnailFont::~ThumbnailFont() = default;

FaceLease ThumbnailFont::lease() const {
  {
    std::lock_guard<std::mutex> lock(idle_mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<FontFace> face = std::move(idle_.back());
      idle_.pop_back();
      return FaceLease(*this, std::move(face));
    }
  }
  std::unique_ptr<FontFace> face = open_face(bytes_);
  if (face == nullptr) throw std::bad_alloc();
  return FaceLease(*this, std::move(face));
}

void ThumbnailFont::give_back(std::unique_ptr<FontFace> face) const {
  try {
    std::lock_guard<std::mutex> lock(idle_mutex_);
    idle_.push_back(std::move(face));
  } catch (...) {
    // Dropping the face only costs a parse the next time.
  }
}

std::optional<LoadedFont> open_first_font(const std::vector<Path>& files) {
  for (std::size_t index = 0; index < files.size(); ++index) {
    Result<std::string> bytes = read_file_bytes(files[index]);
    if (!bytes) continue;
    if (std::unique_ptr<ThumbnailFont> font = ThumbnailFont::parse(std::move(*bytes))) {
      return LoadedFont{std::move(font), index};
    }
  }
  return std::nullopt;
}

const ThumbnailFont* load_thumbnail_font() {
  // Filled once for the life of the process and never freed: the library is never
  // unloaded, and drawing threads may hold faces of it at any time.
  static const ThumbnailFont* const font = []() -> const ThumbnailFont* {
    try {
      std::optional<LoadedFont> loaded = open_first_font(thumbnail_font_files());
      return loaded ? loaded->font.release() : nullptr;
    } catch (...) {
      return nullptr;
    }
  }();
  return font;
}

}  // namespace qn
