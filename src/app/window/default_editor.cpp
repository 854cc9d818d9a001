/*
 * Compares the ProgId that Windows stores for .txt with the editor's own name, and lets the
 * desktop's answer count when the registry gives no match.
 */
#include "app/window/default_editor.h"

#include "winsys/registry.h"
#include "winsys/shell.h"

namespace qn {
namespace {

constexpr std::string_view TXT_KEY =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt\\";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool prog_id_is_quillnote(const std::optional<std::string>& prog_id) {
  constexpr std::string_view PROG_ID = "quillnote.text";
  // Equal lengths keep the loop's index inside both strings and rule out longer names.
  if (!prog_id || prog_id->size() != PROG_ID.size()) return false;
  for (std::size_t i = 0; i < PROG_ID.size(); ++i) {
    if (ascii_lower((*prog_id)[i]) != PROG_ID[i]) return false;
  }
  return true;
}

bool probe_default_editor() {
  auto prog_id = read_registry_string(RegistryRoot::CurrentUser,
                                      std::string(TXT_KEY) + "UserChoiceLatest\\ProgId", "ProgId");
  // A newer entry naming another program is kept, so the older one cannot override it.
  if (!prog_id)
    prog_id = read_registry_string(RegistryRoot::CurrentUser, std::string(TXT_KEY) + "UserChoice", "ProgId");
  // Linux keeps no registry: its desktop answers through xdg-mime instead.
  return prog_id_is_quillnote(prog_id) || desktop_default_editor_is_quillnote();
}

}  // namespace qn
