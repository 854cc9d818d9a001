// Windows: Explorer and the Windows settings; the shell shows its own failures.
#include "app/ui/desktop_texts.h"

namespace qn::desktop_text {

const TextPair SHOW_IN_FILE_MANAGER{"Im Explorer zeigen", "Show in Explorer"};
const TextPair DEFAULT_EDITOR_HOVER{
    "Öffnet die Windows-Einstellungen: dort Quillnote für .txt, .log, .csv, .xml usw. wählen",
    "Opens Windows Settings: choose Quillnote there for .txt, .log, .csv, .xml etc."};
const TextPair SAME_AS_SYSTEM{"Wie Windows", "Same as Windows"};

const std::optional<TextPair> FILE_MANAGER_FAILED;
const std::optional<TextPair> ADDRESS_NOT_OPENED;
const std::optional<TextPair> DEFAULT_EDITOR_SET;
const std::optional<TextPair> DEFAULT_EDITOR_FAILED;

}  // namespace qn::desktop_text
