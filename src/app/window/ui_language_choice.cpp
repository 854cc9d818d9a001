/*
 * Applies the sources from weakest to strongest; a forced value other than the two exact codes
 * changes nothing.
 */
#include "app/window/ui_language_choice.h"

namespace qn {

Lang choose_ui_language(std::optional<Lang> chosen, bool system_is_german,
                        const std::optional<std::string>& forced) {
  Lang lang = chosen ? *chosen : (system_is_german ? Lang::De : Lang::En);
  if (forced == "de") lang = Lang::De;
  if (forced == "en") lang = Lang::En;
  return lang;
}

}  // namespace qn
