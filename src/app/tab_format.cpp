// A new line ending or encoding changes the file the tab would write, so the tab counts
// as modified (its saved hash is dropped) and a new revision keys the caches.
#include "app/tab_format.h"

namespace qn {
namespace {

void mark_format_change(Tab& tab) {
  tab.saved_hash = 0;
  ++tab.revision;
  tab.modified = text_hash(tab.text) != tab.saved_hash;
  tab.backup_pending = true;
  tab.current_match.reset();
}

}  // namespace

void change_tab_eol(Tab& tab, Eol eol) {
  tab.eol = eol;
  mark_format_change(tab);
}

void change_tab_encoding(Tab& tab, Encoding encoding) {
  tab.encoding = encoding;
  mark_format_change(tab);
}

void choose_tab_syntax(App& app, std::size_t index, Syntax syntax) {
  Tab& tab = app.tabs[index];
  tab.syntax = syntax;
  tab.syntax_by_hand = true;
  app.session_dirty = true;
}

}  // namespace qn
