// The German and English texts of the document operations: message box texts, the
// untitled-tab word and the file-dialog filter labels.
#pragma once

#include <string_view>

#include "app/ui_language.h"

namespace qn {

struct TextPair {
  std::string_view de;
  std::string_view en;
  std::string_view get() const { return pick_text(de, en); }
};

namespace msg {

inline constexpr TextPair kUntitled{"Neu", "new"};
inline constexpr TextPair kIsFolder{"ist ein Ordner.", "is a folder."};
inline constexpr TextPair kTooLarge{"Die Datei ist zu gro\xC3\x9F f\xC3\xBCr Quillnote.",
                                    "The file is too large for Quillnote."};
inline constexpr TextPair kCouldNotOpen{
    "konnte nicht ge\xC3\xB6"
    "ffnet werden.",
    "could not be opened."};
inline constexpr TextPair kCouldNotSave{"Die Datei konnte nicht gespeichert werden:",
                                        "The file could not be saved:"};

inline constexpr TextPair kFilterAll{"Alle Dateien", "All files"};
inline constexpr TextPair kFilterText{"Textdateien", "Text files"};
inline constexpr TextPair kFilterMarkup{"XML / HTML", "XML / HTML"};
inline constexpr TextPair kFilterScripts{"Skripte", "Scripts"};
inline constexpr TextPair kFilterConfig{"Konfiguration", "Configuration"};
inline constexpr TextPair kFilterTextFile{"Textdatei", "Text file"};

}  // namespace msg
}  // namespace qn
