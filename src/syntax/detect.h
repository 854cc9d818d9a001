// Choosing a colouring language from a file name, an extension or the start of a text.
#pragma once

#include <optional>
#include <string_view>

#include "syntax/syntax_kind.h"

namespace qn {

// Whole-file-name table (lower-cased in ASCII inside); editor only.
std::optional<Syntax> syntax_from_file_name(std::string_view file_name);
// Extension table (lower-cased in ASCII inside); Text when not listed.
Syntax syntax_from_extension(std::string_view extension);
// Content sniff over the start of a UTF-8 text; Text when nothing matches.
Syntax syntax_from_content(std::string_view text);

// The extension of a final path component as text: the part after its last '.',
// unless the name is ".." or that dot is its first character; nothing when none.
std::optional<std::string_view> file_extension(std::string_view file_name);

// The automatic choice for a document: whole name, then extension, then content.
// `file_name` is the final path component as text (lossy), nothing for an untitled
// document or a path without a final component.
Syntax detect_syntax_for(std::optional<std::string_view> file_name, std::string_view text);

}  // namespace qn
