// The German and English texts of the document operations: message box texts, the
// untitled-tab word and the file-dialog filter labels.
#pragma once

#include <string_view>

#include "app/ui_language.h"

namespace qn {

// Holds each user-visible text as a German and English pair and picks one of them on every get()
// call, so no language choice is stored in the pairs. The constants are built at compile time; a
// caller that needs to append to a text, as the save error does, copies the returned view into a
// std::string first.
struct TextPair {
  std::string_view de;
  std::string_view en;
  std::string_view get() const { return pick_text(de, en); }
};

namespace msg {

inline constexpr TextPair UNTITLED{"Neu", "new"};
inline constexpr TextPair IS_FOLDER{"ist ein Ordner.", "is a folder."};
inline constexpr TextPair TOO_LARGE{"Die Datei ist zu groß für Quillnote.",
                                    "The file is too large for Quillnote."};
inline constexpr TextPair COULD_NOT_OPEN{"konnte nicht geöffnet werden.", "could not be opened."};
inline constexpr TextPair COULD_NOT_SAVE{"Die Datei konnte nicht gespeichert werden:",
                                         "The file could not be saved:"};

inline constexpr TextPair FILTER_ALL{"Alle Dateien", "All files"};
inline constexpr TextPair FILTER_TEXT{"Textdateien", "Text files"};
inline constexpr TextPair FILTER_MARKUP{"XML / HTML", "XML / HTML"};
inline constexpr TextPair FILTER_SCRIPTS{"Skripte", "Scripts"};
inline constexpr TextPair FILTER_CONFIG{"Konfiguration", "Configuration"};
inline constexpr TextPair FILTER_TEXT_FILE{"Textdatei", "Text file"};

}  // namespace msg
}  // namespace qn
