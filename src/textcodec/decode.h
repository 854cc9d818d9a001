// From file bytes to a document text: encoding detection, decoding with U+FFFD for
// malformed input, line-ending detection and normalisation to LF.
#pragma once

#include <string>
#include <string_view>

#include "textcodec/encoding.h"

namespace qn {

DecodedText decode_detect(std::string_view bytes);
// The same, taking the bytes: their buffer becomes the text instead of a new one when
// they are valid UTF-8 without a byte-order mark, or windows-1252 or UTF-16 whose text
// fits the buffer's capacity. The buffer then keeps its capacity: a UTF-16 text may
// leave much of it unused.
DecodedText decode_detect(std::string&& bytes);
Encoding detect_encoding(std::string_view bytes);
// Skips only the encoding's own byte-order mark; line breaks are left as they are.
std::string decode_as(std::string_view bytes, Encoding encoding);
Eol detect_eol(std::string_view text);
std::string normalize_eol(std::string_view text);
// The number of LF bytes of a text, at the speed of the decoder's own line-break count.
std::size_t count_lf(std::string_view text);

}  // namespace qn
