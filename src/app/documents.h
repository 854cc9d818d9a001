// The operations on the open documents: new, open, close, close others, replacing the
// active text, and the recent-files list. They never draw; they report through App
// fields (message, confirm, session_dirty).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/document_read.h"
#include "platform/path.h"

namespace qn {

// Files above this size are refused when opened, restored or reloaded (exactly 64 MiB
// opens).
inline constexpr std::uint64_t MAX_OPEN_SIZE = 64ull << 20;
inline constexpr std::size_t MAX_RECENT = 12;

// The next tab id from next_tab_id, skipping ids another instance holds.
std::uint64_t take_tab_id(App& app);

// A tab with the initial values of a new untitled tab, without id and title.
Tab initial_tab();

// Appends an untitled tab ("Neu"/"new" and the smallest free number), makes it active;
// returns the number of tabs.
std::size_t new_tab(App& app);

// Opens the file into a tab, or activates the tab that already shows it.
void open_path(App& app, const Path& path);

// The same with the file already read (read_document): a tab that shows it already is
// activated and the read text dropped; a file that could not be read is reported.
void open_read_document(App& app, ReadDocument doc);

// Closes one tab without asking; the index must be valid.
void close_tab(App& app, std::size_t index);

// Closes the tab, or, when it is modified, brings it to the front and asks whether to
// save it first (a close confirmation); the index must be valid.
void close_tab_or_ask(App& app, std::size_t index);

// Opens the most recently closed file again; nothing when none was closed.
void reopen_closed_tab(App& app);

// Makes tab i the active one (asking for the text's focus); nothing when it already is
// or the index is out of range.
void activate_tab(App& app, std::size_t index);

// Closes the other tabs (or only those right of the kept one), stopping at the first
// modified tab, which becomes active with a close confirmation; returns the kept
// tab's index afterwards.
std::size_t close_other_tabs(App& app, std::size_t keep, bool only_right);

// Replaces the whole text of the active tab and asks the text area to select
// (cursor, anchor) on its next frame.
void set_active_text(App& app, std::string text, std::size_t cursor, std::size_t anchor);

// Puts the path at the front of the recent list, without duplicates, at most 12 kept.
void add_recent(std::vector<Path>& recent, const Path& path);

}  // namespace qn
