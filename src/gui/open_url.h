// Opening a web address in the user's browser (hyperlinks).
#pragma once

#include <string_view>

namespace qn::gui {

// Only http, https and mailto addresses are handed on: anything else (a file path,
// a text beginning with "-") could make the opener do something else than browse.
bool is_openable_url(std::string_view url);

// Starts the system's opener for the address and does not wait; false when the
// address is refused or the opener could not be started.
bool open_url(std::string_view url);

}  // namespace qn::gui
