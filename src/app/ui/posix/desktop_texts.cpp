// Linux: the file manager, the desktop's default applications and the system language.
#include "app/ui/desktop_texts.h"

namespace qn::desktop_text {

const TextPair kShowInFileManager{"Im Dateimanager zeigen", "Show in file manager"};
const TextPair kDefaultEditorHover{"Macht Quillnote zum Standardprogramm des Desktops f\u00fcr Textdateien",
                                   "Makes Quillnote the desktop's default application for text files"};
const TextPair kSameAsSystem{"Wie das System", "Same as the system"};

const std::optional<TextPair> kFileManagerFailed{TextPair{
    "Kein Dateimanager gefunden, der die Datei zeigen kann", "No file manager found to show the file"}};
const std::optional<TextPair> kAddressNotOpened{TextPair{
    "Kein Programm gefunden, das die Adresse \u00f6ffnen kann", "No program found to open the address"}};
const std::optional<TextPair> kDefaultEditorSet{
    TextPair{"Quillnote ist jetzt Standard-Editor f\u00fcr Textdateien",
             "Quillnote is now the default editor for text files"}};
const std::optional<TextPair> kDefaultEditorFailed{
    TextPair{"Quillnote lie\u00df sich nicht als Standard-Editor festlegen",
             "Quillnote could not be made the default editor"}};

}  // namespace qn::desktop_text
