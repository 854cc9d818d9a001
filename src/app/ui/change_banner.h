// The bar above the text area when the active tab's file was changed by another program
// while the tab has unsaved edits, or has gone: keep the editor's text or reload.
#pragma once

#include <cstdint>

#include "app/app.h"

namespace qn {

enum class BannerAnswer : std::uint8_t { None, Keep, Reload };

// The bar's row for the tab's state (Changed or Missing); the answer of this frame.
BannerAnswer change_banner(DiskState state);

// Applies the answer to the active tab. Keep takes the file's current stamp when it
// can be read; otherwise the tab becomes an unsaved document.
void apply_banner_answer(App& app, BannerAnswer answer);

}  // namespace qn
