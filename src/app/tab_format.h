// How a tab is written and coloured when the user chooses it by hand: its line ending,
// its encoding and its language.
#pragma once

#include <cstddef>

#include "app/app.h"

namespace qn {

// How the tab will be written from now on; the text stays, the tab becomes modified.
void change_tab_eol(Tab& tab, Eol eol);
void change_tab_encoding(Tab& tab, Encoding encoding);

// The language chosen by hand (also when it is the current one); automatic detection
// leaves it alone from now on.
void choose_tab_syntax(App& app, std::size_t index, Syntax syntax);

}  // namespace qn
