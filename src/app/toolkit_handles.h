// The toolkit's values that this library's records hold but never look into: the
// logo's texture and a tab's laid-out text. Declared here only, so that the library
// that does not draw needs no header of the toolkit layer; a unit that sees the
// toolkit's definitions too (gui/handles.h) checks that both agree.
#pragma once

#include <cstdint>

namespace qn::gui {

enum class TextureId : std::uint64_t;
struct Galley;

}  // namespace qn::gui
