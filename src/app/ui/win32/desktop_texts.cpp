// Windows: Explorer and the Windows settings; the shell shows its own failures.
#include "app/ui/desktop_texts.h"

namespace qn::desktop_text {

const TextPair kShowInFileManager{"Im Explorer zeigen", "Show in Explorer"};
const TextPair kDefaultEditorHover{
    "\u00d6ffnet die Windows-Einstellungen: dort Quillnote f\u00fcr .txt, .log, .csv, .xml usw. w\u00e4hlen",
    "Opens Windows Settings: choose Quillnote there for .txt, .log, .csv, .xml etc."};
const TextPair kSameAsSystem{"Wie Windows", "Same as Windows"};

const std::optional<TextPair> kFileManagerFailed;
const std::optional<TextPair> kAddressNotOpened;
const std::optional<TextPair> kDefaultEditorSet;
const std::optional<TextPair> kDefaultEditorFailed;

}  // namespace qn::desktop_text
