// Linux: the file manager, the desktop's default applications and the system language.
#include "app/ui/desktop_texts.h"

namespace qn::desktop_text {

// Defines the desktop-dependent texts, German first and English second, in their Linux wording.
// Three are plain pairs; the others are optional, so that a user of them, such as the main menu,
// can test for a text before showing it.
const TextPair SHOW_IN_FILE_MANAGER{"Im Dateimanager zeigen", "Show in file manager"};
const TextPair DEFAULT_EDITOR_HOVER{"Macht Quillnote zum Standardprogramm des Desktops für Textdateien",
                                    "Makes Quillnote the desktop's default application for text files"};
const TextPair SAME_AS_SYSTEM{"Wie das System", "Same as the system"};

const std::optional<TextPair> FILE_MANAGER_FAILED{TextPair{
    "Kein Dateimanager gefunden, der die Datei zeigen kann", "No file manager found to show the file"}};
const std::optional<TextPair> ADDRESS_NOT_OPENED{
    TextPair{"Kein Programm gefunden, das die Adresse öffnen kann", "No program found to open the address"}};
// The main menu shows this one in the status bar when make_default_editor reports true, and the
// next one when it reports false.
const std::optional<TextPair> DEFAULT_EDITOR_SET{
    TextPair{"Quillnote ist jetzt Standard-Editor für Textdateien",
             "Quillnote is now the default editor for text files"}};
const std::optional<TextPair> DEFAULT_EDITOR_FAILED{
    TextPair{"Quillnote ließ sich nicht als Standard-Editor festlegen",
             "Quillnote could not be made the default editor"}};

}  // namespace qn::desktop_text
