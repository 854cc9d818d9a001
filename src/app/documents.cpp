// Opening, creating and closing tabs.
#include "app/documents.h"

#include <algorithm>
#include <utility>

#include "app/config_paths.h"
#include "app/messages.h"
#include "app/session.h"
#include "app/text_replacement.h"
#include "platform/files.h"

namespace qn {
namespace {

// Either test is enough: paths whose components differ still count as one document when their
// lossy text is the same.
bool same_document_path(const Path& a, const Path& b) {
  return paths_equal_by_components(a, b) || path_to_text_lossy(a) == path_to_text_lossy(b);
}

std::string untitled_title(std::string_view word, std::size_t n) {
  std::string title(word);
  title += ' ';
  title += std::to_string(n);
  return title;
}

// Counts up from 1 and takes the first title no pathless tab has: with numbers 1 and 3 in use it
// returns 2. Tabs that have a path are ignored even if their title matches.
std::size_t smallest_free_number(const App& app, std::string_view word) {
  std::size_t n = 1;
  for (;;) {
    const std::string candidate = untitled_title(word, n);
    const bool taken = std::any_of(app.tabs.begin(), app.tabs.end(),
                                   [&](const Tab& t) { return !t.path && t.title == candidate; });
    if (!taken) return n;
    ++n;
  }
}

void join(std::string& out, std::string_view piece) { out.append(piece.data(), piece.size()); }

std::string too_large_message(const std::string& path_text, std::uint64_t size) {
  std::string text = path_text;
  join(text, "\n\n");
  join(text, msg::TOO_LARGE.get());
  join(text, " (");
  // The shift rounds down to whole units of 1,048,576 bytes, so 70,000,000 bytes show as 66.
  join(text, std::to_string(size >> 20));
  join(text, " MB)");
  return text;
}

}  // namespace

std::uint64_t take_tab_id(App& app) {
  // Another instance on the same config folder may hold some ids; a bounded walk
  // keeps a broken lock file from stalling the editor.
  constexpr int MAX_SKIPS = 1 << 16;
  for (int skipped = 0;; ++skipped) {
    const std::uint64_t id = app.next_tab_id++;
    // After 65,536 refused claims the next id is returned without asking for a claim. The counter
    // moves on for refused ids too, so a later call does not try them again.
    if (skipped == MAX_SKIPS || claim_tab_id(app.tab_id_claims, id)) return id;
  }
}

Tab initial_tab() {
  Tab tab;
  // The hash of the empty text lets set_active_text find the tab unmodified again once its text is
  // back to empty. The caller still has to give the tab its id.
  tab.saved_hash = text_hash("");
  tab.focus_request = true;
  return tab;
}

std::size_t new_tab(App& app) {
  const std::string_view word = msg::UNTITLED.get();
  Tab tab = initial_tab();
  tab.id = take_tab_id(app);
  tab.title = untitled_title(word, smallest_free_number(app, word));
  app.tabs.push_back(std::move(tab));
  app.active = app.tabs.size() - 1;
  app.session_dirty = true;
  // The new number of tabs, which is one more than the new tab's index.
  return app.tabs.size();
}

namespace {

// Brings the tab that shows `path` forward; false when no tab shows it.
bool activate_open_tab(App& app, const Path& path) {
  for (std::size_t i = 0; i < app.tabs.size(); ++i) {
    const Tab& tab = app.tabs[i];
    if (!tab.path || !same_document_path(*tab.path, path)) continue;
    if (i != app.active) {
      app.active = i;
      app.tabs[i].focus_request = true;
      app.session_dirty = true;
    }
    return true;
  }
  return false;
}

void report_unread(App& app, const ReadDocument& doc) {
  const std::string path_text = path_to_text_lossy(doc.path);
  std::string text = path_text;
  switch (doc.outcome) {
    case ReadOutcome::IsFolder:
      join(text, "\n");
      join(text, msg::IS_FOLDER.get());
      break;
    case ReadOutcome::TooLarge:
      // Assigned, not joined: too_large_message already begins with the path.
      text = too_large_message(path_text, doc.size);
      break;
    case ReadOutcome::Failed:
    case ReadOutcome::Read:
      join(text, "\n");
      join(text, msg::COULD_NOT_OPEN.get());
      join(text, "\n\n");
      join(text, os_error_text(doc.error));
      break;
  }
  app.message = std::move(text);
}

}  // namespace

void open_path(App& app, const Path& given) {
  if (given.empty()) return;
  const Path path = absolute_path(given);
  // Looked up before the read, so a file that is already open is not read again and its tab keeps
  // the text it holds, unsaved edits included.
  if (activate_open_tab(app, path)) return;
  open_read_document(app, read_document(path));
}

void open_read_document(App& app, ReadDocument doc) {
  // Checked here again because the document may have been read on another thread beforehand, or
  // named twice in one list. An empty path is the placeholder read_documents_in_background leaves
  // for an empty name.
  if (doc.path.empty() || activate_open_tab(app, doc.path)) return;
  if (doc.outcome != ReadOutcome::Read) {
    report_unread(app, doc);
    return;
  }

  Tab tab = initial_tab();
  tab.id = take_tab_id(app);
  tab.path = doc.path;
  tab.text = std::move(doc.decoded.text);
  tab.encoding = doc.decoded.encoding;
  tab.eol = doc.decoded.eol;
  tab.saved_hash = doc.hash;
  tab.revision = 2;
  tab.saved_blocks = std::move(doc.blocks);
  // The read computed the block hashes and the line count for exactly this text, so both are
  // stamped with its revision.
  tab.saved_blocks_revision = tab.revision;
  tab.line_count = doc.line_count;
  tab.line_count_revision = tab.revision;
  tab.backup_pending = true;
  tab.disk_stamp = doc.stamp;
  tab.pending_selection = CharRange{0, 0};
  detect_syntax(tab);

  // Only an active tab with no path, no text and no changes gives up its place; an empty file
  // opened from disk has a path and stays.
  const bool replace_untouched = !app.tabs.empty() && !app.tabs[app.active].path &&
                                 app.tabs[app.active].text.empty() && !app.tabs[app.active].modified;
  if (replace_untouched) {
    app.tabs[app.active] = std::move(tab);
  } else {
    app.tabs.push_back(std::move(tab));
    app.active = app.tabs.size() - 1;
  }
  // The local tab has been moved from by now, so the path is read from its place in the list.
  add_recent(app.settings.recent, *app.tabs[app.active].path);
  app.session_dirty = true;
}

// Closes without asking, whatever the tab holds; close_tab_or_ask is the way that protects
// changes. The index must be valid.
void close_tab(App& app, std::size_t index) {
  Tab removed = std::move(app.tabs[index]);
  app.tabs.erase(app.tabs.begin() + static_cast<std::ptrdiff_t>(index));
  remove_backup(app, removed.id);  // usually missing; a leftover is harmless
  if (removed.path) {
    // Reopening a path that is open again could only bring its tab forward, so a path
    // is kept once, where it was closed last: the list stays as long as the distinct
    // paths, however often a file is opened and closed.
    std::erase_if(app.closed_paths, [&](const Path& p) { return same_document_path(p, *removed.path); });
    app.closed_paths.push_back(*removed.path);
  }
  // Must come before the index arithmetic below, which needs at least one tab.
  if (app.tabs.empty()) new_tab(app);
  // Closing tab 1 while 3 is active makes 2 active, the same tab in its new place. Closing the
  // active tab leaves the index alone, so its right neighbour takes over, unless it was the last:
  // then the new last tab does.
  if (index < app.active || app.active >= app.tabs.size()) {
    const std::size_t last = app.tabs.size() - 1;
    const std::size_t previous = app.active == 0 ? 0 : app.active - 1;
    app.active = std::min(last, previous);
  }
  app.tabs[app.active].focus_request = true;
  app.session_dirty = true;
}

void close_tab_or_ask(App& app, std::size_t index) {
  if (app.tabs[index].modified) {
    activate_tab(app, index);
    app.confirm = PendingConfirm{ConfirmKind::CloseTab, app.tabs[index].id};
  } else {
    close_tab(app, index);
  }
}

void reopen_closed_tab(App& app) {
  if (app.closed_paths.empty()) return;
  // A copy, since the pop destroys the entry. The path leaves the list even if opening it then
  // fails.
  const Path path = app.closed_paths.back();
  app.closed_paths.pop_back();
  open_path(app, path);
}

void activate_tab(App& app, std::size_t index) {
  if (index >= app.tabs.size() || index == app.active) return;
  app.active = index;
  app.tabs[index].focus_request = true;
  app.session_dirty = true;
}

std::size_t close_other_tabs(App& app, std::size_t keep, bool only_right) {
  const std::uint64_t keep_id = app.tabs[keep].id;
  // Walks from the right, so a close shifts only tabs already visited. With tabs 0 to 4, keep 1
  // and tab 3 modified, it closes 4, asks about 3 and leaves 0 and 2 open.
  for (std::size_t i = app.tabs.size(); i-- > 0;) {
    if (app.confirm) break;  // a pending question stops every further close
    if (app.tabs[i].id == keep_id) continue;
    // Closing tabs to the right of the kept one never moves it.
    if (only_right && i < keep) continue;
    Tab& tab = app.tabs[i];
    if (tab.modified) {
      if (app.active != i) {
        app.active = i;
        tab.focus_request = true;
        app.session_dirty = true;
      }
      app.confirm = PendingConfirm{ConfirmKind::CloseTab, tab.id};
      continue;
    }
    close_tab(app, i);
  }
  // Found again by id, because closes to the left shift the kept tab: keep 3 ends at 0 when all
  // others close.
  const std::size_t kept = tab_index_by_id(app, keep_id).value_or(0);
  // While a question is pending, the tab it asks about stays in front.
  if (!app.confirm) app.active = kept;
  return kept;
}

void set_active_text(App& app, std::string text, std::size_t cursor, std::size_t anchor) {
  Tab& tab = app.tabs[app.active];
  replace_tab_text(tab, std::move(text), cursor, anchor);
  tab.revision += 1;
  // Compared by hash with the saved text, so an edit that restores that text clears the mark.
  tab.modified = text_hash(tab.text) != tab.saved_hash;
  tab.backup_pending = true;
  tab.current_match.reset();
  tab.pending_selection = CharRange{cursor, anchor};
  tab.scroll_to_cursor = true;
  tab.focus_request = true;
}

void add_recent(std::vector<Path>& recent, const Path& path) {
  // Erasing first moves a known path to the front instead of listing it twice. The argument must
  // not refer to an entry of this list, since the erase and the insert shift entries.
  std::erase_if(recent, [&](const Path& entry) { return paths_equal_by_components(entry, path); });
  recent.insert(recent.begin(), path);
  if (recent.size() > MAX_RECENT) recent.resize(MAX_RECENT);
}

}  // namespace qn
