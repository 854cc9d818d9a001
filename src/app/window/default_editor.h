// Whether the current user's .txt files already open with this editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn {

// The ProgId names the editor: "quillnote.text" in any letter case, nothing more.
bool prog_id_is_quillnote(const std::optional<std::string>& prog_id);

// Reads the user's choice for .txt (the newer key first, the older one only when the
// newer gives nothing); where there is no registry, asks the desktop.
bool probe_default_editor();

}  // namespace qn
