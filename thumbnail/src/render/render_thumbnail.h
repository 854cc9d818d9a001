// Drawing the page Explorer shows for a text file: the first lines of the file on a
// white portrait page with a grey frame, coloured like the editor colours them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "render/thumbnail_image.h"

namespace qn {

// The page for the file bytes `data` (at most what the stream gave), the extension
// of its name and the size the shell asked for; nothing when no font can be loaded.
// Internal faults (memory) are thrown for the caller to catch.
std::optional<ThumbnailImage> render_thumbnail(std::string_view data, std::string_view extension,
                                               std::uint32_t cx);

// The page size for a requested size: height cx clamped to 16...1024, width 0.78 of it.
struct PageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
PageSize thumbnail_page_size(std::uint32_t cx);

}  // namespace qn
