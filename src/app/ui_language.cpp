// Storage of the process-wide user-interface language.
#include "app/ui_language.h"

#include <atomic>

namespace qn {
namespace {

// Atomic so that a read from another thread (none today) could never tear.
std::atomic<Lang> g_ui_language{Lang::En};

}  // namespace

Lang ui_language() { return g_ui_language.load(std::memory_order_relaxed); }

void set_ui_language(Lang lang) { g_ui_language.store(lang, std::memory_order_relaxed); }

std::string_view pick_text(std::string_view german, std::string_view english) {
  return ui_language() == Lang::De ? german : english;
}

}  // namespace qn
