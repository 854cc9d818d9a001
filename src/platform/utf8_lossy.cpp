// The OS layer's text conversions use the document decoder's UTF-8 rules, so that a
// path or variable shows the same text as a file holding the same bytes.
#include "platform/utf8_lossy.h"

#include "textcodec/utf8.h"

namespace qn {

bool is_valid_utf8(std::string_view bytes) { return utf8_valid_prefix(bytes) == bytes.size(); }

std::string utf8_lossy(std::string_view bytes) { return decode_utf8(bytes); }

}  // namespace qn
