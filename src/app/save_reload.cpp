// Saving writes the document in place (its identity, links and permissions stay) and
// flushes it, so that a save shown as done survives a power cut. The text is in its
// backup first, so a save cut short never costs the only copy.
#include "app/save_reload.h"

#include <algorithm>

#include "app/documents.h"
#include "app/messages.h"
#include "app/session.h"
#include "app/text_replacement.h"
#include "platform/files.h"
#include "textcodec/decode.h"
#include "textcodec/encode.h"

namespace qn {
namespace {

// Moves text between tabs and files and keeps each tab's record of its file in step. Saving
// settles the target path, encodes the text, writes it, and only then updates the tab; reloading
// reads the bytes, decodes them and resets the same saved-state fields. Failures are reported
// through fields of the App, and the tab's text, path and saved state stay as they were.
std::optional<Path> parent_folder(const Path& path) {
  if (!path.has_parent_path()) return std::nullopt;
  return path.parent_path();
}

}  // namespace

std::vector<FileFilter> open_dialog_filters() {
  return {
      {std::string(msg::FILTER_ALL.get()), {"*"}},
      {std::string(msg::FILTER_TEXT.get()), {"txt", "log", "md", "csv", "tsv"}},
      {std::string(msg::FILTER_MARKUP.get()), {"xml", "config", "xaml", "svg", "html", "htm", "csproj"}},
      {std::string(msg::FILTER_SCRIPTS.get()), {"bat", "cmd", "ps1", "sh", "py", "sql", "js"}},
      {std::string(msg::FILTER_CONFIG.get()), {"ini", "cfg", "inf", "reg", "json", "yml", "yaml", "toml"}},
  };
}

std::vector<FileFilter> save_dialog_filters() {
  return {
      {std::string(msg::FILTER_ALL.get()), {"*"}},
      {std::string(msg::FILTER_TEXT_FILE.get()), {"txt"}},
  };
}

void open_dialog(App& app, FileDialogs& dialogs) {
  OpenDialogRequest request;
  request.filters = open_dialog_filters();
  if (!app.tabs.empty() && app.tabs[app.active].path)
    request.start_folder = parent_folder(*app.tabs[app.active].path);
  for (const Path& path : dialogs.choose_files_to_open(request)) open_path(app, path);
}

bool save_tab(App& app, std::size_t index, bool ask_name, FileDialogs& dialogs) {
  if (index >= app.tabs.size()) return false;
  Path target;
  {
    const Tab& tab = app.tabs[index];
    if (ask_name || !tab.path) {
      SaveDialogRequest request;
      request.filters = save_dialog_filters();
      if (!tab.path)
        request.default_name = tab.title + ".txt";
      else if (path_has_file_name(*tab.path))
        request.default_name = file_name_text_lossy(*tab.path);
      if (tab.path)
        request.start_folder = parent_folder(*tab.path);
      else if (!app.settings.recent.empty())
        request.start_folder = parent_folder(app.settings.recent.front());
      auto chosen = dialogs.choose_file_to_save(request);
      if (!chosen) return false;
      target = std::move(*chosen);
    } else {
      target = *tab.path;
    }
  }

  Tab& tab = app.tabs[index];
  SaveBytes encoded = encode_for_save(tab.text, tab.eol, tab.encoding);
  if (auto* refusal = std::get_if<AnsiRefusal>(&encoded)) {
    app.ansi_warning = AnsiWarning{tab.id, std::move(refusal->chars)};
    return false;
  }
  const std::string& bytes = std::get<std::string>(encoded);
  // The only other copy of the text until the write is done. When the backup cannot be
  // written the save still goes ahead: refusing it would leave the user no way to save
  // while the config folder is unwritable.
  (void)back_up_before_save(app, index);
  if (Status written = overwrite_file_in_place(target, bytes); !written) {
    std::string text(msg::COULD_NOT_SAVE.get());
    text += '\n';
    text += path_to_text_lossy(target);
    text += "\n\n";
    text += os_error_text(written.error);
    app.message = std::move(text);
    // The file may now hold part of the new bytes: the tab no longer matches it, so it
    // counts as unsaved, keeps its backup, and is not reloaded from the damaged file.
    if (!tab.modified) {
      tab.saved_hash = 0;
      tab.modified = true;
      tab.backup_pending = true;
    }
    return false;
  }

  const bool path_changed = !tab.path || !paths_equal_by_components(*tab.path, target);
  tab.path = target;
  HashedText saved = hash_text_and_blocks(tab.text);
  tab.saved_hash = saved.hash;
  tab.saved_blocks = std::move(saved.blocks);
  tab.saved_blocks_revision = tab.revision;
  tab.modified = false;
  tab.backup_pending = true;
  tab.disk_stamp = read_disk_stamp(target);
  tab.disk_state = DiskState::Unchanged;
  if (path_changed) {
    detect_syntax(tab);
    tab.layout_cache.reset();
  }
  add_recent(app.settings.recent, target);
  app.session_dirty = true;
  return true;
}

bool reload_tab(App& app, std::size_t index, std::optional<Encoding> encoding) {
  Tab& tab = app.tabs[index];
  if (!tab.path) return false;
  auto bytes = read_file_bytes(*tab.path, MAX_OPEN_SIZE);
  if (!bytes) {
    std::string text = path_to_text_lossy(*tab.path);
    text += "\n\n";
    text += os_error_text(bytes.error());
    app.message = std::move(text);
    return false;
  }
  std::string text;
  if (!encoding) {
    DecodedText decoded = decode_detect(*bytes);
    text = std::move(decoded.text);
    tab.encoding = decoded.encoding;
    tab.eol = decoded.eol;
  } else {
    const std::string raw = decode_as(*bytes, *encoding);
    tab.eol = detect_eol(raw);
    text = normalize_eol(raw);
    tab.encoding = *encoding;
  }
  bytes->clear();
  bytes->shrink_to_fit();
  // The text before the reload stays one undo step away.
  const std::size_t c = std::min(tab.cursor, char_count(text));
  replace_tab_text(tab, std::move(text), c, c);
  tab.saved_hash = text_hash(tab.text);
  tab.modified = false;
  tab.backup_pending = true;
  tab.disk_stamp = read_disk_stamp(*tab.path);
  tab.disk_state = DiskState::Unchanged;
  tab.revision += 1;
  tab.current_match.reset();
  tab.pending_selection = CharRange{c, c};
  return true;
}

void keep_text_over_file(Tab& tab) {
  tab.disk_state = DiskState::Unchanged;
  if (tab.path) {
    if (const std::optional<DiskStamp> stamp = read_disk_stamp(*tab.path)) {
      tab.disk_stamp = stamp;
      return;
    }
  }
  // Without a file to compare with, the text is all there is: it counts as unsaved.
  tab.disk_stamp.reset();
  tab.saved_hash = 0;
  tab.revision += 1;
  tab.modified = text_hash(tab.text) != 0;
  tab.backup_pending = true;
  tab.current_match.reset();
}

void save_all_tabs(App& app, FileDialogs& dialogs) {
  for (std::size_t i = 0; i < app.tabs.size(); ++i) {
    if (!app.tabs[i].modified) continue;
    if (save_tab(app, i, false, dialogs)) continue;
    activate_tab(app, i);
    return;
  }
}

void reload_tab_or_ask(App& app, std::size_t index) {
  if (app.tabs[index].modified) {
    activate_tab(app, index);
    app.confirm = PendingConfirm{ConfirmKind::ReloadTab, app.tabs[index].id};
  } else {
    reload_tab(app, index, std::nullopt);
  }
}

}  // namespace qn
